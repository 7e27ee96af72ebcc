/*
 * Builds the node tree of a sign-in card. The constructor hangs a shade and then a panel on the
 * container, and each section becomes a child of that panel. Sections start inactive, so a caller
 * has to activate one before its fields and buttons show. The field and button builders are static
 * and keep no state: they add a node to the section they are given and hand it back for the caller
 * to wire up.
 */
#include "online/signin/signin_card.h"

#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "ui/widgets/theme.h"

namespace zv {

using namespace kit;

std::string FieldText(const Ref<InputField>& field) {
    return field ? field->Text() : "";
}

void SetFieldText(const Ref<InputField>& field, const std::string& text) {
    if (field) field->SetText(text);
}

// Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continuation bytes
// have. The two bytes C3 A9 give 1: C3 masks to C0 and counts, A9 masks to 80 and does not.
size_t CharacterCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

SignInCard::SignInCard(Node container, glm::vec2 size) : card_(container) {
    Node shade = container.Add("Shade", Box{.anchor = Anchor::Fill});
    shade.Get().AddComponent<Image>().color = theme::kInkDeep.WithAlpha(0.8f);
    // Until here card_ is the container itself. Sections must go in after this assignment so that
    // they fill the panel and not the whole container.
    card_ = container.Add("Card", Panel{.size = size});
    card_.Add("Heading", Text{.text = "login_login_button",
                              .anchor = Anchor::TopLeft,
                              .offset = {64, -56},
                              .size = {900, 88},
                              .type = theme::kTypeTitle,
                              .upper = true,
                              .tracking = 0.08f});
}

Node SignInCard::Section(const char* name) {
    Node section = card_.Add(name, Box{.anchor = Anchor::Fill});
    section.Get().SetActive(false);
    return section;
}

Ref<InputField> SignInCard::Field(Node section, const char* name, const char* placeholder, float y, ContentType type,
                                  float width) {
    Node box = section.Add(name, InputBox{.placeholder = placeholder,
                                          .anchor = Anchor::TopLeft,
                                          .offset = {64, y},
                                          .size = {width, theme::kTouchTarget + 16}});
    Ref<InputField> input = box.Get().GetComponent<InputField>();
    // Without the component the returned ref is empty, which FieldText and SetFieldText both
    // accept.
    if (input) input->contentType = type;
    return input;
}

ButtonNode SignInCard::SendCode(Node section, float x, float y, float width) {
    return section.Add(
        "SendCode",
        kit::Button{.text = "login_verify_button", .anchor = Anchor::TopLeft, .offset = {x, y}, .size = {width, 112}});
}

ButtonNode SignInCard::PrimaryButton(Node section, const char* name, const char* text) {
    return section.Add(name, kit::PrimaryButton{.text = text,
                                                .anchor = Anchor::BottomRight,
                                                .offset = {-64, 64},
                                                .size = {520, 128},
                                                .type = theme::kTypeBody});
}

ButtonNode SignInCard::SecondaryButton(Node section, const char* name, const char* text, float x, float width) {
    return section.Add(
        name, kit::Button{.text = text, .anchor = Anchor::BottomLeft, .offset = {x, 64}, .size = {width, 128}});
}

}  // namespace zv
