// Everything the game's texts need, made once at start-up and kept for the process: the translation sources, the
// held hot-update texts, the translation engine and the language switcher.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "i18n/engine_ports.h"
#include "i18n/file_helper.h"
#include "i18n/hot_texts.h"
#include "i18n/language_switcher.h"
#include "i18n/translation_engine.h"

namespace zv {
class Preferences;
class Settings;
}  // namespace zv

namespace zv::i18n {

class Localisation {
public:
    // Reads "translation.csv" (delimiter ";") from `resources`; web addresses, when a file reference names one, go
    // through `http` (may be null). `deviceLocale` is the process's locale name ("pt_BR.UTF-8").
    Localisation(const TextResources& resources, Preferences& preferences, const Settings& settings,
                 net::HttpClient* http, std::string_view deviceLocale);
    Localisation(const Localisation&) = delete;
    Localisation& operator=(const Localisation&) = delete;

    // Before the first frame: selects the start language of the settings (every launch, whatever was stored).
    void Start();
    // The reply of the hot-update request, once per process.
    HotUpdateOutcome OnHotUpdateReply(std::string_view replyText);

    [[nodiscard]] TranslationEngine& Engine() { return *engine_; }
    [[nodiscard]] I18nLanguageSwitcher& Switcher() { return *switcher_; }
    [[nodiscard]] const HotTexts& HeldHotTexts() const { return hot_; }

private:
    std::optional<HttpWebGetter> web_;
    FileHelper files_;
    HotTexts hot_;
    EnginePreferenceStore preferences_;
    ELanguage startLanguage_;
    std::unique_ptr<TranslationEngine> engine_;
    std::unique_ptr<I18nLanguageSwitcher> switcher_;
};

}  // namespace zv::i18n
