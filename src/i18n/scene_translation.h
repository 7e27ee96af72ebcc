// The translation's groups as scene components: a text group over the labels below an object, written with keys
// in braces, and the objects of one language, of which only those of the current language are shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "i18n/language_objects.h"
#include "i18n/super_translator.h"

namespace zv {
class Label;
class Object;
}  // namespace zv

namespace zv::i18n {

// Labels written as "Lv. {lv_suggestion_short}" show the key's text, and again after every language change. With
// `isAuto` the group takes the active labels on its object and below it each time it is enabled; otherwise `texts`.
class TextGroup final : public Component {
public:
    TextGroup();
    ~TextGroup() override;
    bool isAuto = true;
    std::vector<Ref<Label>> texts;

    [[nodiscard]] const char* TypeName() const override { return "TextGroup"; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct LabelText;
    std::vector<std::unique_ptr<LabelText>> adapters_;
    std::unique_ptr<SuperTranslator> group_;
};

// Shows each entry's object exactly while its language ("zh", "tc", "jp", "en") is the current one.
class LanguageObjects final : public Component {
public:
    LanguageObjects();
    ~LanguageObjects() override;
    struct Entry {
        std::string language;
        Ref<Object> object;
    };
    std::vector<Entry> items;

    // An entry added while the scene runs; shown or hidden at once.
    void AddTranslatable(const Entry& entry);
    [[nodiscard]] const char* TypeName() const override { return "LanguageObjects"; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct ObjectSwitch;
    ObjectTranslation::Translatable Adapt(const Entry& entry);
    std::vector<std::unique_ptr<ObjectSwitch>> adapters_;
    std::unique_ptr<ObjectTranslation> group_;
};

}  // namespace zv::i18n
