/*
 * Routes typed text, compositions and keys to the focused field, and tells the host when the focus
 * arrives or goes.
 */
#include "engine/widgets/text_input.h"

#include "engine/widgets/input_field.h"

namespace zv {

bool TextInput::Forward(const PlatformEvent& event) {
    InputField* field = focused_.TryGet();
    if (!field) return false;
    if (const auto* typed = std::get_if<TextEvent>(&event)) {
        field->TypeText(typed->utf8);
        return true;
    }
    if (const auto* editing = std::get_if<EditingEvent>(&event)) {
        field->Compose(editing->utf8, editing->cursor);
        return true;
    }
    if (const auto* key = std::get_if<KeyEvent>(&event)) return field->PressKey(key->key, key->down);
    return false;
}

void TextInput::SetFocus(InputField* field) {
    InputField* old = focused_.TryGet();
    if (old == field) return;
    // Stored before the old field is deactivated, so that a ClearFocus from that field during the
    // call no longer matches and cannot wipe out the new focus.
    focused_ = field;
    if (old) old->DeactivateInputField();
    if (setTextInputActive) setTextInputActive(field != nullptr);
}

void TextInput::ClearFocus(InputField& field) {
    if (focused_.TryGet() != &field) return;
    focused_ = nullptr;
    if (setTextInputActive) setTextInputActive(false);
}

}  // namespace zv
