/*
 * Connects the rows of the settings page to the stored preferences. For a cell with a value,
 * Layout finds the parts of its row by name, sets the captions and connects the clicks; a click or
 * drag then reads the preference, moves it and writes it back, and Update reads it again to
 * redraw. The cells keep no copy of the current value, so the preference store is the state they
 * share. Layout has to run before Update can show anything, and the step and drag handlers capture
 * `this`, so a cell must stay in place while its controls can be used. Two kinds differ: one runs
 * actions it was given, the other compares and writes six preferences as a set.
 */
#include "ui/settings/settings_cells.h"

#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout_element.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/slider.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/settings/unbounded_menu.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace zv::ui {

namespace {
// The smallest positive float. It serves as a floor that is never zero, both for the tolerance in
// Approximately and for the slider spans that are divided by.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
constexpr glm::vec2 kChoiceSize{300.0f, 96.0f};
constexpr glm::vec2 kActionSize{560.0f, 112.0f};
const Color kPublisherTint{201.0f / 255.0f, 1.0f, 201.0f / 255.0f, 1.0f};
constexpr float kAppearDurationType = 64.0f;
}  // namespace

// The tolerance is a millionth of the larger magnitude, so near 0.7 values up to about 7e-7 apart
// count as equal. The floor matters when both are 0: the relative part is then 0, and the strict
// comparison would call 0 and 0 different. A NaN on either side gives false.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

// 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4.
double RoundHalfEven(double x) { return std::nearbyint(x); }  // the default rounding mode is to nearest, ties even

// The inner braces take the precision from `decimals`: 0.7 with 2 decimals gives "0.70".
std::string FormatFixed(double value, int decimals) { return fmt::format("{:.{}f}", value, decimals); }

// Whole milliseconds with an explicit sign, except for zero: 0.012 s gives "+12", -0.03 s gives
// "-30".
std::string FormatOffsetMs(float seconds) {
    // The product in single precision, as the value is stored, so that -0.0005 s is -0.5 ms and rounds to 0.
    const float product = seconds * 1000.0f;
    // This has to come before the clamp: std::clamp passes a NaN through, and converting it to an
    // integer is undefined.
    if (!std::isfinite(product)) return "0";
    // A stored value far beyond any real offset (a damaged file) is shown at a bound rather than overflowing.
    const auto ms = static_cast<long long>(std::clamp(RoundHalfEven(double(product)), -1e12, 1e12));
    // Tested after rounding, so a small value of either sign shows a bare "0" and never "+0" or
    // "-0".
    if (ms == 0) return "0";
    return ms > 0 ? fmt::format("+{}", ms) : fmt::format("-{}", -ms);
}

std::string KeyText(const std::string& key) { return UiText(key); }

Object* FindNamed(Object& root, const char* name) { return root.FindChild(name); }

// A label that was not found, or has since gone, is passed over, so callers need not check which
// parts their row has.
void SetLabelText(const Ref<Label>& label, const std::string& text) {
    if (Label* found = label.TryGet()) found->SetText(text);
}

namespace {
// One press of a step button: the stored value moved by `delta`, kept within the bounds.
template <class T>
void StepPref(const std::string& key, T defaultValue, T delta, T lower, T upper) {
    // Read afresh on each press, so a value changed elsewhere in the meantime is stepped from
    // where it now stands.
    const T v = GenericSettingsPanel::GetPref<T>(key, defaultValue);
    if constexpr (std::is_integral_v<T>) {
        // A stored value at the edge of the type steps without overflowing, then lands in range.
        const std::int64_t next = std::int64_t(v) + std::int64_t(delta);
        // A stored 12 in a range of 1 to 10 lands on 10 whichever way it is stepped, as 13 and 11
        // both clamp there. The explicit 64-bit clamp keeps the sum wide until it is back in
        // range. `lower` must not exceed `upper`.
        GenericSettingsPanel::SetPref<T>(key, T(std::clamp<std::int64_t>(next, lower, upper)));
    } else {
        // The step is added to the stored value as it stands: with a step of 0.1, 0.73 goes to
        // about 0.83, not to a round tenth.
        GenericSettingsPanel::SetPref<T>(key, std::clamp(T(v + delta), lower, upper));
    }
}

// The end hints of a stepper or slider: short figures on one line.
void SetHint(const Ref<Label>& label, const std::string& text) {
    Label* found = label.TryGet();
    if (!found) return;
    found->SetText(text);
    found->tracking = 0.0f;
}
}  // namespace

