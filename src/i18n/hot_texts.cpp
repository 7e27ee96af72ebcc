/*
 * Checks a hot-update reply, builds the new overrides aside and swaps them in as a whole. The held
 * texts are touched only once the entire reply has passed, so a refused or empty one changes
 * nothing. With an engine, the current language is then selected again and the registered text
 * groups re-translate; without one, the overrides are just stored.
 */
#include "i18n/hot_texts.h"

#include <nlohmann/json.hpp>

#include "base/bounded_json.h"
#include "base/log.h"
#include "i18n/language_switcher.h"
#include "i18n/translation_engine.h"

namespace zv::i18n {

// The pointer is valid only until the next ReplaceAll.
const Dict* HotTexts::ForLanguage(std::string_view code) const {
    for (const auto& [name, words] : languages_) {
        if (name == code) return &words;
    }
    return nullptr;
}

HotUpdateOutcome HandleHotUpdateReply(std::string_view replyText, HotTexts& held, TranslationEngine* engine) {
    nlohmann::ordered_json reply;
    if (const auto refusal = ParseBoundedJson(replyText, reply)) {
        log::Warning("i18n hot update refused: the reply is {}", *refusal);
        return HotUpdateOutcome::Refused;
    }
    if (!reply.is_object() || !reply.contains("data")) {
        log::Warning("i18n hot update refused: the reply has no \"data\"");
        return HotUpdateOutcome::Refused;
    }
    const nlohmann::ordered_json& data = reply["data"];
    if (!data.is_object()) {
        log::Warning("i18n hot update: data is not a JSON object: {}",
                     data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return HotUpdateOutcome::Refused;
    }
    HotTexts::Languages languages;
    for (const auto& [code, texts] : data.items()) {
        if (!texts.is_object()) {
            log::Warning("i18n hot update refused: the texts of \"{}\" are not an object", code);
            // One malformed language refuses the whole reply, including languages already read
            // into the local list.
            return HotUpdateOutcome::Refused;
        }
        Dict words;
        for (const auto& [key, value] : texts.items()) {
            // A value that is not a string is kept as its JSON text: 5 becomes "5" and null
            // becomes "null". The replace handler keeps dump from throwing on invalid UTF-8.
            words.Set(key, value.is_string() ? value.get<std::string>()
                                             : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
        languages.emplace_back(code, std::move(words));
    }
    if (languages.empty()) {
        log::Info("No i18n hot update");
        return HotUpdateOutcome::NoUpdate;
    }
    log::Info("Got {} i18n hot update", languages.size());
    // Must come before the reload, which would otherwise work with the old overrides.
    held.ReplaceAll(std::move(languages));
    if (engine) {
        try {
            engine->SelectLanguage(engine->Language());
            // Text groups follow too: the title screen that receives the update shows its texts at once.
            const std::vector<ReTranslatable*> groups = I18nLanguageSwitcher::SuperTranslators().Items();
            for (ReTranslatable* group : groups) {
                // The loop runs over a copy, so a group that left the set during an earlier call
                // is skipped here instead of being called through a stale pointer.
                if (I18nLanguageSwitcher::SuperTranslators().Contains(group)) group->ReTranslate();
            }
        } catch (const std::exception& e) {
            // The outcome is still Applied, because the overrides were already replaced.
            log::Error("Reloading the language after the i18n hot update failed: {}", e.what());
        }
    }
    return HotUpdateOutcome::Applied;
}

}  // namespace zv::i18n
