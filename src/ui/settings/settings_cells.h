// The cells that settings screens put into the tabs of GenericSettingsPanel. Each value cell owns one device
// preference: every frame while its page is shown it reads the key and redraws itself, and each gesture reads the
// key afresh, computes the new value and writes it (saved at once). Other cells show a heading, a spacer, a row of
// action buttons or a recommended preset.
#pragma once

#include "engine/render/color.h"
#include "engine/scene/ref.h"
#include "ui/settings/generic_settings_panel.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zv {
class Button;
class Image;
class Label;
class Object;
class Slider;
class RectTransform;
}  // namespace zv

namespace zv::ui {

class TabActiveFlag;

namespace cell_colors {
inline constexpr Color kMarked{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kUnmarked{1.0f, 1.0f, 1.0f, 128.0f / 255.0f};
}  // namespace cell_colors

// |b - a| < max(1e-6 · max(|a|, |b|), 8ε), ε the smallest positive single-precision number.
[[nodiscard]] bool Approximately(float a, float b);
// Round half to even, in double precision.
[[nodiscard]] double RoundHalfEven(double x);

using Cell = GenericSettingsPanel::Cell;
using CellWithLabelTooltip = GenericSettingsPanel::CellWithLabelTooltip;

// The parts found in a cell object by name (direct children).
struct CellParts {
    Ref<Label> value;
    Ref<Button> lower;
    Ref<Button> raise;
    Ref<Label> lowerText;
    Ref<Label> raiseText;
    Ref<Slider> slider;
    Ref<Object> marksContainer;
    Ref<Object> markTemplate;
    void Find(Object& root);
};

// A value between a lower and a raise button, with a slider beneath it: the float and the sliding int cells. T is
// float or int. Laying out binds the two buttons to Lower and Raise and the slider to Drag.
template <class T>
class SteppedSliderCell : public CellWithLabelTooltip {
public:
    SteppedSliderCell(std::string label, std::string tooltip, std::string prefKey, T lowerBound, T upperBound, T step,
                      T defaultValue, std::function<std::string(T)> formatter, std::string lowHint,
                      std::string upHint, float sliderSensitivity);
    [[nodiscard]] int PrototypeIndex() const override { return 0; }
    void Layout(Object* root) override;
    virtual void Lower() = 0;
    virtual void Raise() = 0;
    virtual void Drag(float p) = 0;

    std::string prefKey;
    T lowerBound, upperBound, step, defaultValue;
    std::function<std::string(T)> formatter;
    std::string lowHint, upHint;
    float sliderSensitivity;
    CellParts parts;
};

extern template class SteppedSliderCell<float>;
extern template class SteppedSliderCell<int>;

class NumericCellFloat : public SteppedSliderCell<float> {
public:
    NumericCellFloat(std::string label, std::string tooltip, std::string prefKey, float lowerBound, float upperBound,
                     float step, float defaultValue, std::function<std::string(float)> formatter, std::string lowHint,
                     std::string upHint, float sliderSensitivity);
    void Layout(Object* root) override;
    void Update() override;
    void Lower() override;
    void Raise() override;
    void Drag(float p) override;

private:
    [[nodiscard]] float Value() const;
    bool derivedDuration_ = false;
};

class NumericCellSlideInt : public SteppedSliderCell<int> {
public:
    using SteppedSliderCell<int>::SteppedSliderCell;
    void Update() override;
    void Lower() override;
    void Raise() override;
    void Drag(float p) override;
};

// A row of choices; each tap stores its value. T is int, float or std::string.
template <class T>
class ChoiceCell : public CellWithLabelTooltip {
public:
    ChoiceCell(std::string label, std::string tooltip, std::string prefKey, T defaultValue,
               std::vector<std::string> labels, std::vector<T> values)
        : CellWithLabelTooltip(std::move(label), std::move(tooltip)), prefKey(std::move(prefKey)),
          defaultValue(std::move(defaultValue)), labels(std::move(labels)), values(std::move(values)) {}
    [[nodiscard]] int PrototypeIndex() const override { return 1; }
    void Layout(Object* root) override;
    void Update() override;
    void Choose(size_t i) {
        if (i < values.size()) GenericSettingsPanel::SetPref<T>(prefKey, values[i]);
    }