void SetFlag(TabActiveFlag& flag, bool active) { flag.SetTabActive(active); }

void BindClick(const Ref<Button>& button, std::function<void()> action) {
    if (Button* found = button.TryGet()) found->onClick.Connect(found->Watch(), std::move(action));
}

// One lookup serves several kinds of row: a slider row has no marks and a stepper row no slider,
// so a part that is missing leaves its reference as it was. Each later use goes through TryGet and
// skips an empty one.
void CellParts::Find(Object& root) {
    auto label = [](Object* object) -> Ref<Label> {
        // `true` takes in inactive children too, which matters because a row is built inactive.
        return object ? Ref<Label>(object->GetComponentInChildren<Label>(true)) : Ref<Label>();
    };
    if (Object* found = root.FindChild("Value")) value = found->GetComponent<Label>();
    if (Object* found = root.FindChild("L")) {
        lower = found->GetComponent<Button>();
        lowerText = label(found);
    }
    if (Object* found = root.FindChild("R")) {
        raise = found->GetComponent<Button>();
        raiseText = label(found);
    }
    if (Object* found = root.FindChild("Slider")) slider = found->GetComponent<Slider>();
    if (Object* found = root.FindChild("MarksContainer")) {
        marksContainer = found;
        markTemplate = found->FindChild("SelectionMark");
    }
}

// With `width` each mark is that wide and 8 high; without it the marks copy the template's size.
// The new marks are added to whatever the container already holds. A missing container or template
// gives an empty list.
std::vector<Ref<Image>> BuildMarks(CellParts& parts, size_t count, std::optional<float> width) {
    std::vector<Ref<Image>> marks;
    Object* container = parts.marksContainer.TryGet();
    Object* proto = parts.markTemplate.TryGet();
    if (!container || !proto) return marks;
    const glm::vec2 protoSize = proto->GetComponent<RectTransform>()->sizeDelta;
    for (size_t i = 0; i < count; ++i) {
        kit::Node node = kit::Node(*container).Add("Mark " + std::to_string(i),
                                                   kit::Box{.size = {width.value_or(protoSize.x), width ? 8.0f : protoSize.y}});
        // The container does not stretch its children, so each mark states its size to the layout
        // as well as in its box.
        auto& element = node.Get().AddComponent<LayoutElement>();
        element.preferredWidth = width.value_or(protoSize.x);
        element.preferredHeight = width ? 8.0f : protoSize.y;
        auto& image = node.Get().AddComponent<Image>();
        image.color = cell_colors::kUnmarked;
        marks.emplace_back(&image);
    }
    // Hidden even when `count` is 0, as the template would otherwise take a place in the row like
    // one more mark.
    proto->SetActive(false);
    return marks;
}

// `marked` gets the position in `marks`, and is asked only about images that still exist.
void PaintMarks(std::vector<Ref<Image>>& marks, const std::function<bool(size_t)>& marked) {
    for (size_t i = 0; i < marks.size(); ++i) {
        if (Image* image = marks[i].TryGet()) image->color = marked(i) ? cell_colors::kMarked : cell_colors::kUnmarked;
    }
}

// `flag` is an output: it refers to the button's new TabActiveFlag, which holds the shape and
// label, so the caller can switch the choice with SetFlag afterwards.
Object& AddChoiceButton(Object& layout, const std::string& labelKey, std::function<void()> onClick,
                        Ref<TabActiveFlag>& flag) {
    kit::ButtonNode button = kit::Node(layout).Add("Choice", kit::Button{.text = labelKey, .size = kChoiceSize});
    auto& element = button.Get().AddComponent<LayoutElement>();
    element.preferredWidth = kChoiceSize.x;
    element.preferredHeight = kChoiceSize.y;
    auto& active = button.Get().AddComponent<TabActiveFlag>();
    active.shape = button.Shape();
    active.label = button.TextLabel();
    flag = &active;
    button.Widget().onClick.Connect(button.Widget().Watch(), std::move(onClick));
    return button.Get();
}

