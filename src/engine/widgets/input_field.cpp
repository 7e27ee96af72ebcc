/*
 * A single-line text field: it passes typed text, key presses and clicks to buffer_, and shows the
 * result through a label, a caret bar and a selection bar. Input methods only change the buffer
 * and set dirty_; LateUpdate then refreshes the label, scroll and bars in one go. Focus brackets
 * an edit: ActivateInputField registers with the TextInput service and watches for touches
 * elsewhere, and DeactivateInputField undoes both and emits onEndEdit. Typing, composing and
 * pasting are ignored without focus.
 */
#include "engine/widgets/input_field.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/widget_geometry.h"

namespace zv {
namespace {

// The caret stays this far inside the field's edges while the text scrolls under it.
constexpr float kScrollMargin = 8.0f;

// The bar is anchored to the parent's left edge over its full height with its pivot on the left,
// so anchoredPosition.x is its left edge and sizeDelta.x its width. It takes no raycasts, so
// touches go to what lies beneath.
Image& AddBar(Object& parent, const char* name, Color color) {
    Object& bar = parent.AddChild(name);
    auto& rect = bar.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 0.5f};
    rect.sizeDelta = {0.0f, 0.0f};
    auto& image = bar.AddComponent<Image>();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

}  // namespace

// The public settings may change at any time, so they are copied into the buffer just before text
// enters it.
void InputField::SyncRules() {
    buffer_.contentType = contentType;
    buffer_.characterLimit = characterLimit;
    buffer_.validate = onValidateInput;
}

void InputField::SetText(std::string_view text) {
    // A copy, since the buffer is about to change. Comparing the outcome rather than the argument
    // means that text which the rules reduce to the old value sends no notification.
    const std::string before = buffer_.Text();
    SetTextWithoutNotify(text);
    if (buffer_.Text() != before) onValueChanged.Emit(buffer_.Text());
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    SyncRules();
    buffer_.SetText(text);
    dirty_ = true;
}

void InputField::ActivateInputField() {
    // Enabled on an active object is enough: a screen may focus a field while it is being built.
    if (focused_ || !Interactable() || !Enabled() || !GetObject().ActiveInHierarchy()) return;
    focused_ = true;
    shift_ = control_ = false;
    blinkStart_ = GetWorld().Time().unscaledTime;
    dirty_ = true;
    GetWorld().Service<TextInput>().SetFocus(this);
    // A touch that lands anywhere else ends the edit.
    EventSystem& events = GetWorld().Service<EventSystem>();
    // rawTouch fires before the touch reaches the widgets, so an edit ended by pressing a button
    // is finished before that button hears of the press. Hits on the field's own children count as
    // inside.
    outsideTouch_ = events.rawTouch.Connect([this, &events](const TouchEvent& touch) {
        if (touch.phase != TouchPhase::Began) return;
        Object* hit = events.Hit({touch.x, touch.y});
        if (!hit || !(hit == &GetObject() || hit->IsChildOf(GetObject()))) DeactivateInputField();
    });
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so a nested call from the service or a listener returns at once and onEndEdit
    // is not sent twice for one edit.
    focused_ = false;
    outsideTouch_.Disconnect();
    buffer_.SetComposition({}, 0);
    buffer_.SetCaret(buffer_.Caret());
    dirty_ = true;
    GetWorld().Service<TextInput>().ClearFocus(*this);
    // Sent last, when the field has already given up focus, so a listener can activate it again.
    onEndEdit.Emit(buffer_.Text());
}

void InputField::OnDisabled() {
    DeactivateInputField();
    Selectable::OnDisabled();
}

// Restarts the blink so that the caret is visible right after each action. Caret moves and
// compositions pass false, because the text itself has not changed.
void InputField::Edited(bool changed) {
    blinkStart_ = GetWorld().Time().unscaledTime;
    dirty_ = true;
    if (changed) onValueChanged.Emit(buffer_.Text());
}

void InputField::TypeText(std::string_view utf8) {
    if (!focused_) return;
    SyncRules();
    Edited(buffer_.Insert(utf8));
}

void InputField::Compose(std::string_view utf8, int cursor) {
    if (!focused_) return;
    buffer_.SetComposition(utf8, cursor);
    Edited(false);
}

void InputField::Paste() {
    if (!focused_) return;
    // Goes through TypeText, so pasted text obeys the same rules as typed text.
    TypeText(GetWorld().Service<TextInput>().Clipboard());
}

bool InputField::PressKey(int key, bool down) {
    // Modifiers are recorded before the focus test, so a release is noted even when the field is
    // not focused.
    if (key == SDLK_LSHIFT || key == SDLK_RSHIFT) {
        shift_ = down;
        return true;
    }
    if (key == SDLK_LCTRL || key == SDLK_RCTRL || key == SDLK_LGUI || key == SDLK_RGUI) {
        control_ = down;
        return true;
    }
    if (!down || !focused_) return false;
    // While an input method composes, its own keys belong to it.
    if (!buffer_.Composition().empty()) return false;
    TextInput& input = GetWorld().Service<TextInput>();
    switch (key) {
        case SDLK_BACKSPACE: Edited(buffer_.Backspace()); return true;
        case SDLK_DELETE: Edited(buffer_.Delete()); return true;
        case SDLK_LEFT:
            buffer_.MoveLeft(shift_);
            Edited(false);
            return true;
        case SDLK_RIGHT:
            buffer_.MoveRight(shift_);
            Edited(false);
            return true;
        case SDLK_HOME:
            buffer_.Home(shift_);
            Edited(false);
            return true;
        case SDLK_END:
            buffer_.End(shift_);
            Edited(false);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Sent while the field is still focused, so onSubmit comes before onEndEdit. If a
            // listener ends the edit itself, the call below does nothing.
            onSubmit.Emit(buffer_.Text());
            DeactivateInputField();
            return true;
        default: break;
    }
    if (!control_) return false;
    switch (key) {
        case SDLK_a:
            buffer_.SelectAll();
            Edited(false);
            return true;
        case SDLK_c:
            // With nothing to copy the clipboard keeps its content, but the key still counts as
            // handled.
            if (auto copied = buffer_.CopyText()) input.SetClipboard(*copied);
            return true;
        case SDLK_x:
            if (auto cut = buffer_.Cut()) {
                input.SetClipboard(*cut);
                Edited(true);
            }
            return true;
        case SDLK_v: Paste(); return true;
        default: return false;
    }
}

void InputField::OnPointerClick(PointerEvent& event) {
    if (!Interactable()) return;
    ActivateInputField();
    Label* label = textComponent.TryGet();
    const RectTransform* rect = label ? label->GetRect() : nullptr;
    glm::vec2 local;
    if (rect && ScreenToLocal(*rect, event.position, local)) {
        // No scroll is added here: the label itself slides when the text scrolls, so a point in
        // its local space already includes it. Subtracting the left edge gives the distance from
        // the start of the text.
        buffer_.SetCaret(OffsetAt(local.x - rect->LocalRect().x));
        Edited(false);
    }
}

size_t InputField::DisplayOffset(size_t textOffset) const {
    if (contentType != ContentType::Password) return textOffset;
    size_t characters = 0;
    for (size_t i = 0; i < textOffset && i < buffer_.Text().size(); ++i) {
        characters += (static_cast<unsigned char>(buffer_.Text()[i]) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return characters * std::string_view("\u2022").size();
}

// Measures shown_, the string of the last refresh, so after an edit the result is right only once
// UpdateVisuals has updated it.
float InputField::CaretX(size_t displayOffset) const {
    const Label* label = textComponent.TryGet();
    if (!label) return 0.0f;
    return label->MeasureWidth(std::string_view(shown_).substr(0, std::min(displayOffset, shown_.size())));
}

size_t InputField::OffsetAt(float x) const {
    // The code point boundary nearest to x (short texts: a field holds a line).
    const std::string& text = buffer_.Text();
    size_t best = 0;
    float bestDistance = std::abs(x);
    for (size_t i = 1; i <= text.size(); ++i) {
        if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0u) == 0x80u) continue;
        const float distance = std::abs(CaretX(DisplayOffset(i)) - x);
        // With characters 10 wide and x at 14, offsets 0, 1 and 2 are 14, 4 and 6 away, so 1 wins.
        // On a tie the earlier offset stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void InputField::LateUpdate() {
    UpdateVisuals();
}

void InputField::UpdateVisuals() {
    Label* label = textComponent.TryGet();
    const bool empty = buffer_.Text().empty() && buffer_.Composition().empty();
    if (Label* hint = placeholder.TryGet()) {
        if (hint->Enabled() != empty) hint->SetEnabled(empty);
    }
    if (!label) return;
    // The box's width is known only after the first layout, and may change: the scroll depends on it.
    if (const RectTransform* box = label->GetRect(); box && box->Size().x != shownWidth_) {
        shownWidth_ = box->Size().x;
        dirty_ = true;
    }
    if (dirty_) {
        dirty_ = false;
        label->richText = false;  // what a player types is never markup
        label->wrap = false;
        label->shrinkToFit = false;
        // Must precede the CaretX calls below, which measure this string.
        shown_ = buffer_.DisplayText();
        if (label->Text() != shown_) label->SetText(shown_);
        if (!caret_) caret_ = &AddBar(label->GetObject(), "Caret", caretColor);
        if (!selection_) selection_ = &AddBar(label->GetObject(), "Selection", selectionColor);

        // Scroll so that the caret stays in sight.
        const RectTransform* rect = label->GetRect();
        const float width = rect ? rect->Size().x : 0.0f;
        const float caretX = CaretX(buffer_.DisplayCaret());
        if (width > 0.0f) {
            // In a box 200 wide, a caret at 250 with no scroll passes the limit of 192, so the
            // scroll becomes 58 and the caret appears at 192. If it then jumps to 40, the next
            // line sets the scroll to 32, which leaves it 8 from the left edge.
            if (caretX - scroll_ > width - kScrollMargin) scroll_ = caretX - width + kScrollMargin;
            if (caretX - scroll_ < 0.0f) scroll_ = std::max(0.0f, caretX - kScrollMargin);
            // No gap is left after the text's end once it fits again.
            scroll_ = std::min(scroll_, std::max(0.0f, CaretX(shown_.size()) - width + kScrollMargin));
        }
        if (RectTransform* own = label->GetRect()) {
            // The text box slides left under the field's mask; caret and selection ride on it.
            if (!baseX_) baseX_ = own->anchoredPosition.x;
            // Offset from the position remembered on the first refresh, so repeated scrolling does
            // not add up.
            own->anchoredPosition.x = *baseX_ - scroll_;
        }
        caret_->GetRect()->anchoredPosition = {caretX, 0.0f};
        caret_->GetRect()->sizeDelta = {caretWidth, 0.0f};
        caret_->color = caretColor;
        if (buffer_.HasSelection() && focused_) {
            const float from = CaretX(DisplayOffset(buffer_.SelectionStart()));
            const float to = CaretX(DisplayOffset(buffer_.SelectionEnd()));
            selection_->GetRect()->anchoredPosition = {from, 0.0f};
            selection_->GetRect()->sizeDelta = {to - from, 0.0f};
            selection_->SetEnabled(true);
        } else {
            selection_->SetEnabled(false);
        }
        selection_->color = selectionColor;
    }
    const double since = GetWorld().Time().unscaledTime - blinkStart_;
    // Visible for the first half of each period: with a period of 1 the caret shows at 0.3, hides
    // at 0.7 and shows again at 1.2. Zero or less keeps it steady and skips the fmod, which has no
    // valid result for a zero divisor.
    const bool blinkOn =
        caretBlinkPeriod <= 0.0f || std::fmod(since, double(caretBlinkPeriod)) < double(caretBlinkPeriod) * 0.5;
    const bool on = focused_ && !buffer_.HasSelection() && blinkOn;
    // The bar does not exist until the first refresh with a label, hence the null test.
    if (caret_ && caret_->Enabled() != on) caret_->SetEnabled(on);
}

}  // namespace zv
