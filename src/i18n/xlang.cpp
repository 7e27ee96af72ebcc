/*
 * Answers each text look-up from the translator that the engine holds at that moment, so no text
 * is cached here. The fixed keys are generated from text_keys.inc, the same list that gives the
 * header its named accessors, which keeps the two in step. One observer, shared by the whole
 * process, hears of keys the word table lacks.
 */
#include "i18n/xlang.h"

#include <array>
#include <stdexcept>

#include "i18n/dict.h"
#include "i18n/translation_engine.h"
#include "i18n/translator.h"

namespace zv::i18n {
namespace {

constexpr std::string_view kFixedKeys[] = {
#define ZV_TEXT_KEY(name, key) key,
#include "i18n/text_keys.inc"
#undef ZV_TEXT_KEY
};

// Function-local, so the observer exists on first use whatever order other statics are initialised
// in.
std::function<void(std::string_view)>& MissingKeyObserver() {
    static std::function<void(std::string_view)> observer;
    return observer;
}

const Translator& CurrentTranslator() {
    const TranslationEngine* engine = TranslationEngine::Instance();
    if (!engine || !engine->Trans()) throw std::runtime_error("No translation engine to read a text from");
    return *engine->Trans();
}

}  // namespace

const XLang XLang::Lang{};

std::string XLang::Item(std::string_view key) const {
    const Translator& translator = CurrentTranslator();
    // Exists decides, not the text: a key stored with an empty text is not reported.
    if (MissingKeyObserver() && !key.empty() && !translator.Exists(key)) MissingKeyObserver()(key);
    return translator.Item(key);
}

bool XLang::Exists(std::string_view key) const {
    return CurrentTranslator().Exists(key);
}

std::span<const std::string_view> XLang::FixedKeys() {
    return kFixedKeys;
}

std::vector<std::string_view> XLang::MissingFixedKeys(const Dict& words) {
    std::vector<std::string_view> missing;
    for (const std::string_view key : kFixedKeys) {
        if (!words.ContainsKey(key)) missing.push_back(key);
    }
    return missing;
}

void XLang::SetMissingKeyObserver(std::function<void(std::string_view)> observer) {
    MissingKeyObserver() = std::move(observer);
}

}  // namespace zv::i18n
