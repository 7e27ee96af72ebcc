// A group of interface texts written with keys in braces ("Lv. {lv_suggestion_short}"): each text is rebuilt from its
// written wording when the group is enabled and after every language change.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "i18n/language_switcher.h"

namespace zv::i18n {

class ScreenText;

// Replaces every "{key}" of `written` by `lookup(key)`; inserted texts are not scanned again, and an opening brace
// without a closing one stays, with everything after it, as written.
[[nodiscard]] std::string ExpandBracedKeys(std::string_view written,
                                           const std::function<std::string(std::string_view)>& lookup);

class SuperTranslator final : public ReTranslatable {
public:
    // With `gatherActiveTexts` set (the group's "isAuto"), `texts` is gathered afresh at every enabling: the active
    // texts on the group's object and below it.
    explicit SuperTranslator(std::vector<ScreenText*> texts,
                             std::function<std::vector<ScreenText*>()> gatherActiveTexts = nullptr);
    ~SuperTranslator() override;

    // Takes each text's written wording, registers with the switcher and translates. Throws std::invalid_argument
    // when a text is listed twice; nothing is then registered or changed.
    void Enable();
    // Puts the written wording back and unregisters.
    void Disable();
    void ReTranslate() override;

private:
    std::vector<ScreenText*> texts_;
    std::function<std::vector<ScreenText*>()> gather_;
    std::vector<std::pair<ScreenText*, std::string>> textDict_;
    bool enabled_ = false;
};

}  // namespace zv::i18n