void BindSteps(Object& root, CellParts& parts, const std::string& lowHint, const std::string& upHint,
               std::function<void()> lower, std::function<void()> raise) {
    // Has to come first: until then the references used below are empty, and the hints and clicks
    // would be dropped silently.
    parts.Find(root);
    SetHint(parts.lowerText, lowHint);
    SetHint(parts.raiseText, upHint);
    BindClick(parts.lower, std::move(lower));
    BindClick(parts.raise, std::move(raise));
}

// --- NumericCellFloat --------------------------------------------------------------------------------------------

template <class T>
SteppedSliderCell<T>::SteppedSliderCell(std::string label, std::string tooltip, std::string prefKey_, T lowerBound_,
                                        T upperBound_, T step_, T defaultValue_,
                                        std::function<std::string(T)> formatter_, std::string lowHint_,
                                        std::string upHint_, float sliderSensitivity_)
    : CellWithLabelTooltip(std::move(label), std::move(tooltip)), prefKey(std::move(prefKey_)),
      lowerBound(lowerBound_), upperBound(upperBound_), step(step_), defaultValue(defaultValue_),
      formatter(std::move(formatter_)), lowHint(std::move(lowHint_)), upHint(std::move(upHint_)),
      sliderSensitivity(sliderSensitivity_) {}

// Connects the controls that both slider cells share; what Lower, Raise and Drag do to the value
// is left to NumericCellFloat and NumericCellSlideInt.
template <class T>
void SteppedSliderCell<T>::Layout(Object* root) {
    CellWithLabelTooltip::Layout(root);
    if (!root) return;
    BindSteps(*root, parts, lowHint, upHint, [this] { Lower(); }, [this] { Raise(); });
    if (Slider* slider = parts.slider.TryGet()) {
        // Update moves the slider with SetValueWithoutNotify, so a redraw does not come back
        // through here and write a rounded value over the stored one.
        slider->onValueChanged.Connect(slider->Watch(), [this](float p) { Drag(p); });
    }
}

// The template's members are defined in this source file, so the types that other sources use have
// to be instantiated here. A cell over another type needs its own line.
template class SteppedSliderCell<float>;
template class SteppedSliderCell<int>;

// `derivedDuration_` compares the base's `prefKey` and not the parameter `prefKey_`, which has
// been moved from by the time it is initialised.
NumericCellFloat::NumericCellFloat(std::string label, std::string tooltip, std::string prefKey_, float lowerBound_,
                                   float upperBound_, float step_, float defaultValue_,
                                   std::function<std::string(float)> formatter_, std::string lowHint_,
                                   std::string upHint_, float sliderSensitivity_)
    : SteppedSliderCell<float>(std::move(label), std::move(tooltip), std::move(prefKey_), lowerBound_, upperBound_,
                               step_, defaultValue_, std::move(formatter_), std::move(lowHint_), std::move(upHint_),
                               sliderSensitivity_),
      derivedDuration_(prefKey == "global_note_appear_duration") {}

float NumericCellFloat::Value() const { return GenericSettingsPanel::GetPref<float>(prefKey, defaultValue); }

void NumericCellFloat::Layout(Object* root) {
    SteppedSliderCell<float>::Layout(root);
    if (!root || !derivedDuration_) return;
    if (Slider* slider = parts.slider.TryGet()) {
        // The read-out's slider is drawn in the note-travel violet.
        auto images = slider->GetObject().GetComponentsInChildren<Image>(true);
        // With fewer than two images the last one would be the track itself, so nothing is
        // recoloured.
        if (images.size() >= 2) images.back()->color = Color{0.6f, 0.2f, 0.8f, 1.0f};
    }
}

