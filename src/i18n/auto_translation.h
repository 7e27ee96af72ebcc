// Automatic translation of scene texts and dropdowns written as "{key}": the first run turns each into a key record
// on its object plus the translated text; later runs take the key from the record. Roots re-run after every language
// change, active or not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/translation_engine.h"

namespace zv::i18n {

class AutoTranslationScope;
struct TranslationInfo;

// The text for one element or option; nothing when there is no key to translate (the caller leaves the text).
// Throws std::out_of_range when an option has no key record at `index` (the dropdown pass makes them on its first
// run). A key without a text logs "UIKIT Translation: Empty string from key: '...'" and gives the empty text.
[[nodiscard]] std::optional<std::string> AutoTranslateText(std::string_view text, std::vector<TranslationInfo>& records,
                                                           bool singleInfo, std::size_t index = 0,
                                                           bool forceAddInfos = false);

// The text pass and then the dropdown pass over a scope.
void AutoTranslateUikit(AutoTranslationScope& scope, bool recursive, bool includeInactive);

class UikitAutoTranslation {
public:
    explicit UikitAutoTranslation(AutoTranslationScope& scope, bool recursive = true, bool includeInactive = true);

    // Before the first frame: registers with the engine for every later language change, then translates.
    void Start();
    void Reload();

private:
    AutoTranslationScope& scope_;
    bool recursive_;
    bool includeInactive_;
    TranslationEngine::Registration registration_;
};

}  // namespace zv::i18n
