// Text input field: a tap gives it the focus, and the keyboard or an input method then types into it, with a
// caret, a selection, a placeholder while empty, a character limit and the content types' filters.
#pragma once

#include <string>
#include <string_view>

#include "base/signal.h"
#include "engine/render/color.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text_edit_buffer.h"

namespace zv {

class Image;
class Label;

class InputField : public ComponentOf<InputField, Selectable>, public PointerClickHandler {
public:
    // Shrinking on a press would move the track under the finger.
    InputField() { pressedScale = 1.0f; }

    // The label that shows the text (it is made plain, unwrapped text) and the one shown while empty. The
    // caret and the selection are drawn as children of the text label, which scrolls sideways inside the field
    // (give the field a RectMask so that long text is cut at its edges).
    Ref<Label> textComponent;
    Ref<Label> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    std::function<std::optional<char32_t>(char32_t, const std::string& text, size_t at)> onValidateInput;
    Color caretColor = kWhite;
    Color selectionColor = Color{0.37f, 0.10f, 0.96f, 0.55f};
    float caretWidth = 4.0f;
    float caretBlinkPeriod = 1.0f;  // seconds for one on-and-off; 0: a steady caret

    Signal<void(const std::string&)> onValueChanged;
    Signal<void(const std::string&)> onEndEdit;  // the focus left the field
    Signal<void(const std::string&)> onSubmit;   // Enter

    [[nodiscard]] const std::string& Text() const { return buffer_.Text(); }
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    [[nodiscard]] const TextEditBuffer& Buffer() const { return buffer_; }

    [[nodiscard]] bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // What the focus service hands on from the platform. PressKey takes SDL key codes; true when it used the key.
    void TypeText(std::string_view utf8);
    void Compose(std::string_view utf8, int cursor);
    bool PressKey(int key, bool down);
    void Paste();

    void OnPointerClick(PointerEvent& event) override;

protected:
    void OnDisabled() override;
    void LateUpdate() override;

private:
    void Edited(bool changed);
    void SyncRules();
    void UpdateVisuals();
    [[nodiscard]] float CaretX(size_t displayOffset) const;
    [[nodiscard]] size_t DisplayOffset(size_t textOffset) const;
    [[nodiscard]] size_t OffsetAt(float x) const;

    TextEditBuffer buffer_;
    bool focused_ = false;
    bool shift_ = false;
    bool control_ = false;
    bool dirty_ = true;
    double blinkStart_ = 0.0;
    float scroll_ = 0.0f;
    float shownWidth_ = -1.0f;
    std::optional<float> baseX_;  // the text box's own place, before scrolling
    std::string shown_;
    Ref<Image> caret_;
    Ref<Image> selection_;
    Connection outsideTouch_;
};

}  // namespace zv
