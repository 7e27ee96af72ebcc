/*
 * Switches the game's language and tells the registered text groups about it. SetLanguage stores
 * the code in the preferences, has the engine select it and only then calls the groups, so that
 * they translate with the new language. Start does this once for the first switcher, and Update
 * does it when the trigger flag is set. The group set is shared by the whole process and does not
 * depend on a switcher.
 */
#include "i18n/language_switcher.h"

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/log.h"
#include "i18n/preference_store.h"
#include "i18n/translation_engine.h"

namespace zv::i18n {
namespace {

// The position is the numeric value of ELanguage, in both directions: "tc" is 1. Reordering one
// without the other would swap languages.
constexpr std::array<std::string_view, 4> kCodes = {"zh", "tc", "jp", "en"};

I18nLanguageSwitcher* gInstance = nullptr;

}  // namespace

std::string LangToString(ELanguage lang) {
    const auto index = static_cast<std::size_t>(lang);
    // The cast to an unsigned type turns a negative value into a huge one, so this single test
    // covers both ends.
    if (index >= kCodes.size()) throw std::invalid_argument("lang");
    return std::string(kCodes[index]);
}

ELanguage StringToLang(std::string_view code) {
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        if (kCodes[i] == code) return static_cast<ELanguage>(i);
    }
    throw std::invalid_argument("lang");
}

ELanguage StartLanguageFromSettings(const nlohmann::ordered_json& settings) {
    // A missing setting is normal and gives the default silently; only a present but unusable one
    // is logged below.
    if (!settings.is_object() || !settings.contains(kStartLanguageSetting)) return ELanguage::ChineseSimplified;
    const nlohmann::ordered_json& value = settings[kStartLanguageSetting];
    if (value.is_string()) {
        try {
            return StringToLang(value.get<std::string>());
        } catch (const std::invalid_argument&) {
        }
    }
    log::Warning("The setting {} is {}, not one of zh, tc, jp, en; starting in zh", kStartLanguageSetting,
                 value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return ELanguage::ChineseSimplified;
}

bool TextGroupSet::Add(ReTranslatable* group) {
    if (positions_.contains(group)) return false;
    positions_.emplace(group, items_.size());
    items_.push_back(group);
    return true;
}

bool TextGroupSet::Remove(ReTranslatable* group) {
    const auto found = positions_.find(group);
    if (found == positions_.end()) return false;
    const std::size_t at = found->second;
    positions_.erase(found);
    // The last item fills the gap, so removal is quick but does not keep the order: removing the
    // first of three puts the third in its place. For the last item itself this step must be
    // skipped, or it would put the erased position back.
    if (at + 1 != items_.size()) {
        items_[at] = items_.back();
        positions_[items_[at]] = at;
    }
    items_.pop_back();
    return true;
}

I18nLanguageSwitcher::I18nLanguageSwitcher(TranslationEngine& engine, PreferenceStore& preferences)
    : engine_(engine), preferences_(preferences) {}

I18nLanguageSwitcher::~I18nLanguageSwitcher() {
    // A switcher whose Start was ignored must not clear the active one.
    if (gInstance == this) gInstance = nullptr;
}

I18nLanguageSwitcher* I18nLanguageSwitcher::Instance() {
    return gInstance;
}

TextGroupSet& I18nLanguageSwitcher::SuperTranslators() {
    static TextGroupSet groups;
    return groups;
}

void I18nLanguageSwitcher::Start(ELanguage startLanguage) {
    // While one switcher is active, Start on another does nothing, not even set the language.
    if (gInstance) return;
    gInstance = this;
    SetLanguage(startLanguage);
}

void I18nLanguageSwitcher::SetLanguage(ELanguage lang) {
    // Comes first because it throws for an unknown value, before the preferences are touched.
    const std::string code = LangToString(lang);
    preferences_.SetString(kLanguagePreference, code);
    preferences_.Save();
    log::Info("{}", code);
    engine_.SelectLanguage(code);
    // A group may leave the set while it re-translates, so this runs over a copy.
    const std::vector<ReTranslatable*> groups = SuperTranslators().Items();
    for (ReTranslatable* group : groups) {
        if (SuperTranslators().Contains(group)) group->ReTranslate();
    }
}

void I18nLanguageSwitcher::Update() {
    if (triggerUpdateLanguage) {
        // Cleared before the call, so a change that throws is not repeated on the next update.
        triggerUpdateLanguage = false;
        SetLanguage(newLanguage);
    }
    if (triggerDebug) {
        triggerDebug = false;
        log::Info("Translator {}", static_cast<const void*>(engine_.Trans()));
    }
}

}  // namespace zv::i18n
