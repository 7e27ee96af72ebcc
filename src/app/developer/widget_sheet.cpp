/*
 * Builds one sample page of the widget set, with fixed texts and values instead of player data.
 * BuildWidgetSheet creates the canvas and hands it to one builder per section, and each adds its
 * objects at fixed coordinates. Helpers such as Panel, Place and Text create an object with its
 * parts, and the builders then set the remaining fields and wire widgets to each other by pointer.
 * Siblings are created from back to front: the backdrop comes before the panels, and a fill before
 * the text on it.
 */
#include "app/developer/widget_sheet.h"

#include "app/developer/sheet_kit.h"
#include "app/developer/sheet_track_list.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/soft_mask.h"
#include "engine/widgets/toggle.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace zv {
namespace {

using namespace sheet;

void BuildBackdrop(Object& canvas) {
    // The night haze: two wide glows melting into the ink, and a faint grid.
    Object& violet = Place(canvas, "Violet haze", {-200.0f, 200.0f}, {1600.0f, 1400.0f});
    // The feathers nearly meet: 1600 - 2 x 700 leaves 200 units of full strength across and 1400 -
    // 2 x 650 leaves 100 down, so no edge of the rectangle shows.
    violet.AddComponent<Image>().color = Color::Hex("#3A149A").WithAlpha(0.6f);
    violet.AddComponent<SoftMask>().feather = {700.0f, 650.0f, 700.0f, 650.0f};
    // Decoration must not take presses meant for the widgets; the teal haze and the grid lines are
    // switched off for the same reason.
    violet.GetComponent<Image>()->raycastTarget = false;
    Object& teal = Place(canvas, "Teal haze", {1700.0f, -300.0f}, {1300.0f, 1100.0f});
    teal.AddComponent<Image>().color = Color::Hex("#0B5D73").WithAlpha(0.5f);
    teal.AddComponent<SoftMask>().feather = {600.0f, 520.0f, 600.0f, 520.0f};
    teal.GetComponent<Image>()->raycastTarget = false;
    // Lines stand 136 units apart in both directions, starting at 136 and not at the border. The
    // last horizontal one is at 10 x 136 = 1360, within the 1440 length of the vertical ones.
    for (int i = 1; i < 20; ++i) {
        auto& line = Place(canvas, "Grid", {float(i) * 136.0f, 0.0f}, {2.0f, 1440.0f}).AddComponent<Image>();
        line.color = kLine.WithAlpha(0.18f);
        line.raycastTarget = false;
    }
    for (int i = 1; i < 11; ++i) {
        auto& line = Place(canvas, "Grid", {0.0f, float(i) * 136.0f}, {2560.0f, 2.0f}).AddComponent<Image>();
        line.color = kLine.WithAlpha(0.18f);
        line.raycastTarget = false;
    }
}

void BuildHeader(Object& canvas) {
    Text(canvas, "‹", {56.0f, 44.0f}, {60.0f, 96.0f}, {.size = 72.0f});
    Text(canvas, "WIDGET SHEET", {136.0f, 44.0f}, {900.0f, 96.0f}, {.size = 64.0f, .tracking = 0.06f});
    // The texts below are children of this panel, so their positions count from its corner and
    // they move along with it.
    Object& status = Panel(canvas, "Status", {1500.0f, 40.0f}, {980.0f, 104.0f}, {.fill = kPanel.WithAlpha(0.85f)});
    Text(status, "Kit", {48.0f, 0.0f}, {140.0f, 104.0f}, {.size = 44.0f, .font = FontRole::Prose});
    Text(status, "RATING", {196.0f, 0.0f}, {200.0f, 104.0f}, {.size = 28.0f, .color = kDim, .tracking = 0.3f});
    Text(status, "12.34", {400.0f, 0.0f}, {180.0f, 104.0f}, {.size = 48.0f, .color = kCyan});
    Text(status, "◆ 12,480", {600.0f, 0.0f}, {220.0f, 104.0f}, {.size = 40.0f, .color = kOrange});
    Text(status, "● 320", {830.0f, 0.0f}, {130.0f, 104.0f}, {.size = 40.0f, .color = kCyan});
}

// Makes a panel that can be pressed. The panel's own Image becomes the button's target graphic, so
// Panel must have added one. Captions are left to the caller, who adds them to the returned
// button's object.
Button& AddButton(Object& parent, const char* name, glm::vec2 at, glm::vec2 size, const PanelStyle& style) {
    Object& box = Panel(parent, name, at, size, style);
    auto& button = box.AddComponent<Button>();
    button.targetGraphic = box.GetComponent<Image>();
    return button;
}

void BuildButtons(Object& canvas) {
    // The left column is stacked by hand with gaps of 32: 180 + 500 + 32 = 712 for the toggles and
    // 712 + 300 + 32 = 1044 for the sliders. A change of height here means moving the panels
    // below.
    Object& panel = Panel(canvas, "Buttons", {80.0f, 180.0f}, {760.0f, 500.0f});
    Caption(panel, "BUTTONS · ボタン");
    Button& play = AddButton(panel, "Play", {40.0f, 80.0f}, {680.0f, 200.0f},
                             {.fill = kOrange, .fillRight = kCoral, .line = Color::Hex("#FFB36B"), .cut = 32.0f});
    Text(play.GetObject(), "PLAY", {48.0f, 20.0f}, {440.0f, 120.0f}, {.size = 104.0f, .color = kInk});
    Text(play.GetObject(), "28 tracks in 6 albums", {50.0f, 132.0f}, {440.0f, 44.0f},
         {.size = 32.0f, .color = kInk, .font = FontRole::Prose});
    Text(play.GetObject(), "▶", {540.0f, 30.0f}, {120.0f, 140.0f}, {.size = 112.0f, .color = kInk, .align = text::HAlign::Centre});

    // Three smaller ones side by side, placed by a row layout.
    Object& row = Place(panel, "Row", {40.0f, 312.0f}, {680.0f, 112.0f});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.spacing = 16.0f;
    // The layout gives the children their size, which is why the buttons are created with empty
    // positions and sizes. Three of them with two gaps of 16 in 680 units come to (680 - 32) / 3 =
    // 216 each.
    group.controlChildWidth = group.controlChildHeight = true;
    for (const char* label : {"STORE", "MAIL", "設定"}) {
        Button& button = AddButton(row, label, {}, {}, {});
        // Stretch ties the caption to the button's rectangle, so it follows whatever size the row
        // layout hands out.
        Text(button.GetObject(), label, {0.0f, 0.0f}, {216.0f, 112.0f},
             {.size = 32.0f, .align = text::HAlign::Centre, .tracking = 0.25f})
            .GetRect()->Stretch();
    }
    Text(panel, "A press answers at once; a drag is no tap.", {40.0f, 436.0f}, {680.0f, 44.0f},
         {.size = 28.0f, .color = kDim, .font = FontRole::Prose});
}

void BuildToggles(Object& canvas) {
    Object& panel = Panel(canvas, "Toggles", {80.0f, 712.0f}, {760.0f, 300.0f});
    Caption(panel, "TOGGLES IN A GROUP · 難易度");
    auto& group = panel.AddComponent<ToggleGroup>();
    struct Tab {
        const char* name;
        int level;
        Color color;
    };
    const Tab tabs[] = {{"DETECTED", 3, kDetected}, {"INVADED", 7, kInvaded}, {"MASSIVE", 11, kMassive}};
    for (int i = 0; i < 3; ++i) {
        const Tab& tab = tabs[i];
        // Tabs start at 40, 272 and 504. Each is 216 wide with a gap of 16, so the last ends at
        // 720 and leaves the same 40 units of margin as on the left.
        Object& box = Panel(panel, tab.name, {40.0f + float(i) * 232.0f, 80.0f}, {216.0f, 104.0f},
                            {.fill = kPanel, .line = tab.color});
        // The mark fills the tab while it is on; the text sits above it.
        Object& mark = Place(box, "On", {0.0f, 0.0f}, {216.0f, 104.0f});
        mark.GetComponent<RectTransform>()->Stretch();
        auto& fill = mark.AddComponent<Image>();
        CutShape(fill, {.fill = tab.color});
        // The mark covers the whole tab, so it must let presses through to the box that carries
        // the toggle.
        fill.raycastTarget = false;
        Label& name = Text(box, tab.name, {20.0f, 10.0f}, {180.0f, 40.0f}, {.size = 28.0f, .color = tab.color, .tracking = 0.15f});
        // Keeps the name on one line even when the tracking makes it wider than its 180 units.
        name.wrap = false;
        Label& level = Text(box, fmt::format("{}", tab.level), {100.0f, 40.0f}, {96.0f, 60.0f},
                            {.size = 52.0f, .color = tab.color, .align = text::HAlign::Right});
        auto& toggle = box.AddComponent<Toggle>();
        toggle.graphic = &fill;
        // Dark ink on the filled tab, the difficulty's colour on the others.
        const Color off = tab.color;
        // Connected before SetIsOn below, so a change signalled there already reaches the colours.
        // The labels are held by reference; they are children of `box`, the same object whose
        // Watch() guards the connection.
        toggle.onValueChanged.Connect(box.Watch(), [&name, &level, off](bool on) {
            name.color = level.color = on ? kInk : off;
        });
        // The state is set before the toggle joins the group, so the first two join switched off
        // and the third joins switched on.
        toggle.SetIsOn(i == 2);
        toggle.SetGroup(&group);
    }
    // A lone check box.
    Object& check = Panel(panel, "Guides", {40.0f, 208.0f}, {64.0f, 64.0f}, {.cut = 12.0f});
    // Centred by hand: (64 - 36) / 2 = 14 units on each side.
    auto& mark = Place(check, "Tick", {14.0f, 14.0f}, {36.0f, 36.0f}).AddComponent<Image>();
    mark.color = kOrange;
    mark.raycastTarget = false;
    // This toggle is given no group, so it switches independently of the three tabs.
    auto& toggle = check.AddComponent<Toggle>();
    toggle.graphic = &mark;
    toggle.SetIsOn(true);
    Text(panel, "Show guides · ガイドを表示", {128.0f, 208.0f}, {580.0f, 64.0f}, {.size = 36.0f, .font = FontRole::Prose});
}

void BuildSliders(Object& canvas) {
    Object& panel = Panel(canvas, "Sliders", {80.0f, 1044.0f}, {760.0f, 316.0f});
    Caption(panel, "SLIDER AND SCROLL VIEW · 音量");
    Text(panel, "MUSIC", {40.0f, 76.0f}, {200.0f, 64.0f}, {.size = 32.0f, .color = kDim, .tracking = 0.25f});
    Object& track = Place(panel, "Slider", {200.0f, 96.0f}, {420.0f, 24.0f});
    track.AddComponent<Image>().color = kLine;
    Object& fill = track.AddChild("Fill");
    auto& fillRect = fill.AddComponent<RectTransform>();
    // No size of its own, so the fill covers just the part of the track the slider assigns to it:
    // at 70 of 100 on a track of 420 units that is 294.
    fillRect.sizeDelta = {0.0f, 0.0f};
    fill.AddComponent<Image>().color = kOrange;
    Object& handle = Place(track, "Handle", {0.0f, 0.0f}, {28.0f, 72.0f});
    auto& handleRect = *handle.GetComponent<RectTransform>();
    // The pivot in the middle centres the handle on the value's point, so it sticks out equally on
    // both sides of the track.
    handleRect.pivot = {0.5f, 0.5f};
    handleRect.anchoredPosition = {0.0f, 0.0f};
    handle.AddComponent<Image>().color = kText;
    auto& slider = track.AddComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.handleRect = &handleRect;
    // The range and the whole-number rule are set before SetValue, otherwise 70 would be judged
    // against the defaults.
    slider.maxValue = 100.0f;
    slider.wholeNumbers = true;
    Label& value = Text(panel, "70", {640.0f, 76.0f}, {80.0f, 64.0f}, {.size = 44.0f, .align = text::HAlign::Right});
    // With wholeNumbers set the value has no fraction, so the cast to int drops nothing. The label
    // also starts as "70", in agreement with the SetValue that follows.
    slider.onValueChanged.Connect(value.Watch(), [&value](float v) { value.SetText(fmt::format("{}", int(v))); });
    slider.SetValue(70.0f);

    // A horizontal strip of genre chips that scrolls, with its bar under it.
    Object& viewport = Place(panel, "Chips", {40.0f, 168.0f}, {680.0f, 88.0f});
    // Invisible, but unlike the decorative images it keeps its raycast setting, so that a drag
    // starting between two chips can still reach the scroll view.
    viewport.AddComponent<Image>().color = kClear;
    // Only one side fades, over 120 units, as a hint that the strip goes on there.
    viewport.AddComponent<SoftMask>().feather = {0.0f, 0.0f, 120.0f, 0.0f};
    auto& scroll = viewport.AddComponent<ScrollView>();
    scroll.vertical = false;
    // The width of 100 is only a start; the fitter below replaces it by the row's preferred width.
    // Seven chips of 176 and six gaps of 16 make 1328 units in a viewport of 680, so 648 are left
    // to scroll.
    Object& content = Place(viewport, "Content", {0.0f, 0.0f}, {100.0f, 88.0f});
    auto& row = content.AddComponent<HorizontalLayoutGroup>();
    row.spacing = 16.0f;
    row.controlChildWidth = row.controlChildHeight = true;
    // Without this the row could widen the chips beyond their preferred 176 units.
    row.childForceExpandWidth = false;
    content.AddComponent<ContentSizeFitter>().horizontalFit = FitMode::PreferredSize;
    // The height is left alone and stays at the viewport's 88 units.
    content.GetComponent<ContentSizeFitter>()->verticalFit = FitMode::Unconstrained;
    scroll.content = content.GetComponent<RectTransform>();
    int index = 0;
    for (const char* genre : {"ALL", "BREAKS", "HOUSE", "ROCK", "ポップ", "AMBIENT", "电子"}) {
        // The second chip is filled in purple to stand for the chosen genre; nothing here reacts
        // to a press on a chip.
        Object& chip = Panel(content, genre, {}, {}, {.fill = index == 1 ? kPurple : kPanel, .cut = 16.0f});
        chip.AddComponent<LayoutElement>().preferredWidth = 176.0f;
        Text(chip, genre, {}, {}, {.size = 28.0f, .align = text::HAlign::Centre, .tracking = 0.15f}).GetRect()->Stretch();
        ++index;
    }
    scroll.SetHorizontalNormalizedPosition(0.0f);
    Object& bar = Place(panel, "Bar", {40.0f, 272.0f}, {680.0f, 10.0f});
    bar.AddComponent<Image>().color = kLine;
    Object& barHandle = bar.AddChild("Handle");
    auto& barRect = barHandle.AddComponent<RectTransform>();
    // As with the slider's fill, the handle gets no size of its own and leaves its extent to the
    // scrollbar.
    barRect.sizeDelta = {0.0f, 0.0f};
    barHandle.AddComponent<Image>().color = kCyan;
    auto& scrollbar = bar.AddComponent<Scrollbar>();
    scrollbar.direction = SlideDirection::LeftToRight;
    scrollbar.handleRect = &barRect;
    scroll.horizontalScrollbar = &scrollbar;
}

// Builds a field from a box, a text label and a hint label, then hands out the InputField so that
// the caller can set a limit or a text. The box is 96 high and the callers step `top` by 112,
// which leaves 16 between fields.
InputField& AddField(Object& panel, float top, const char* hint, ContentType type) {
    Object& box = Panel(panel, "Field", {40.0f, top}, {680.0f, 96.0f}, {.fill = kInk.WithAlpha(0.6f), .cut = 16.0f});
    // Clips text that grows longer than the box.
    box.AddComponent<RectMask>();
    Object& textBox = box.AddChild("Text");
    textBox.AddComponent<RectTransform>().Stretch(28.0f, 8.0f, 28.0f, 8.0f);
    auto& text = textBox.AddComponent<Label>();
    text.font = FontRole::Prose;
    text.size = 38.0f;
    Object& hintBox = box.AddChild("Placeholder");
    // Same inset, font and size as the text label, so typed text appears exactly where the hint
    // stood. Of the 680 by 96 box 624 by 80 remain.
    hintBox.AddComponent<RectTransform>().Stretch(28.0f, 8.0f, 28.0f, 8.0f);
    auto& placeholder = hintBox.AddComponent<Label>();
    placeholder.font = FontRole::Prose;
    placeholder.size = 38.0f;
    placeholder.color = kDim.WithAlpha(0.7f);
    placeholder.SetText(hint);
    auto& field = box.AddComponent<InputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    // Set before the field is returned, so a SetText by the caller already meets the right content
    // type.
    field.contentType = type;
    field.caretColor = kOrange;
    return field;
}

void BuildInputs(Object& canvas) {
    // The right column also keeps gaps of 32: 180 + 420 + 32 = 632 for the text panel and 632 +
    // 300 + 32 = 964 for the masks. Its last panel ends at 1360, level with the left column.
    Object& panel = Panel(canvas, "Inputs", {1720.0f, 180.0f}, {760.0f, 420.0f});
    Caption(panel, "TEXT INPUT · 入力");
    AddField(panel, 80.0f, "Player name · プレイヤー名", ContentType::Standard).characterLimit = 16;
    InputField& code = AddField(panel, 192.0f, "Gift code", ContentType::IntegerNumber);
    code.SetText("20261228");
    InputField& secret = AddField(panel, 304.0f, "Password", ContentType::Password);
    secret.SetText("signal");
    // The period is zeroed before the field is activated, so the caret has no blinking from the
    // start.
    code.caretBlinkPeriod = 0.0f;
    code.ActivateInputField();  // shows the caret
}

void BuildText(Object& canvas) {
    Object& panel = Panel(canvas, "Text", {1720.0f, 632.0f}, {760.0f, 300.0f});
    Caption(panel, "RICH TEXT · 文字");
    // One text with both tags and Japanese, which has no spaces to break at, so it shows markup
    // and line breaking together within 680 units.
    Text(panel,
         "<b>Bold</b>, <i>italic</i>, <s>struck</s>, x<sup>2</sup>, <color=#FF9731>orange</color> and "
         "<size=48>large</size>. 信号は夜空から届く、静かな駅で。",
         {40.0f, 72.0f}, {680.0f, 150.0f}, {.size = 34.0f, .font = FontRole::Prose, .verticalAlign = text::VAlign::Top});
    Text(panel, "A TITLE FAR TOO LONG FOR ITS BOX SHRINKS TO FIT", {40.0f, 228.0f}, {680.0f, 48.0f},
         {.size = 44.0f, .color = kCyan, .tracking = 0.1f});
}

// A circle as the game's own mesh: masks cut holes with it.
void Circle(Image& image) {
    // The mesh function keeps this pointer and reads the rectangle whenever it runs, so the circle
    // follows later layout changes. The image's RectTransform must therefore exist already and
    // last as long as the image.
    const RectTransform* rect = image.GetRect();
    image.customMesh = [rect](std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
        constexpr int kSegments = 64;
        const Rect& r = rect->LocalRect();
        const glm::vec2 centre = r.Center();
        // Half the shorter side, so the circle stays round and inside a rectangle that is not
        // square.
        const float radius = std::min(r.width, r.height) * 0.5f;
        // The centre is vertex 0 of a fan. The indices below count from 0, so the mesh relies on
        // receiving an empty vertex list.
        vertices.push_back({{centre, 0.0f}, {0, 0}, {0, 0, -1}, kWhite.Packed(), 2.0f});
        // The loop includes kSegments itself: the last rim vertex repeats the first at the full
        // turn and closes the circle. That makes 65 rim vertices, 66 with the centre.
        for (int i = 0; i <= kSegments; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(kSegments);
            vertices.push_back({{centre + radius * glm::vec2(std::cos(a), std::sin(a)), 0.0f}, {0, 0}, {0, 0, -1},
                                kWhite.Packed(), 2.0f});
            // A triangle needs two rim vertices, so the first pass adds none. At i = 1 the rim
            // holds vertices 1 and 2, giving the triangle 0, 1, 2; at i = 64 it is 0, 64, 65.
            if (i > 0) indices.insert(indices.end(), {0u, uint32_t(i), uint32_t(i + 1)});
        }
    };
}

void BuildMasksAndGrid(Object& canvas) {
    Object& panel = Panel(canvas, "Masks", {1720.0f, 964.0f}, {760.0f, 396.0f});
    Caption(panel, "GRID · MASKS · FILLS");
    // A grid of small covers.
    Object& grid = Place(panel, "Grid", {40.0f, 80.0f}, {344.0f, 280.0f});
    // Three cells across take 3 x 104 + 2 x 16 = 344 units, exactly the grid's width, so the six
    // tiles fall into two rows. These need 2 x 128 + 16 = 272 of the 280 units of height.
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    cells.cellSize = {104.0f, 128.0f};
    cells.spacing = {16.0f, 16.0f};
    const char* tops[] = {"#7B3FF2", "#3D7BF2", "#F27A6B", "#F2A03D", "#15A1C4", "#E27CF5"};
    for (int i = 0; i < 6; ++i) {
        const Color top = Color::Hex(tops[i]);
        // The same colour taken 55 percent of the way to the ink, used as the right end of the
        // tile's gradient.
        const Color deep = Color::Lerp(top, kInk, 0.55f);
        Object& tile = Panel(grid, "Tile", {}, {}, {.fill = top, .fillRight = deep, .cut = 14.0f, .lineWidth = 0.0f});
        Text(tile, fmt::format("{}", i + 1), {}, {}, {.size = 40.0f, .align = text::HAlign::Centre}).GetRect()->Stretch();
    }
    // A ring meter: a radial fill inside a circular mask, its middle covered by a disc.
    Object& dial = Place(panel, "Dial", {424.0f, 84.0f}, {176.0f, 176.0f});
    // This circle is the shape of the stencil. The track and the fill are square images and look
    // round only because they are children of the masked dial.
    Circle(dial.AddComponent<Image>());
    dial.AddComponent<StencilMask>();
    auto& track = Place(dial, "Track", {0.0f, 0.0f}, {176.0f, 176.0f}).AddComponent<Image>();
    track.color = kLine;
    auto& ring = Place(dial, "Fill", {0.0f, 0.0f}, {176.0f, 176.0f}).AddComponent<Image>();
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    // 0.7 of a full turn is 252 degrees. The "70%" below is a fixed text and has to be changed
    // together with this value.
    ring.fillAmount = 0.7f;
    ring.color = kOrange;
    // Created after the ring so that it covers the ring's middle. An inset of 20 on each side of
    // 176 leaves a disc of 136, so a band 20 units wide stays visible.
    auto& middle = Place(dial, "Middle", {20.0f, 20.0f}, {136.0f, 136.0f}).AddComponent<Image>();
    Circle(middle);
    middle.color = kPanel;
    Text(dial, "70%", {0.0f, 0.0f}, {176.0f, 176.0f}, {.size = 40.0f, .align = text::HAlign::Centre});
    // An inverted mask: a tile with a round hole through it.
    Object& holed = Place(panel, "Holed", {624.0f, 84.0f}, {96.0f, 176.0f});
    // Centred in the 96 by 176 box: (96 - 80) / 2 = 8 and (176 - 80) / 2 = 48.
    auto& hole = Place(holed, "Hole", {8.0f, 48.0f}, {80.0f, 80.0f}).AddComponent<Image>();
    Circle(hole);
    hole.GetObject().AddComponent<StencilMask>().inverted = true;
    // The tile has to be a child of the mask to be cut by it. The negative offsets undo the hole's
    // own position, so the tile covers the whole outer box again.
    auto& tileBehind = Place(hole.GetObject(), "Tile", {-8.0f, -48.0f}, {96.0f, 176.0f}).AddComponent<Image>();
    CutShape(tileBehind, {.fill = kMassive, .fillRight = kPurple, .cut = 14.0f, .lineWidth = 0.0f});
    // A soft-edged strip.
    Object& strip = Place(panel, "Soft", {424.0f, 288.0f}, {296.0f, 72.0f});
    // 96 units fade at either end, which leaves 296 - 192 = 104 at full strength in the middle,
    // where the text is centred.
    strip.AddComponent<SoftMask>().feather = {96.0f, 0.0f, 96.0f, 0.0f};
    auto& band = Place(strip, "Band", {0.0f, 0.0f}, {296.0f, 72.0f}).AddComponent<Image>();
    CutShape(band, {.fill = kCyan, .fillRight = kPurple, .cut = 0.0f, .lineWidth = 0.0f});
    Text(strip, "SOFT", {0.0f, 0.0f}, {296.0f, 72.0f}, {.size = 32.0f, .align = text::HAlign::Centre, .tracking = 0.3f});
}

}  // namespace

// All sections are direct children of one canvas, so each can be moved or left out without
// touching the others. The backdrop has to stay first to lie behind them.
void BuildWidgetSheet(Scene& scene) {
    Object& root = scene.CreateRoot("Canvas");
    root.AddComponent<Canvas>();
    BuildBackdrop(root);
    BuildHeader(root);
    BuildButtons(root);
    BuildToggles(root);
    BuildSliders(root);
    BuildSheetTrackList(root);
    BuildInputs(root);
    BuildText(root);
    BuildMasksAndGrid(root);
}

}  // namespace zv
