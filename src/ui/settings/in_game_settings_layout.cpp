/*
 * Builds the offset board's object tree and hands its parts to InGameSettings, which moves them.
 * The component sits on the root, the container slides and carries both body and toggle, and only
 * the body is switched off while the board is closed, so the toggle remains to open it. The single
 * tab button and page 0 made here are what the component's OnCreated fills.
 */
#include "ui/settings/in_game_settings_layout.h"

#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "ui/settings/generic_settings_panel.h"
#include "ui/settings/in_game_settings.h"
#include "ui/settings/settings_cell_templates.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

namespace zv::ui {

using namespace kit;

namespace {
// The width has to equal InGameSettings::BoardSize(), 885: Refresh slides the container from
// -BoardSize() to 0, so a wider board would appear with a strip already in view.
constexpr glm::vec2 kBoard{885.0f, 1000.0f};
constexpr glm::vec2 kToggle{112.0f, 160.0f};
}  // namespace

InGameSettings& BuildInGameSettingsBoard(Object& canvasRoot) {
    Node root = Node(canvasRoot).Add("InGameSettings", Box{.anchor = Anchor::Fill});
    auto& board = root.Get().AddComponent<InGameSettings>();

    Node container = root.Add("Container", Box{.anchor = Anchor::Left, .size = kBoard});
    // With the pivot on the left edge, x = 0 puts the container flush with the left side and -885
    // just outside it, the closed position.
    container.Rect().pivot = {0.0f, 0.5f};
    container.Rect().anchoredPosition = {-kBoard.x, 0.0f};
    board.boardContainer = &container.Rect();

    PanelLook look = PanelLook::Plain();
    look.fill = Fill{theme::kPanelHigh, theme::kPanel};  // opaque over the moving field
    look.glow = theme::kPurple.WithAlpha(0.3f);
    Node body = container.Add("Board", Panel{.anchor = Anchor::Fill, .size = kBoard, .look = look});
    body.Get().AddComponent<CanvasGroup>();
    board.boardObject = &body.Get();
    auto& panel = body.Get().AddComponent<GenericSettingsPanel>();
    panel.defaultTab = 0;  // the board's only tab

    Node tabs = body.Add("Tabs", Box{.anchor = Anchor::Top, .offset = {0, -32}, .size = {kBoard.x - 64, 72}});
    // GenericSettingsPanel::Add takes child 0 for the first tab, sets its text and activates it; a
    // second tab would need a second child here.
    tabs.Add("Tab", Caption{.text = "audio_offset", .anchor = Anchor::Fill, .align = Align::Left}).Get().SetActive(false);
    panel.tabParent = &tabs.Get();

    Node page = body.Add("Page", Box{.anchor = Anchor::Fill, .offset = {0, 0}});
    page.Rect().Stretch(20, 200, 20, 40);
    panel.viewPages.push_back(MakeSettingsPage(page.Get(), CellLook{.width = kBoard.x - 40.0f, .compact = true}));

    Node hint = body.Add("Hint", Text{.text = "settings_offset_board_hint", .anchor = Anchor::Bottom, .offset = {0, 56},
                                      .size = {kBoard.x - 96, 112}, .type = theme::kTypeSmall,
                                      .color = theme::kDimText, .align = Align::Centre, .prose = true});
    hint.Get().SetActive(false);
    board.offsetHint = &hint.Get();

    // The toggle rides on the board's right edge, so it stays in reach at either end.
    Ref<InGameSettings> self = &board;
    ButtonNode toggle = container.Add("Toggle", kit::Button{.raw = " ", .anchor = Anchor::Right, .size = kToggle});
    toggle.Rect().pivot = {0.0f, 0.5f};
    toggle.Rect().anchoredPosition = {kToggle.x, 0.0f};
    // The handler holds a Ref and tests it, so a press after the board is gone does nothing.
    toggle.OnClick(board.Watch(), [self] {
        if (self) self->ButtonClick();
    });
    Node arrow = toggle.Add("Arrow", Box{.anchor = Anchor::Centre, .size = {56, 56}});
    auto& icon = arrow.Get().AddComponent<IconShape>();
    icon.icon = Icon::Play;
    icon.color = theme::kText;
    board.buttonObject = &toggle.Get();
    board.buttonImage = &arrow.Rect();
    // Matches the initial `ease` of 0; Refresh activates the body once `ease` passes kShown.
    body.Get().SetActive(false);
    return board;
}

}  // namespace zv::ui