// A cell with `derivedDuration_` set shows a figure worked out from two other preferences and
// ignores its own key and formatter. The rest show the stored value and place the slider.
void NumericCellFloat::Update() {
    if (derivedDuration_) {
        const int a = GenericSettingsPanel::GetPref<int>("global_note_appear_distance", 110);
        const float s = GenericSettingsPanel::GetPref<float>("global_speed_mult", 0.7f);
        // With the defaults, 110 / 0.7 * 10 is about 1571.4, shown as 1571. A speed of 0 makes
        // this infinite or NaN, which the check below turns into 0 before the conversion to an
        // integer.
        const float m = float(a) / s * 10.0f;
        const auto shown = std::isfinite(m) ? static_cast<long long>(RoundHalfEven(double(m))) : 0LL;
        if (Label* value = parts.value.TryGet()) {
            value->SetText(fmt::format("{}<size=40>ms</size>", shown));
            // The read-out is larger than the other values; it keeps the values' column, where the slider was.
            value->size = kAppearDurationType;
        }
        if (Slider* slider = parts.slider.TryGet()) slider->GetObject().SetActive(false);
        return;
    }
    const float v = Value();
    SetLabelText(parts.value, formatter ? formatter(v) : FormatFixed(v, 2));
    if (Slider* slider = parts.slider.TryGet()) {
        // The share of the range: 1.2 between 0.5 and 4.0 is 0.7 / 3.5 = 0.2. When both bounds are
        // equal and the value sits on them, the floor makes this 0 instead of 0 / 0.
        slider->SetValueWithoutNotify((v - lowerBound) / std::max(kEpsilon, upperBound - lowerBound));
    }
}

void NumericCellFloat::Lower() { StepPref(prefKey, defaultValue, -step, lowerBound, upperBound); }

void NumericCellFloat::Raise() { StepPref(prefKey, defaultValue, step, lowerBound, upperBound); }

// Snaps to multiples of `step` counted from zero, not from `lowerBound`. With bounds 0.5 to 4 and
// step 0.1, p = 0.33 gives 1.655, about 16.55 steps, so 17 and a stored 1.7. The last clamp covers
// a multiple outside the range: with step 0.2, p = 0 rounds to 0.4 and is brought back to 0.5.
void NumericCellFloat::Drag(float p) {
    const float clamped = std::clamp(p, 0.0f, 1.0f);
    const float x = lowerBound + clamped * (upperBound - lowerBound);
    const float q = x / step;
    const double n = RoundHalfEven(double(q));
    GenericSettingsPanel::SetPref<float>(prefKey, std::clamp(float(double(step) * n), lowerBound, upperBound));
}

// --- NumericCellSlideInt -----------------------------------------------------------------------------------------

void NumericCellSlideInt::Update() {
    // A stored value out of the cell's range (another build's, or a hand-edited file) shows as it is; the slider
    // stops at its end, and the next step clamps the value.
    const int v = GenericSettingsPanel::GetPref<int>(prefKey, defaultValue);
    SetLabelText(parts.value, formatter ? formatter(v) : std::to_string(v));
    if (Slider* slider = parts.slider.TryGet()) {
        // Equal bounds would make the span 0; the floor keeps the division below defined.
        const float span = std::max(kEpsilon, float(upperBound - lowerBound));
        // Subtracted in double because a stored value may be anywhere in the range of int, where
        // an integer difference could overflow.
        const float position = float(double(v) - double(lowerBound)) / span;
        // For a stored 12 in a range of 1 to 10 the position is 11 / 9, which the clamp puts at
        // the right end.
        slider->SetValueWithoutNotify(std::clamp(position, 0.0f, 1.0f));
    }
}

void NumericCellSlideInt::Lower() { StepPref(prefKey, defaultValue, -step, lowerBound, upperBound); }

void NumericCellSlideInt::Raise() { StepPref(prefKey, defaultValue, step, lowerBound, upperBound); }