    std::string prefKey;
    T defaultValue;
    std::vector<std::string> labels;
    std::vector<T> values;
    std::vector<Ref<TabActiveFlag>> choices;
};

class EmptyCell : public Cell {
public:
    [[nodiscard]] int PrototypeIndex() const override { return 2; }
};

class RawActionCell : public Cell {
public:
    static constexpr const char* kPublisherGiftCaption = "Qolmbox礼包码";
    [[nodiscard]] int PrototypeIndex() const override { return 3; }
    RawActionCell& Add(std::string btnLabel, std::function<void()> onClick) {
        captions.push_back(std::move(btnLabel));
        actions.push_back(std::move(onClick));
        return *this;
    }
    void Layout(Object* root) override;

    std::vector<std::string> captions;  // text keys, or fixed texts as they stand
    std::vector<std::function<void()>> actions;
    std::vector<Ref<Button>> buttons;
};

class NumericCellInt : public CellWithLabelTooltip {
public:
    NumericCellInt(std::string label, std::string tooltip, std::string prefKey, int lowerBound, int upperBound,
                   int step, int defaultValue, std::function<std::string(int)> formatter);
    [[nodiscard]] int PrototypeIndex() const override { return 4; }
    void Layout(Object* root) override;
    void Update() override;
    void Lower();
    void Raise();
    // The width of each mark: d + 1 marks with gaps of 10 fill 600 units, each at most 100 wide.
    [[nodiscard]] static float MarkWidth(int lowerBound, int upperBound);

    std::string prefKey;
    int lowerBound, upperBound, step, defaultValue;
    std::function<std::string(int)> formatter;
    CellParts parts;
    std::vector<Ref<class Image>> marks;
};

class NumericCellLooseInt : public CellWithLabelTooltip {
public:
    NumericCellLooseInt(std::string label, std::string tooltip, std::string prefKey, std::vector<int> looseIntArray,
                        int defaultValue, std::function<std::string(std::pair<int, int>)> formatter);
    [[nodiscard]] int PrototypeIndex() const override { return 4; }
    void Layout(Object* root) override;
    void Update() override;
    void Lower();
    void Raise();
    // The position of the stored value, or of the default when the stored value is not in the list (-1: neither).
    [[nodiscard]] std::pair<int, int> Current() const;

    std::string prefKey;
    std::vector<int> looseIntArray;
    int defaultValue;
    std::function<std::string(std::pair<int, int>)> formatter;
    CellParts parts;
};

template <class T>
class EnumCell : public CellWithLabelTooltip {
public:
    EnumCell(std::string label, std::string tooltip, std::string prefKey, T defaultValue,
             std::vector<std::string> labels, std::vector<T> values, std::function<void(T)> onChange = {})
        : CellWithLabelTooltip(std::move(label), std::move(tooltip)), prefKey(std::move(prefKey)),
          defaultValue(std::move(defaultValue)), labels(std::move(labels)), values(std::move(values)),
          onChange(std::move(onChange)) {}
    [[nodiscard]] int PrototypeIndex() const override { return 4; }
    void Layout(Object* root) override;
    void Update() override;
    void UpdateSelection(int newIndex) {
        if (newIndex < 0 || size_t(newIndex) >= values.size()) return;
        const T x = values[size_t(newIndex)];
        GenericSettingsPanel::SetPref<T>(prefKey, x);
        if (onChange) onChange(x);
    }
    [[nodiscard]] int IndexOf(const T& v) const {
        const auto found = std::find(values.begin(), values.end(), v);
        return found == values.end() ? -1 : int(found - values.begin());
    }
    void Previous() {
        const int n = int(values.size());
        if (n == 0) return;
        const int i = IndexOf(GenericSettingsPanel::GetPref<T>(prefKey, defaultValue));
        UpdateSelection((i + n - 1) % n);
    }
    void Next() {
        const int n = int(values.size());
        if (n == 0) return;
        const int i = IndexOf(GenericSettingsPanel::GetPref<T>(prefKey, defaultValue));
        UpdateSelection((i + n + 1) % n);
    }
    // The label shown: that of the stored value, or of the default when the stored value is not in the list.
    [[nodiscard]] std::string ShownLabel() const;

    std::string prefKey;
    T defaultValue;
    std::vector<std::string> labels;  // text keys
    std::vector<T> values;
    std::function<void(T)> onChange;
    CellParts parts;
    std::vector<Ref<class Image>> marks;
};

class NumberButtonCell : public CellWithLabelTooltip {
public:
    NumberButtonCell(std::string label, std::string tooltip, std::string prefKey, float defaultValue, float lowBound,
                     float highBound, std::function<void(float)> onChange, std::function<std::string(float)> onDisplay,
                     std::array<std::string, 4> captions, float ll, float l, float r, float rr);
    [[nodiscard]] int PrototypeIndex() const override { return 5; }
    void Layout(Object* root) override;
    void Update() override;
    // Throws std::invalid_argument when lowBound exceeds highBound; nothing is written then.
    void Apply(float delta);

