/*
 * Builds the translation objects in dependency order: web and file access, then the engine that
 * reads through them, then the switcher that drives the engine. The constructor already tries to
 * load words, so Start only moves the engine to the start language of the settings. Hot-update
 * replies are handled with the same `hot_` object that the translator's context points to.
 */
#include "i18n/localisation.h"

#include <chrono>
#include <thread>

#include "engine/platform/settings.h"

namespace zv::i18n {
namespace {

// A web source blocks start-up while it is polled, as the reader's limits say; nothing else here sleeps.
void SleepBetweenPolls(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

Localisation::Localisation(const TextResources& resources, Preferences& preferences, const Settings& settings,
                           net::HttpClient* http, std::string_view deviceLocale)
    : web_(http ? std::optional<HttpWebGetter>(std::in_place, *http) : std::nullopt),
      files_(resources, web_ ? &*web_ : nullptr, SleepBetweenPolls),
      preferences_(preferences),
      startLanguage_(StartLanguageFromSettings(settings.Values())) {
    // The context keeps the addresses of `files_` and `hot_`, so both must stay declared before
    // `engine_` to outlive it.
    engine_ = std::make_unique<TranslationEngine>(TranslatorContext{&files_, &hot_, SystemLanguageToIso(deviceLocale)},
                                                  EngineSetup{.format = ELangFormat::Csv, .csv = CsvSource{}});
    switcher_ = std::make_unique<I18nLanguageSwitcher>(*engine_, preferences_);
}

void Localisation::Start() {
    switcher_->Start(startLanguage_);
}

HotUpdateOutcome Localisation::OnHotUpdateReply(std::string_view replyText) {
    return HandleHotUpdateReply(replyText, hot_, engine_.get());
}

}  // namespace zv::i18n