// With bounds 0 to 100 and step 5, p = 0.33 gives 33, then 6.6 steps, so 7 and a stored 35. Ties
// go to the even multiple: halfway through 0 to 9 with step 1 is 4.5, which stores 4.
void NumericCellSlideInt::Drag(float p) {
    const float x = std::clamp(p, 0.0f, 1.0f) * float(upperBound - lowerBound) + float(lowerBound);
    // A step of 0 is divided by as 1, which keeps the quotient finite.
    const float q = x / float(step == 0 ? 1 : step);
    const double n = RoundHalfEven(double(q));
    const int value = std::clamp(int(double(step) * n), lowerBound, upperBound);
    GenericSettingsPanel::SetPref<int>(prefKey, value);
}

// --- RawActionCell -----------------------------------------------------------------------------------------------

void RawActionCell::Layout(Object* root) {
    // The buttons go into the first child of the row, whatever its name, so a row without children
    // is left alone.
    if (!root || root->ChildCount() == 0) return;
    Object& container = *root->Child(0);
    // `actions` is read by the same index, so it must hold an entry for each caption; an entry may
    // be an empty function, which makes a button that does nothing.
    for (size_t i = 0; i < captions.size(); ++i) {
        const std::string& caption = captions[i];
        // Captions are text keys, except the fixed texts of the account row, which stand as they are.
        const bool fixed = !UiText(caption).size();
        kit::ButtonNode button = fixed ? kit::Node(container).Add(caption, kit::Button{.raw = caption, .size = kActionSize})
                                       : kit::Node(container).Add(caption, kit::Button{.text = caption, .size = kActionSize});
        auto& element = button.Get().AddComponent<LayoutElement>();
        element.preferredWidth = kActionSize.x;
        element.preferredHeight = kActionSize.y;
        // Chosen by caption and not by position, so the tint follows the button if the order of
        // the captions changes.
        if (caption == kPublisherGiftCaption) {
            if (kit::PanelShape* shape = button.Shape()) shape->look = kit::PanelLook::Tinted(kPublisherTint);
        }
        // The handler takes its own copy of the action, so a click does not reach back into this
        // cell.
        std::function<void()> action = actions[i];
        button.Widget().onClick.Connect(button.Widget().Watch(), [action] {
            if (action) action();
        });
        buttons.emplace_back(&button.Widget());
    }
}

// --- NumericCellInt ----------------------------------------------------------------------------------------------

NumericCellInt::NumericCellInt(std::string label, std::string tooltip, std::string prefKey_, int lowerBound_,
                               int upperBound_, int step_, int defaultValue_, std::function<std::string(int)> formatter_)
    : CellWithLabelTooltip(std::move(label), std::move(tooltip)), prefKey(std::move(prefKey_)),
      lowerBound(lowerBound_), upperBound(upperBound_), step(step_), defaultValue(defaultValue_),
      formatter(std::move(formatter_)) {}

// The width at which one mark per value, with gaps of 10, fills 600, but at most 100. Ten values
// have nine gaps: (600 - 90) / 10 = 51. Four values would give 142.5 and are held at 100.
float NumericCellInt::MarkWidth(int lower, int upper) {
    const float d = float(upper - lower);
    return std::min((600.0f - 10.0f * d) / (d + 1.0f), 100.0f);
}

void NumericCellInt::Layout(Object* root) {
    CellWithLabelTooltip::Layout(root);
    if (!root) return;
    BindSteps(*root, parts, "<", ">", [this] { Lower(); }, [this] { Raise(); });
    // One mark stands for one value, so marks are drawn only when the step is 1. A range of 1 to
    // 10 has 10 marks; any other step, or reversed bounds, has none.
    const size_t count = step == 1 && upperBound >= lowerBound ? size_t(upperBound - lowerBound + 1) : 0;
    marks = BuildMarks(parts, count, MarkWidth(lowerBound, upperBound));
    // BuildMarks returns before hiding the template when the container is missing, so it is
    // switched off here as well.
    if (Object* proto = parts.markTemplate.TryGet()) proto->SetActive(false);
}

