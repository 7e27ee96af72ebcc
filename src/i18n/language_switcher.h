// The language switcher offers the game's four languages, stores the chosen code in the preference "language",
// selects it in the translation engine and re-translates every registered text group. Every launch starts in the
// language of the setting `startLanguage`, whatever an earlier run stored.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv::i18n {

class PreferenceStore;
class TranslationEngine;

enum class ELanguage { ChineseSimplified = 0, ChineseTraditional = 1, Japanese = 2, English = 3 };

// "zh", "tc", "jp", "en"; anything else throws std::invalid_argument("lang").
[[nodiscard]] std::string LangToString(ELanguage lang);
[[nodiscard]] ELanguage StringToLang(std::string_view code);

// The language every launch starts in: the settings' "startLanguage", "zh" when absent. A value that is not one of
// the four codes is logged and gives "zh" too, so a bad settings file cannot stop the start.
[[nodiscard]] ELanguage StartLanguageFromSettings(const nlohmann::ordered_json& settings);
inline constexpr const char* kStartLanguageSetting = "startLanguage";
inline constexpr const char* kLanguagePreference = "language";

// Something that rebuilds its texts after a language change.
class ReTranslatable {
public:
    virtual ~ReTranslatable() = default;
    virtual void ReTranslate() = 0;
};

// The registered text groups in a stable order: removal moves the last group into the freed place.
class TextGroupSet {
public:
    bool Add(ReTranslatable* group);
    bool Remove(ReTranslatable* group);
    [[nodiscard]] bool Contains(ReTranslatable* group) const { return positions_.contains(group); }
    [[nodiscard]] const std::vector<ReTranslatable*>& Items() const { return items_; }

private:
    std::vector<ReTranslatable*> items_;
    std::unordered_map<ReTranslatable*, std::size_t> positions_;
};

class I18nLanguageSwitcher {
public:
    I18nLanguageSwitcher(TranslationEngine& engine, PreferenceStore& preferences);
    ~I18nLanguageSwitcher();
    I18nLanguageSwitcher(const I18nLanguageSwitcher&) = delete;
    I18nLanguageSwitcher& operator=(const I18nLanguageSwitcher&) = delete;

    [[nodiscard]] static I18nLanguageSwitcher* Instance();
    // Exists from the start of the process, so groups enabled before the switcher starts are kept.
    [[nodiscard]] static TextGroupSet& SuperTranslators();

    // Before the first frame: the first switcher becomes the instance and selects `startLanguage`; a later one
    // stays passive.
    void Start(ELanguage startLanguage);
    // Stores the code and saves the preferences, selects it in the engine (a failure passes out), then
    // re-translates every registered text group.
    void SetLanguage(ELanguage lang);
    // Once a frame: the debug switches.
    void Update();

    ELanguage newLanguage = ELanguage::ChineseSimplified;
    bool triggerUpdateLanguage = false;
    bool triggerDebug = false;

private:
    TranslationEngine& engine_;
    PreferenceStore& preferences_;
};

}  // namespace zv::i18n
