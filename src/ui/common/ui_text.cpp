#include "ui/common/ui_text.h"

#include "i18n/language_switcher.h"
#include "i18n/xlang.h"

namespace zv::ui {
namespace {

TextLookup& Lookup() {
    static TextLookup lookup;
    return lookup;
}

}  // namespace

std::string UiText(std::string_view key) {
    if (key.empty()) return {};
    if (const TextLookup& lookup = Lookup()) return lookup(key);
    return i18n::XLang::Lang.Item(key);
}

void SetTextLookup(TextLookup lookup) {
    Lookup() = std::move(lookup);
}

namespace {

// Tells the labels on text keys after every language change and hot update: the switcher re-translates its text
// groups then, and this is one of them for the process.
class TextsFollower final : public i18n::ReTranslatable {
public:
    explicit TextsFollower(Signal<void()>& changed) : changed_(changed) {
        i18n::I18nLanguageSwitcher::SuperTranslators().Add(this);
    }
    ~TextsFollower() override { i18n::I18nLanguageSwitcher::SuperTranslators().Remove(this); }
    void ReTranslate() override { changed_.Emit(); }

private:
    Signal<void()>& changed_;
};

}  // namespace

Signal<void()>& UiTextsChanged() {
    static Signal<void()> changed;
    static TextsFollower follower(changed);
    return changed;
}

}  // namespace zv::ui