void NumericCellInt::Update() {
    const int v = GenericSettingsPanel::GetPref<int>(prefKey, defaultValue);
    SetLabelText(parts.value, formatter ? formatter(v) : std::to_string(v));
    // Each button is live only while there is room on its side. A stored value above the range
    // leaves just the lower button live, and one press brings it to `upperBound` or below.
    if (Button* lower = parts.lower.TryGet()) lower->SetInteractable(lowerBound < v);
    if (Button* raise = parts.raise.TryGet()) raise->SetInteractable(v < upperBound);
    // The count is compared again so that marks are painted only when they match the range, for
    // instance not before Layout has made them.
    if (step == 1 && upperBound >= lowerBound && marks.size() == size_t(upperBound - lowerBound + 1)) {
        // Lights the single mark of the current value; a value out of range lights none.
        PaintMarks(marks, [&](size_t i) { return lowerBound + int(i) == v; });
    }
}

void NumericCellInt::Lower() { StepPref(prefKey, defaultValue, -step, lowerBound, upperBound); }

void NumericCellInt::Raise() { StepPref(prefKey, defaultValue, step, lowerBound, upperBound); }

// --- NumericCellLooseInt -----------------------------------------------------------------------------------------

NumericCellLooseInt::NumericCellLooseInt(std::string label, std::string tooltip, std::string prefKey_,
                                         std::vector<int> looseIntArray_, int defaultValue_,
                                         std::function<std::string(std::pair<int, int>)> formatter_)
    : CellWithLabelTooltip(std::move(label), std::move(tooltip)), prefKey(std::move(prefKey_)),
      looseIntArray(std::move(looseIntArray_)), defaultValue(defaultValue_), formatter(std::move(formatter_)) {}

// Gives the index in the list and the value. The index is -1 when the default is not in the list
// either, which turns both buttons off. The search stops at the first match, so the list needs
// distinct values: from a repeated one, Raise would keep writing the same number.
std::pair<int, int> NumericCellLooseInt::Current() const {
    auto position = [&](int v) {
        const auto found = std::find(looseIntArray.begin(), looseIntArray.end(), v);
        return found == looseIntArray.end() ? -1 : int(found - looseIntArray.begin());
    };
    const int v = GenericSettingsPanel::GetPref<int>(prefKey, defaultValue);
    if (const int i = position(v); i >= 0) return {i, v};
    // A stored value outside the list shows and steps from the default; nothing is written until a step.
    return {position(defaultValue), defaultValue};
}

void NumericCellLooseInt::Layout(Object* root) {
    CellWithLabelTooltip::Layout(root);
    if (!root) return;
    BindSteps(*root, parts, "<", ">", [this] { Lower(); }, [this] { Raise(); });
}

void NumericCellLooseInt::Update() {
    const auto [i, v] = Current();
    SetLabelText(parts.value, formatter ? formatter({i, v}) : std::to_string(v));
    // An index of -1 fails this test and the next one, so both buttons go dead together.
    if (Button* lower = parts.lower.TryGet()) lower->SetInteractable(i > 0);
    if (Button* raise = parts.raise.TryGet()) raise->SetInteractable(i >= 0 && i < int(looseIntArray.size()) - 1);
}

// Takes the position at the time of the click and checks it again, so it does not depend on the
// button state from the last Update.
void NumericCellLooseInt::Lower() {
    const int i = Current().first;
    if (i > 0) GenericSettingsPanel::SetPref<int>(prefKey, looseIntArray[size_t(i - 1)]);
}

// For a list of 1, 2, 4, 8 with default 4 and a stored 3, Current gives index 2, so Raise writes 8
// and Lower writes 2. At the last entry nothing is written.
void NumericCellLooseInt::Raise() {
    const int i = Current().first;
    if (i >= 0 && i + 1 < int(looseIntArray.size())) {
        GenericSettingsPanel::SetPref<int>(prefKey, looseIntArray[size_t(i + 1)]);
    }
}

// --- NumberButtonCell --------------------------------------------------------------------------------------------

