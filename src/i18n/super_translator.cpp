/*
 * Keeps the wording with its braced keys apart from what is on screen, so that each language
 * change expands the keys afresh. Enable records the wording and registers the group, ReTranslate
 * writes the expanded texts, and Disable restores the wording.
 */
#include "i18n/super_translator.h"

#include <stdexcept>
#include <unordered_set>

#include "i18n/scene_text_ports.h"
#include "i18n/xlang.h"

namespace zv::i18n {

// The search resumes behind the inserted text. With a giving "{b}" and b giving "x", "{a}-{b}"
// becomes "{b}-{b}", goes on at position 3 and ends as "{b}-x".
std::string ExpandBracedKeys(std::string_view written, const std::function<std::string(std::string_view)>& lookup) {
    std::string s(written);
    std::size_t p = 0;
    while (p < s.size()) {
        const std::size_t open = s.find('{', p);
        if (open == std::string::npos || open + 1 >= s.size()) break;
        const std::size_t close = s.find('}', open + 1);
        if (close == std::string::npos) break;
        const std::string text = lookup(std::string_view(s).substr(open + 1, close - open - 1));
        s.replace(open, close - open + 1, text);
        p = open + text.size();
    }
    return s;
}

SuperTranslator::SuperTranslator(std::vector<ScreenText*> texts, std::function<std::vector<ScreenText*>()> gather)
    : texts_(std::move(texts)), gather_(std::move(gather)) {}

SuperTranslator::~SuperTranslator() {
    if (enabled_) I18nLanguageSwitcher::SuperTranslators().Remove(this);
}

// Call Disable before enabling again: the text on screen is taken as the written wording, and
// after a translation it no longer holds the keys. Everything is collected in locals first, so a
// duplicate throws before any member changes.
void SuperTranslator::Enable() {
    std::vector<ScreenText*> texts = gather_ ? gather_() : texts_;
    std::unordered_set<ScreenText*> seen;
    std::vector<std::pair<ScreenText*, std::string>> dict;
    for (ScreenText* text : texts) {
        if (!seen.insert(text).second) throw std::invalid_argument("A text is listed twice in one text group");
        dict.emplace_back(text, text->GetText());
    }
    texts_ = std::move(texts);
    textDict_ = std::move(dict);
    I18nLanguageSwitcher::SuperTranslators().Add(this);
    enabled_ = true;
    ReTranslate();
}

void SuperTranslator::Disable() {
    for (auto& [text, written] : textDict_) text->SetText(written);
    I18nLanguageSwitcher::SuperTranslators().Remove(this);
    enabled_ = false;
}

void SuperTranslator::ReTranslate() {
    const auto lookup = [](std::string_view key) { return XLang::Lang.Item(key); };
    for (auto& [text, written] : textDict_) text->SetText(ExpandBracedKeys(written, lookup));
}

}  // namespace zv::i18n
