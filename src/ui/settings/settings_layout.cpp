// The objects of "Scenes/Settings": the side column of tabs with the gameplay groups under their tab, the three
// scrolling pages, the recommended preset boards, the five preset slots and the back button.
#include "ui/settings/settings_layout.h"

#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout_element.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "ui/settings/generic_settings_panel.h"
#include "ui/settings/graphics_initializer.h"
#include "ui/settings/settings_builder.h"
#include "ui/settings/settings_cell_templates.h"
#include "ui/settings/settings_presets.h"
#include "ui/settings/unbounded_menu.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

namespace zv::ui {
namespace {

using namespace kit;
using kit::Button;

// The width of the centred frame that holds all but the backdrop. The side column takes 80 to 560
// and the pages 640 to 2480, which leaves the same 80 units free on the right as on the left.
constexpr float kReferenceWidth = 2560.0f;

constexpr float kTop = 208.0f;  // below the header
constexpr float kColumnX = 80.0f;
constexpr glm::vec2 kTabSize{480.0f, 112.0f};
constexpr glm::vec2 kSubSize{416.0f, 88.0f};
constexpr float kPageX = 640.0f;
constexpr glm::vec2 kPageSize{1840.0f, 1160.0f};
// Three boards and two gaps take 3 · 560 + 2 · 40 = 1760 units, exactly the width given to the
// cells (1840 - 80). A change to the board, the gap or the page width has to keep these in step.
constexpr glm::vec2 kBoardSize{560.0f, 1000.0f};
constexpr float kBoardGap = 40.0f;

// Gives a button the flag that shows whether its tab or group is active. The flag keeps the
// button's shape and label, so whoever holds the returned Ref needs no other handle on the button.
Ref<TabActiveFlag> Flag(ButtonNode button, bool plainWhenOff) {
    auto& flag = button.Get().AddComponent<TabActiveFlag>();
    flag.shape = button.Shape();
    flag.label = button.TextLabel();
    flag.plainWhenOff = plainWhenOff;
    return &flag;
}

SettingsPage BuildPage(Node root, int index, CellLook look) {
    Node page = root.Add("Page " + std::to_string(index),
                         Box{.anchor = Anchor::TopLeft, .offset = {kPageX, -kTop}, .size = kPageSize});
    // From under the header to the bottom margin, however tall the screen is.
    page.Rect().anchorMin = {0.0f, 0.0f};
    // With the vertical anchors at the two ends of the parent, this height is added to the
    // parent's instead of standing for itself. On a frame 1440 high the page gets 1440 - 208 less
    // the margin, so the 1160 of kPageSize no longer counts here.
    page.Rect().sizeDelta = {kPageSize.x, -(kTop + theme::kMargin)};
    return MakeSettingsPage(page.Get(), look, theme::kMargin);
}

// One recommended preset's board: its name, its six values, whether it is in use, and the apply button.
Object& BuildBoard(Node parent, int index) {
    // Boards stand side by side from the left edge: index 0 at 0, 1 at 600 and 2 at 1200.
    Node board = parent.Add("Board " + std::to_string(index),
                            Box{.anchor = Anchor::TopLeft,
                                .offset = {float(index) * (kBoardSize.x + kBoardGap), 0.0f}, .size = kBoardSize});
    Node left = board.Add("Left Board", Panel{.anchor = Anchor::Fill, .size = kBoardSize});
    Node highlight = left.Add("Highlight Precise", Text{.text = "settings_recommend_in_use", .anchor = Anchor::Bottom,
                                                        .offset = {0, 184}, .size = {480, 48},
                                                        .type = theme::kTypeLabel, .color = theme::kGold,
                                                        .align = Align::Centre, .upper = true, .tracking = 0.2f});
    // Hidden at the start, since nothing here compares the stored preferences with the preset.
    highlight.Get().SetActive(false);
    Node label = board.Add("Label", Text{.anchor = Anchor::Top, .offset = {0, -56}, .size = {480, 80},
                                         .type = theme::kTypeTitle, .align = Align::Centre, .upper = true,
                                         .tracking = 0.06f});
    // The key stays empty because the board is built before it is given a preset; the tooltip
    // below is treated alike.
    label.Get().AddComponent<TextKey>(std::string(), true);
    Node tooltip = board.Add("Tooltip", Text{.anchor = Anchor::Top, .offset = {0, -148}, .size = {480, 120},
                                             .type = theme::kTypeSmall, .color = theme::kDimText,
                                             .align = Align::Centre, .prose = true});
    tooltip.Get().AddComponent<TextKey>();
    struct Fact {
        const char* name;
        const char* caption;
    };
    // The order here is the order of the rows. Each name becomes the name of the object that holds
    // the figure, and the same name with " Caption" that of the text beside it.
    const Fact facts[6] = {{"Drop Speed", "settings_board_drop_speed"},
                           {"Appear Distance", "settings_board_appear_distance"},
                           {"Edge Size", "settings_board_edge_size"},
                           {"Space Size", "settings_board_space_size"},
                           {"Early Late", "settings_board_early_late"},
                           {"Aux Time", "settings_board_aux_time"}};
    for (int i = 0; i < 6; ++i) {
        // Rows are 84 apart, from -320 for the first down to -740 for the sixth.
        const float y = -320.0f - float(i) * 84.0f;
        board.Add(std::string(facts[i].name) + " Caption",
                  Caption{.text = facts[i].caption, .anchor = Anchor::TopLeft, .offset = {48, y}, .size = {300, 48}});
        // The figure's box is 64 high against the caption's 48, so it starts 8 higher to share the
        // same middle line: both are centred at y - 24.
        board.Add(facts[i].name, Figure{.anchor = Anchor::TopRight, .offset = {-48, y + 8}, .size = {200, 64},
                                        .type = theme::kTypeBody, .color = theme::kText});
    }
    // The caption's colour is set on the finished button, after the primary look has been applied,
    // and replaces the one it was built with.
    board.Add("Apply", Button{.text = "settings_recommend_apply", .anchor = Anchor::Bottom, .offset = {0, 48},
                              .size = {440, 112}, .look = PanelLook::Primary(), .cue = "ui_confirm"})
        .TextLabel()
        ->color = theme::kInk;
    board.Get().SetActive(false);  // shown when its cell is laid out
    return board.Get();
}

}  // namespace

// The order of the steps matters. The components on the root come first, because the handlers and
// slots below refer to them; the pages must exist before the boards are put into page 0 and before
// the menus are attached; and the tab flags must be made before the menu items that carry them.
void BuildSettingsScene(Scene& scene) {
    World& world = scene.GetWorld();
    World::Batch batch(world);
    Object& root = scene.CreateRoot("Settings");
    Node screen = MakeCanvas(root);
    screen.Add("Backdrop", Backdrop{});
    // The screen is laid out on the 16:9 reference; a wider screen keeps it in the middle, with the backdrop on
    // either side.
    Node canvas = screen.Add("Frame", Box{.anchor = Anchor::Fill});
    // Both horizontal anchors sit in the middle, so the width is the fixed 2560; the vertical ones
    // span the parent, so the frame is as tall as the screen's canvas.
    canvas.Rect().anchorMin = {0.5f, 0.0f};
    canvas.Rect().anchorMax = {0.5f, 1.0f};
    canvas.Rect().sizeDelta = {kReferenceWidth, 0.0f};
    auto& panel = root.AddComponent<GenericSettingsPanel>();
    auto& builder = root.AddComponent<SettingsBuilder>();
    auto& presets = root.AddComponent<SettingsBuilderDebugger>();
    root.AddComponent<Initializer>();
    builder.panel = &panel;
    // Without a render service, or with a height of zero, the builder keeps the aspect it already
    // has and nothing is divided by zero. The casts keep the fraction: 2560 by 1440 gives about
    // 1.78.
    if (const RenderSystem* render = world.TryService<RenderSystem>(); render && render->ScreenHeight() > 0) {
        builder.screenAspect = float(render->ScreenWidth()) / float(render->ScreenHeight());
    }

    // Header: back, the title, and the five preset slots.
    Ref<SettingsBuilder> self = &builder;
    canvas.Add("Back", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -40},
                                  .size = {112, 112}, .framed = false})
        .OnClick(builder.Watch(), [self] {
            // The handler holds a Ref and tests it at the click, so a click after the builder is
            // gone does nothing.
            if (self) GoToScene(self->GetWorld(), "Menu", false);
        });
    canvas.Add("Title", Text{.text = "settings_title", .anchor = Anchor::TopLeft, .offset = {176, -40},
                             .size = {900, 112}, .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    // The row places its children in the order they are added, the caption first and then the
    // slots, which is why the slots are given a size but no offset.
    Node slots = canvas.Add("Presets", Row{.anchor = Anchor::TopRight, .offset = {-80, -48}, .gap = theme::kGap});
    slots.Add("Caption", Caption{.text = "settings_preset_slot", .size = {240, 96}, .align = Align::Right});
    Ref<SettingsBuilderDebugger> tool = &presets;
    // Slots count from 0 in code and from 1 in names and on screen: index 0 shows "1".
    for (int i = 0; i < SettingsBuilderDebugger::kSlotCount; ++i) {
        Node slot = slots.Add("Slot " + std::to_string(i + 1), Box{.size = {112, 96}});
        auto& image = slot.Get().AddComponent<Image>();
        // This is the engine's button component. The bare name Button means the kit's description
        // of a button here, because of the using declaration at the top, so the qualifier is
        // needed.
        auto& button = slot.Get().AddComponent<zv::Button>();
        button.targetGraphic = &image;
        button.colors.disabled = kWhite;  // the slot in use is not pressable, and shows white, not dimmed
        Node number = slot.Add("Text", Text{.raw = std::to_string(i + 1), .anchor = Anchor::Fill,
                                            .type = theme::kTypeBody, .align = Align::Centre});
        // The index is captured by value, so each button keeps its own after the loop has moved
        // on.
        button.onClick.Connect(presets.Watch(), [tool, i] {
            if (tool) tool->OnClickGameSettingsPresetSwitchButton(i);
        });
        // These three parts are what the preset component repaints when the slot in use changes,
        // so a slot must be entered at its own index.
        presets.presetSwitchButtons[size_t(i)] = {&image, &button, number.TextLabel()};
    }

    // The pages, each with its side menu.
    const CellLook look{.width = kPageSize.x - 80.0f};
    // Positions in viewPages are the page numbers used below for the boards and the menus.
    for (int i = 0; i < 3; ++i) panel.viewPages.push_back(BuildPage(canvas, i, look));

    // The recommended boards fill page 0.
    {
        Object& content = panel.viewPages[0].content->GetObject();
        Node boards = Node(content).Add("Boards", Box{.size = {3 * kBoardSize.x + 2 * kBoardGap, kBoardSize.y}});
        // The boards are placed by offsets, so their container states its full size, 1760 by 1000,
        // for a layout above it to reserve.
        boards.Get().AddComponent<LayoutElement>().preferredHeight = kBoardSize.y;
        boards.Get().GetComponent<LayoutElement>()->preferredWidth = 3 * kBoardSize.x + 2 * kBoardGap;
        for (int i = 0; i < 3; ++i) builder.recommendSubcells[size_t(i)] = &BuildBoard(boards, i);
    }

    // The side column: the four tab buttons, and under the gameplay tab its four groups.
    Node tabs = canvas.Add("Tabs", Box{.anchor = Anchor::TopLeft, .offset = {kColumnX, -kTop},
                                       .size = {kTabSize.x, kPageSize.y}});
    // The tab buttons are added straight under this object in index order. The groups go under the
    // frame instead, so the children of tabParent are the tabs alone.
    panel.tabParent = &tabs.Get();
    // Tabs are 136 apart (112 high and a gap of 24), but the third and fourth are pushed down to
    // clear the groups: 272 + 4 · 96 + 16 = 672, and then 808.
    const float tabY[4] = {0.0f, 136.0f, 136.0f * 2 + 4 * (kSubSize.y + 8.0f) + 16.0f,
                           136.0f * 3 + 4 * (kSubSize.y + 8.0f) + 16.0f};
    std::array<Ref<TabActiveFlag>, 4> tabFlags;
    for (int i = 0; i < 4; ++i) {
        ButtonNode tab = tabs.Add("Tab " + std::to_string(i),
                                  Button{.text = "setting_tab_recommend", .anchor = Anchor::TopLeft,
                                         .offset = {0, -tabY[i]}, .size = kTabSize});
        tabFlags[size_t(i)] = Flag(tab, true);
        tab.Get().SetActive(false);  // shown when its tab is added
    }
    // The groups start 136 + 128 = 264 below the column's top, 16 under the gameplay tab, which
    // ends at 248. The box ends at 648, 24 above the third tab.
    Node groups = canvas.Add("Groups", Box{.anchor = Anchor::TopLeft, .offset = {kColumnX + 64, -kTop - 136.0f - 128.0f},
                                           .size = {kSubSize.x, 4 * (kSubSize.y + 8.0f)}});
    // Each entry is both the text key of the button and the name of its object.
    const char* groupKeys[4] = {"speed", "visual", "info_disp", "setting_tab_audio"};
    std::vector<UnboundedMenu::MenuItem> subs;
    for (int i = 0; i < 4; ++i) {
        ButtonNode sub = groups.Add(groupKeys[i], Button{.text = groupKeys[i], .anchor = Anchor::TopLeft,
                                                         .offset = {0, -float(i) * (kSubSize.y + 8.0f)},
                                                         .size = kSubSize, .look = PanelLook::Plain()});
        subs.push_back({Flag(sub, true), {}, {}});
    }
    // Attaches a menu to a page and ties it to that page's scroll view. Menus are appended, so the
    // calls must go in page order for a menu to have the same index as its page.
    auto addMenu = [&](int page, std::vector<UnboundedMenu::MenuItem> items) {
        auto& menu = panel.viewPages[size_t(page)].object->AddComponent<UnboundedMenu>();
        menu.scrollRect = panel.viewPages[size_t(page)].scroll;
        menu.items = std::move(items);
        panel.unboundedMenus.push_back(&menu);
    };
    addMenu(0, {{tabFlags[0], {}, {}}});
    // Only the gameplay tab has nested items, the four groups. The list is moved in and must not
    // be used afterwards.
    addMenu(1, {{tabFlags[1], {}, std::move(subs)}});
    // Two tabs share the last page, so four tabs are served by three pages and a tab's index is
    // not always its page's.
    addMenu(2, {{tabFlags[2], {}, {}}, {tabFlags[3], {}, {}}});
}

}  // namespace zv::ui