NumberButtonCell::NumberButtonCell(std::string label, std::string tooltip, std::string prefKey_, float defaultValue_,
                                   float lowBound_, float highBound_, std::function<void(float)> onChange_,
                                   std::function<std::string(float)> onDisplay_, std::array<std::string, 4> captions_,
                                   float ll, float l, float r, float rr)
    : CellWithLabelTooltip(std::move(label), std::move(tooltip)), prefKey(std::move(prefKey_)),
      defaultValue(defaultValue_), lowBound(lowBound_), highBound(highBound_), onChange(std::move(onChange_)),
      onDisplay(std::move(onDisplay_)), steps{ll, l, r, rr}, captions(std::move(captions_)) {}

void NumberButtonCell::Layout(Object* root) {
    CellWithLabelTooltip::Layout(root);
    if (!root) return;
    if (Object* found = root->FindChild("Value")) value = found->GetComponent<Label>();
    // The order has to match `steps` and `captions`, which are read with the same index.
    const char* names[4] = {"LLButton", "LButton", "RButton", "RRButton"};
    for (size_t i = 0; i < 4; ++i) {
        Object* button = root->FindChild(names[i]);
        if (!button) continue;
        // The captions name the steps, so the buttons carry them.
        if (auto* text = button->GetComponentInChildren<Label>(true)) text->SetText(captions[i]);
        if (auto* widget = button->GetComponent<Button>()) {
            // A copy for the handler, which runs long after this loop has ended.
            const float delta = steps[i];
            widget->onClick.Connect(widget->Watch(), [this, delta] {
                // Apply throws when the bounds are reversed. Caught here, the error is logged with
                // the key and the click changes nothing, instead of the exception leaving through
                // the button's event.
                try {
                    Apply(delta);
                } catch (const std::invalid_argument& error) {
                    log::Error("{}: {}", prefKey, error.what());
                }
            });
        }
    }
}

// `delta` is added with its own sign, so the two left steps must be negative to lower the value.
// The bounds are checked first because std::clamp is undefined when the lower one is above the
// upper.
void NumberButtonCell::Apply(float delta) {
    if (lowBound > highBound) throw std::invalid_argument("lowBound is above highBound");
    const float v = GenericSettingsPanel::GetPref<float>(prefKey, defaultValue);
    const float x = std::clamp(v + delta, lowBound, highBound);
    // Stored before `onChange` runs, so a callback that reads the preference sees the new value.
    // It gets the clamped figure: 0.28 plus 0.05 under a bound of 0.3 passes 0.3. It runs even
    // when the value did not move.
    GenericSettingsPanel::SetPref<float>(prefKey, x);
    if (onChange) onChange(x);
}

void NumberButtonCell::Update() {
    const float v = GenericSettingsPanel::GetPref<float>(prefKey, defaultValue);
    SetLabelText(value, onDisplay ? onDisplay(v) : fmt::format("{}", v));
}

// --- RecommendCell -----------------------------------------------------------------------------------------------

RecommendCell::RecommendCell(Ref<Object> parent_, std::string label, std::string tooltip, float dropSpeed_,
                             int appearDistance_, int edgeSize_, int spaceSize_, int elhint_, int auxTime_, Color color_)
    : CellWithLabelTooltip(std::move(label), std::move(tooltip)), parent(std::move(parent_)), dropSpeed(dropSpeed_),
      appearDistance(appearDistance_), edgeSize(edgeSize_), spaceSize(spaceSize_), elhint(elhint_),
      auxTime(auxTime_), color(color_) {}

