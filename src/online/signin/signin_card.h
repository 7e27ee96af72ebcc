// The card that both account sign-in panels (e-mail and phone) are laid out on: a shade over the screen, a panel
// with its heading, and sections of input fields and buttons that show one at a time; and the small text helpers
// their handlers share.
#pragma once

#include <string>

#include "engine/scene/ref.h"
#include "engine/widgets/input_field.h"
#include "ui/widgets/node.h"

namespace zv {

// The text of a field, "" without one; and setting it, when there is one.
[[nodiscard]] std::string FieldText(const Ref<InputField>& field);
void SetFieldText(const Ref<InputField>& field, const std::string& text);
// Characters, not bytes, of UTF-8 text.
[[nodiscard]] size_t CharacterCount(const std::string& text);

class SignInCard {
public:
    // The shade and a card of `size` on `container`, with the sign-in heading.
    SignInCard(kit::Node container, glm::vec2 size);

    [[nodiscard]] kit::Node Card() const { return card_; }
    // A section filling the card, hidden until the panel shows it.
    [[nodiscard]] kit::Node Section(const char* name);

    // An input box at height `y` from the section's top.
    static Ref<InputField> Field(kit::Node section, const char* name, const char* placeholder, float y,
                                 ContentType type, float width);
    // The "send code" button to the right of a code field at height `y`.
    static kit::ButtonNode SendCode(kit::Node section, float x, float y, float width);
    // The section's main action, at its bottom right.
    template <class Owner>
    static kit::ButtonNode Primary(kit::Node section, const char* name, const char* text, Owner& owner,
                                   void (Owner::*hit)()) {
        return PrimaryButton(section, name, text).OnClick(owner, hit);
    }
    // A lesser action at its bottom left, `x` from the left edge.
    template <class Owner>
    static kit::ButtonNode Secondary(kit::Node section, const char* name, const char* text, Owner& owner,
                                     void (Owner::*hit)(), float x = 64, float width = 280) {
        return SecondaryButton(section, name, text, x, width).OnClick(owner, hit);
    }
    static kit::ButtonNode SecondaryButton(kit::Node section, const char* name, const char* text, float x = 64,
                                           float width = 280);

private:
    static kit::ButtonNode PrimaryButton(kit::Node section, const char* name, const char* text);
    kit::Node card_;
};

}  // namespace zv