    std::string prefKey;
    float defaultValue, lowBound, highBound;
    std::function<void(float)> onChange;
    std::function<std::string(float)> onDisplay;
    std::array<float, 4> steps;
    std::array<std::string, 4> captions;  // written into the four buttons
    Ref<Label> value;
};

class TitleCell : public CellWithLabelTooltip {
public:
    using CellWithLabelTooltip::CellWithLabelTooltip;
    [[nodiscard]] int PrototypeIndex() const override { return 6; }
};

// A recommended preset on a board that already exists: applying it (after a confirmation) writes six play keys.
class RecommendCell : public CellWithLabelTooltip {
public:
    RecommendCell(Ref<Object> parent, std::string label, std::string tooltip, float dropSpeed, int appearDistance,
                  int edgeSize, int spaceSize, int elhint, int auxTime, Color color);
    [[nodiscard]] int PrototypeIndex() const override { return -1; }
    void Layout(Object* root) override;
    void Update() override;
    void RequestApply();
    void Apply() const;
    [[nodiscard]] bool Matches() const;

    Ref<Object> parent;
    float dropSpeed;
    int appearDistance, edgeSize, spaceSize, elhint, auxTime;
    Color color;
    Ref<Object> highlightPrecise;
};

// Shared text forms of the cells.
[[nodiscard]] std::string FormatFixed(double value, int decimals);
// "+#;-#;0" of v × 1000 rounded half to even.
[[nodiscard]] std::string FormatOffsetMs(float seconds);

// --- templates ------------------------------------------------------------------------------------------------

template <class T>
void ChoiceCell<T>::Update() {
    const T v = GenericSettingsPanel::GetPref<T>(prefKey, defaultValue);
    for (size_t i = 0; i < choices.size() && i < values.size(); ++i) {
        if (TabActiveFlag* flag = choices[i].TryGet()) SetFlag(*flag, values[i] == v);
    }
}

void SetFlag(TabActiveFlag& flag, bool active);
Object* FindNamed(Object& root, const char* name);
// The choice and action buttons, and the marks, that rows of cells hold; built for each entry.
Object& AddChoiceButton(Object& layout, const std::string& labelKey, std::function<void()> onClick,
                        Ref<TabActiveFlag>& flag);
Object& AddMark(Object& container, float width, float height);
void ShowCaptions(Object* root, const std::string& label, const std::string& tooltip);
void SetLabelText(const Ref<Label>& label, const std::string& text);
[[nodiscard]] std::string KeyText(const std::string& key);
void BindClick(const Ref<Button>& button, std::function<void()> action);
// Finds the parts of a stepping cell and binds its two step buttons, captioned with the end hints.
void BindSteps(Object& root, CellParts& parts, const std::string& lowHint, const std::string& upHint,
               std::function<void()> lower, std::function<void()> raise);
std::vector<Ref<Image>> BuildMarks(CellParts& parts, size_t count, std::optional<float> width);
void PaintMarks(std::vector<Ref<Image>>& marks, const std::function<bool(size_t)>& marked);

template <class T>
void ChoiceCell<T>::Layout(Object* root) {
    CellWithLabelTooltip::Layout(root);
    if (!root) return;
    Object* layout = FindNamed(*root, "Button Layout");
    if (!layout) return;
    for (size_t i = 0; i < labels.size(); ++i) {
        Ref<TabActiveFlag> flag;
        AddChoiceButton(*layout, labels[i], [this, i] { Choose(i); }, flag);
        choices.push_back(flag);
    }
}

template <class T>
std::string EnumCell<T>::ShownLabel() const {
    int i = IndexOf(GenericSettingsPanel::GetPref<T>(prefKey, defaultValue));
    if (i < 0) i = IndexOf(defaultValue);
    return i >= 0 && size_t(i) < labels.size() ? KeyText(labels[size_t(i)]) : std::string();
}

template <class T>
void EnumCell<T>::Layout(Object* root) {
    CellWithLabelTooltip::Layout(root);
    if (!root) return;
    BindSteps(*root, parts, "<", ">", [this] { Previous(); }, [this] { Next(); });
    marks = BuildMarks(parts, values.size(), std::nullopt);
}

template <class T>
void EnumCell<T>::Update() {
    SetLabelText(parts.value, ShownLabel());
    const T v = GenericSettingsPanel::GetPref<T>(prefKey, defaultValue);
    if (!values.empty() && marks.size() == values.size()) {
        PaintMarks(marks, [&](size_t i) { return values[i] == v; });
    }
}

}  // namespace zv::ui