// Ignores the root it is given and fills the board passed to the constructor. Some figures are
// shown on another scale than they are stored: an appear distance of 110 reads 110 / 10 - 8 = 3,
// in integer division, while Apply stores the 110.
void RecommendCell::Layout(Object*) {
    Object* board = parent.TryGet();
    if (!board) return;
    CellWithLabelTooltip::Layout(board);
    // Sets the first label on or under the named object, inactive ones included; a name the board
    // lacks is skipped.
    auto set = [&](const char* name, const std::string& text) {
        if (Object* found = board->FindChild(name)) {
            if (auto* label = found->GetComponentInChildren<Label>(true)) label->SetText(text);
        }
    };
    if (Object* left = board->FindChild("Left Board")) {
        // A board drawn by a PanelShape takes the colour through its look; the plain Image is
        // tried only when there is no such shape.
        if (auto* shape = left->GetComponent<kit::PanelShape>()) {
            shape->look = kit::PanelLook::Tinted(color);
        } else if (auto* image = left->GetComponent<Image>()) {
            image->color = color;
        }
        // Stays empty when the board has no "Left Board" or no such child, and Update then has
        // nothing to switch.
        highlightPrecise = left->FindChild("Highlight Precise");
    }
    set("Drop Speed", FormatFixed(dropSpeed, 1));
    set("Appear Distance", std::to_string(appearDistance / 10 - 8));
    set("Edge Size", std::to_string(edgeSize));
    set("Space Size", std::to_string(spaceSize));
    // Indexed by the same number that Apply stores for the early/late display, so the order must
    // follow the stored values. A number outside 0 to 2 shows an empty text.
    static const char* const kHintKeys[3] = {"settings_received_only", "settings_all", "settings_never"};
    set("Early Late", elhint >= 0 && elhint < 3 ? UiText(kHintKeys[elhint]) : std::string());
    set("Aux Time", std::to_string(auxTime));
    if (auto* button = board->GetComponentInChildren<Button>(true)) {
        button->onClick.Connect(button->Watch(), [this] { RequestApply(); });
    }
    // Switched on last, once its texts and colour are in place.
    board->SetActive(true);
}

void RecommendCell::RequestApply() {
    Object* board = parent.TryGet();
    if (!board) return;
    // The answer may come after the screen, and this cell with it, has gone: the yes carries its own copy.
    RecommendCell values(*this);
    // Nothing is stored until the player says yes. Apply touches only preferences, so the copy
    // does not need the board to be there still.
    Dialogs::YesOrNoNormally(UiText("dialog_title_hint"), UiText("dialog_body_confirm_tips"),
                             [values = std::move(values)]() mutable { values.Apply(); }, {});
}

// Writes the six keys that Matches reads; a key added to one must be added to the other, or the
// highlight no longer tells whether the set is in force.
void RecommendCell::Apply() const {
    GenericSettingsPanel::SetPref<float>("global_speed_mult", dropSpeed);
    GenericSettingsPanel::SetPref<int>("global_note_appear_distance", appearDistance);
    // The two sizes are stored one below the figure on the board: an edge size of 9 is stored as
    // 8. Matches subtracts the same 1.
    GenericSettingsPanel::SetPref<int>("global_note_size_edge", edgeSize - 1);
    GenericSettingsPanel::SetPref<int>("global_note_size_space", spaceSize - 1);
    GenericSettingsPanel::SetPref<int>("global_early_late_display_play", elhint);
    GenericSettingsPanel::SetPref<int>("global_sky_line_duration", auxTime);
}

// The fallbacks stand in for keys that were never stored, so on fresh settings a set of speed 0.7,
// distance 110, edge 9, space 8, hint 0 and aux time 80 already counts as in force. Only the speed
// is a float and needs a tolerance; the rest compare exactly.
bool RecommendCell::Matches() const {
    return Approximately(GenericSettingsPanel::GetPref<float>("global_speed_mult", 0.7f), dropSpeed) &&
           GenericSettingsPanel::GetPref<int>("global_note_appear_distance", 110) == appearDistance &&
           GenericSettingsPanel::GetPref<int>("global_note_size_edge", 8) == edgeSize - 1 &&
           GenericSettingsPanel::GetPref<int>("global_note_size_space", 7) == spaceSize - 1 &&
           GenericSettingsPanel::GetPref<int>("global_early_late_display_play", 0) == elhint &&
           GenericSettingsPanel::GetPref<int>("global_sky_line_duration", 80) == auxTime;
}

void RecommendCell::Update() {
    // Compared anew on each Update, so the highlight also goes out when one of the six settings is
    // changed through another cell.
    if (Object* highlight = highlightPrecise.TryGet()) highlight->SetActive(Matches());
}

}  // namespace zv::ui
