/*
 * Refresh looks the text up anew by key on enabling, on a language change and on a new key while
 * active.
 */
#include "ui/widgets/text_key.h"

#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "ui/common/ui_text.h"

namespace zv::kit {

std::string UpperAscii(std::string text) {
    for (char& c : text) {
        // Bytes of multi-byte UTF-8 characters fall outside a..z and pass unchanged.
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return text;
}

void TextKey::SetKey(std::string key) {
    key_ = std::move(key);
    // While disabled only the key is stored; OnEnabled reads it later.
    if (IsActiveAndEnabled()) Refresh();
}

void TextKey::Refresh() {
    Label* label = GetObject().GetComponent<Label>();
    if (!label) return;
    std::string text = ui::UiText(key_);
    label->SetText(upper_ ? UpperAscii(std::move(text)) : std::move(text));
}

void TextKey::OnEnabled() {
    Refresh();
    changed_ = ui::UiTextsChanged().Connect([this] { Refresh(); });
}

void TextKey::OnDisabled() { changed_ = Connection{}; }

}  // namespace zv::kit
