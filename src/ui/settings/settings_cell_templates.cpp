/*
 * Builds the object trees of seven kinds of settings row and the scrolling page that holds them.
 * MakeSettingsPage sets up the scroll view and its column and hands back a page whose
 * `instantiate` closure calls BuildSettingsCell; that picks a kind by index, takes its height from
 * CellHeight and assembles the row from the small helpers. No setting is read or written here:
 * step buttons get a blank caption and no action, and the cell classes later look the children up
 * and fill them. The child names, and in one kind the child order, are therefore a contract with
 * those classes.
 */
#include "ui/settings/settings_cell_templates.h"

#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout_element.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "ui/settings/generic_settings_panel.h"
#include "ui/widgets/node.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

namespace zv::ui {
namespace {

using namespace kit;
using kit::Button;

// Columns of a value row, from its left edge.
constexpr float kCaptionX = 48.0f;
constexpr float kCaptionWidth = 700.0f;
// At the default width of 1700 the columns use up the row: 780 + 112 + 24 puts the centre at 916,
// 916 + 600 + 24 puts the raise button at 1540, and its right edge lands on 1652, leaving the same
// 48 as on the left.
constexpr float kControlsX = 780.0f;
constexpr glm::vec2 kStepButton{112.0f, 96.0f};
// NumericCellInt::MarkWidth shares out the same 600 with a literal of its own, so the two have to
// change together.
constexpr float kCentreWidth = 600.0f;  // the slider, the marks and the value between the two steps
constexpr float kSliderHeight = 24.0f;
constexpr float kMarkHeight = 8.0f;

// The tooltip's box takes what the row leaves below the caption: 72 in a row of 208, 56 in one of
// 192, and the floor of 40 in a compact row of 144, where the subtraction would give only 8.
void Captions(Node root, const CellLook& look, float height) {
    const float labelY = look.compact ? 52.0f : 30.0f;
    Node label = root.Add("Label", Text{.anchor = Anchor::Left, .offset = {look.compact ? 24.0f : kCaptionX, labelY},
                                        .size = {kCaptionWidth, 56}, .type = theme::kTypeBody});
    label.Get().AddComponent<TextKey>();
    Node tooltip = root.Add("Tooltip", Text{.anchor = Anchor::Left, .offset = {kCaptionX, -36},
                                            .size = {kCaptionWidth, std::max(40.0f, height - 136.0f)},
                                            .type = theme::kTypeSmall, .color = theme::kDimText, .prose = true});
    tooltip.Get().AddComponent<TextKey>();
    tooltip.TextLabel()->verticalAlign = text::VAlign::Top;
    // Hidden rather than left out, so a compact row has the same children as a full one.
    if (look.compact) tooltip.Get().SetActive(false);
}

Node CellRow(Object& content, const char* name, float height, const CellLook& look, bool framed) {
    Node root(content);
    Node row = framed ? root.Add(name, Panel{.anchor = Anchor::Top, .size = {look.width, height}})
                      : root.Add(name, Box{.anchor = Anchor::Top, .size = {look.width, height}});
    row.Rect().pivot = {0.5f, 1.0f};  // a row hangs from its top edge, which the side menus scroll to
    // The preferred size is what holds the row at `height`: the page's column does not stretch its
    // children, and the fitter on the content adds up preferred sizes.
    auto& element = row.Get().AddComponent<LayoutElement>();
    element.preferredHeight = height;
    element.preferredWidth = look.width;
    return row;
}

// The blank caption is overwritten when the cell is laid out, by BindSteps or
// NumberButtonCell::Layout, which also connect the click.
void StepButton(Node row, const char* name, glm::vec2 offset, glm::vec2 size = kStepButton, bool tintsAll = false) {
    row.Add(name, Button{.raw = " ", .anchor = Anchor::Left, .offset = offset, .size = size, .tintsAll = tintsAll});
}

// The cells fetch the label from the "Value" object itself and not from its children, so it must
// not move to a child.
Node Value(Node row, glm::vec2 offset, float width) {
    return row.Add("Value", Figure{.anchor = Anchor::Left, .offset = offset, .size = {width, 80},
                                   .type = theme::kTypeTitle, .color = theme::kText, .align = Align::Centre});
}

// The handle is added after the fill, so it comes later in child order. NumericCellFloat::Layout
// recolours the last image it finds under the slider, so another image added here could change
// which one that is.
void BuildSlider(Node row, glm::vec2 offset) {
    Node track = row.Add("Slider", Box{.anchor = Anchor::Left, .offset = offset, .size = {kCentreWidth, kSliderHeight}});
    track.Get().AddComponent<Image>().color = theme::kLine;
    Object& fill = track.Get().AddChild("Fill");
    auto& fillRect = fill.AddComponent<RectTransform>();
    fillRect.sizeDelta = {0.0f, 0.0f};
    fill.AddComponent<Image>().color = theme::kPurple;
    Object& handle = track.Get().AddChild("Handle");
    auto& handleRect = handle.AddComponent<RectTransform>();
    handleRect.sizeDelta = {32.0f, 72.0f};
    handle.AddComponent<Image>().color = theme::kText;
    auto& slider = track.Get().AddComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.handleRect = &handleRect;
}

// "SelectionMark" is a pattern, not a mark to be lit: the BuildMarks that works on CellParts reads
// its size, adds the real marks beside it and switches it off.
void BuildMarks(Node row, glm::vec2 offset) {
    Node container = row.Add("MarksContainer", Box{.anchor = Anchor::Left, .offset = offset, .size = {kCentreWidth, 24}});
    auto& group = container.Get().AddComponent<HorizontalLayoutGroup>();
    // MarkWidth counts on this gap: ten marks of 51 and nine gaps of 10 fill the 600 exactly.
    group.spacing = 10.0f;
    group.childAlignment = ChildAlignment::MiddleCenter;
    group.childForceExpandWidth = false;
    group.childForceExpandHeight = false;
    Node mark = container.Add("SelectionMark", Box{.size = {100, kMarkHeight}});
    mark.Add("Mark", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>().color = theme::kText;
}

}  // namespace

// Kind 5 keeps 208 even when compact because its buttons drop under the caption: 88 tall and
// centred 40 below the middle, they reach 84 down, which fits a half-height of 104 but not the 72
// of a 144 row. An unknown index gives 0.
float CellHeight(int prototypeIndex, const CellLook& look) {
    switch (prototypeIndex) {
        case 0:
        case 4: return look.compact ? 144.0f : 208.0f;
        case 5: return 208.0f;
        case 1: return look.compact ? 144.0f : 192.0f;
        case 2: return 96.0f;
        case 3: return 160.0f;
        case 6: return 136.0f;
        default: return 0.0f;
    }
}

Object& BuildSettingsCell(Object& content, int prototypeIndex, const CellLook& look) {
    const float height = CellHeight(prototypeIndex, look);
    const float centreX = kControlsX + kStepButton.x + 24.0f;
    const float raiseX = centreX + kCentreWidth + 24.0f;
    // Starts on `content` only to have an object. Every branch, the default one included, must
    // replace it, or the SetActive(false) at the end would switch off the content itself.
    Node row(content);
    switch (prototypeIndex) {
        case 0: {
            row = CellRow(content, "SliderCell", height, look, true);
            Captions(row, look, height);
            StepButton(row, "L", {kControlsX, 0});
            Value(row, {centreX, 36}, kCentreWidth);
            BuildSlider(row, {centreX, -40});
            StepButton(row, "R", {raiseX, 0});
            break;
        }
        case 1: {
            row = CellRow(content, "ChoiceCell", height, look, true);
            Captions(row, look, height);
            // At the default width this leaves 1700 - 780 - 48 = 872 for the choices, which are
            // added later.
            Node layout = row.Add("Button Layout", Box{.anchor = Anchor::Left, .offset = {kControlsX, 0},
                                                       .size = {look.width - kControlsX - 48.0f, kStepButton.y}});
            auto& group = layout.Get().AddComponent<HorizontalLayoutGroup>();
            group.spacing = theme::kGap;
            group.childAlignment = ChildAlignment::MiddleLeft;
            group.childForceExpandWidth = false;
            group.childForceExpandHeight = false;
            break;
        }
        case 2: row = CellRow(content, "EmptyCell", height, look, false); break;
        case 3: {
            row = CellRow(content, "ActionCell", height, look, false);
            // RawActionCell::Layout takes the first child of its root as the container, without
            // looking at its name, so nothing may be added to this row ahead of it.
            Node container = row.Add("Buttons", Box{.anchor = Anchor::Fill});
            auto& group = container.Get().AddComponent<HorizontalLayoutGroup>();
            group.spacing = theme::kGapWide;
            group.childAlignment = ChildAlignment::MiddleCenter;
            group.childForceExpandWidth = false;
            group.childForceExpandHeight = false;
            break;
        }
        case 4: {
            row = CellRow(content, "StepperCell", height, look, true);
            Captions(row, look, height);
            StepButton(row, "L", {kControlsX, 0});
            Value(row, {centreX, 24}, kCentreWidth);
            BuildMarks(row, {centreX, -44});
            StepButton(row, "R", {raiseX, 0});
            break;
        }
        case 5: {
            row = CellRow(content, "OffsetCell", height, look, true);
            Captions(row, look, height);
            constexpr glm::vec2 kSmall{120.0f, 96.0f};
            // On the narrow in-play board the buttons go under the caption.
            const float x = look.compact ? 24.0f : kControlsX;
            const float y = look.compact ? -40.0f : 0.0f;
            const float gap = look.compact ? 124.0f : 136.0f;
            const glm::vec2 size = look.compact ? glm::vec2{112.0f, 88.0f} : kSmall;
            // At full size the parts run 780 to 900, 916 to 1036, the value 1052 to 1372, then
            // 1388 to 1508 and 1524 to 1644, with 16 between neighbours. Compact, the same sums
            // run from 24 to 820.
            StepButton(row, "LLButton", {x, y}, size, true);
            StepButton(row, "LButton", {x + gap, y}, size, true);
            Value(row, {x + 2 * gap, y}, look.compact ? 296.0f : 320.0f);
            StepButton(row, "RButton", {x + 2 * gap + (look.compact ? 312.0f : 336.0f), y}, size, true);
            StepButton(row, "RRButton", {x + 3 * gap + (look.compact ? 312.0f : 336.0f), y}, size, true);
            break;
        }
        case 6: {
            row = CellRow(content, "TitleCell", height, look, false);
            Node label = row.Add("Label", Text{.anchor = Anchor::BottomLeft, .offset = {kCaptionX, 24},
                                               .size = {look.width - 2 * kCaptionX, 72}, .type = theme::kTypeTitle,
                                               .color = theme::kText, .upper = true, .tracking = 0.06f});
            label.Get().AddComponent<TextKey>(std::string(), true);
            Node tooltip = row.Add("Tooltip", Text{.anchor = Anchor::TopLeft, .offset = {kCaptionX, -8},
                                                   .size = {look.width - 2 * kCaptionX, 40},
                                                   .type = theme::kTypeSmall, .color = theme::kDimText});
            tooltip.Get().AddComponent<TextKey>();
            row.Add("Rule", Box{.anchor = Anchor::BottomLeft, .offset = {kCaptionX, 8}, .size = {160, 4}})
                .Get()
                .AddComponent<Image>()
                .color = theme::kOrange;
            break;
        }
        default: row = CellRow(content, "UnknownCell", 0.0f, look, false); break;
    }
    row.Get().SetActive(false);
    return row.Get();
}

// `page` has to carry its RectTransform already, since it is fetched here and not added. The
// result refers to `page` and its new child, so it is of use only while they exist.
SettingsPage MakeSettingsPage(Object& page, const CellLook& look, float bottomPadding) {
    auto* pageRect = page.GetComponent<RectTransform>();
    page.AddComponent<Image>().color = kClear;  // takes the drags of the whole page
    page.AddComponent<RectMask>();
    auto& scroll = page.AddComponent<ScrollView>();
    scroll.horizontal = false;
    scroll.viewport = pageRect;
    Object& content = page.AddChild("Content");
    auto& rect = content.AddComponent<RectTransform>();
    // Anchored along the top edge with the pivot there too, the content takes the page's width and
    // grows downwards as the fitter sets its height.
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.spacing = theme::kGap;
    column.childAlignment = ChildAlignment::UpperCenter;
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;
    column.padding.bottom = bottomPadding;
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    scroll.content = &rect;
    SettingsPage made;
    made.object = &page;
    made.scroll = &scroll;
    made.content = &rect;
    // `look` is captured by value because the closure outlives this call, while the caller's
    // object may not.
    made.instantiate = [look](Object& into, int prototype) -> Object& { return BuildSettingsCell(into, prototype, look); };
    return made;
}

}  // namespace zv::ui
