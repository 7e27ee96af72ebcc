// Texts that the backend sends at start-up, laid over the words of their language: language code to key to text.
// Held for the process by whoever owns the translation engine; replaced whole by each non-empty hot update.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "i18n/dict.h"

namespace zv::i18n {

class HotTexts {
public:
    using Languages = std::vector<std::pair<std::string, Dict>>;

    // The overrides of exactly this code, or null.
    [[nodiscard]] const Dict* ForLanguage(std::string_view code) const;
    [[nodiscard]] std::size_t LanguageCount() const { return languages_.size(); }
    void ReplaceAll(Languages languages) { languages_ = std::move(languages); }

private:
    Languages languages_;
};

enum class HotUpdateOutcome {
    Applied,   // the overrides were replaced and the current language reloaded
    NoUpdate,  // the reply named no language; the held overrides stay
    Refused,   // the reply was not of the expected shape; logged, the held overrides stay
};

class TranslationEngine;

// Handles the reply of the hot-update request: {"data": {code: {key: text}}}. Never throws for a bad reply: a
// server must not be able to stop the game. After an update the current language is reloaded and the scene and the
// registered text groups are translated again; a failure to reload is logged.
HotUpdateOutcome HandleHotUpdateReply(std::string_view replyText, HotTexts& held, TranslationEngine* engine);

}  // namespace zv::i18n
