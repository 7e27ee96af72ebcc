/*
 * Replaces keys in interface texts, such as "{start}", with the current language's words.
 * AutoTranslateText settles one text, AutoTranslateUikit applies it to a scope's texts and
 * dropdowns, and UikitAutoTranslation runs that at start and whenever the engine calls back. The
 * first pass stores each key in the records, because the translation overwrites the braces and
 * later passes can find the key only there.
 */
#include "i18n/auto_translation.h"

#include <stdexcept>

#include "base/log.h"
#include "i18n/scene_text_ports.h"
#include "i18n/xlang.h"

namespace zv::i18n {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::string> AutoTranslateText(std::string_view text, std::vector<TranslationInfo>& records,
                                             bool singleInfo, std::size_t index, bool forceAddInfos) {
    const std::string_view t = Trim(text);
    std::string key;
    bool ignore = false;
    if (t.size() >= 2 && t.front() == '{' && t.back() == '}') {
        // "{ ok }" gives " ok ", trimmed before the lookup; "{}" gives an empty key, and the text
        // stays as it is.
        key = std::string(t.substr(1, t.rfind('}') - 1));
        records.push_back({key, false});
    } else if (forceAddInfos) {
        // Plain option text is recorded as ignored, so it is returned without a lookup.
        key = std::string(t);
        ignore = true;
        records.push_back({key, true});
    } else if (singleInfo) {
        // Without a record the key stays empty and the caller leaves the text alone.
        if (!records.empty()) {
            key = records.front().key;
            ignore = records.front().ignore;
        }
    } else {
        if (index >= records.size()) throw std::out_of_range("The dropdown option has no key record");
        key = records[index].key;
        ignore = records[index].ignore;
    }
    std::string k(Trim(key));
    if (!ignore && k.empty()) return std::nullopt;
    if (!ignore) k = XLang::Lang.Item(k);
    if (!k.empty()) return k;
    log::Warning("UIKIT Translation: Empty string from key: '{}'", t);
    return std::string();
}

void AutoTranslateUikit(AutoTranslationScope& scope, bool recursive, bool includeInactive) {
    for (AutoText* text : scope.Texts(recursive, includeInactive)) {
        // Dropdown options and captions are handled by the second loop.
        if (text->InsideDropdown()) continue;
        if (auto translated = AutoTranslateText(text->GetText(), text->KeyRecords(), true)) {
            text->SetText(std::move(*translated));
        }
    }
    for (AutoDropdown* dropdown : scope.Dropdowns(recursive, includeInactive)) {
        // Decided before the loop, since the first option already adds a record and the rest would
        // no longer be forced.
        const bool force = dropdown->KeyRecords().empty();
        for (std::size_t i = 0; i < dropdown->OptionCount(); ++i) {
            // An option that gives nothing keeps its text; the record it has still counts for its position.
            if (auto translated = AutoTranslateText(dropdown->OptionText(i), dropdown->KeyRecords(), false, i, force)) {
                dropdown->SetOptionText(i, std::move(*translated));
            }
        }
        if (dropdown->Value() < dropdown->OptionCount()) dropdown->SetCaption(dropdown->OptionText(dropdown->Value()));
    }
}

UikitAutoTranslation::UikitAutoTranslation(AutoTranslationScope& scope, bool recursive, bool includeInactive)
    : scope_(scope), recursive_(recursive), includeInactive_(includeInactive) {}

void UikitAutoTranslation::Start() {
    if (TranslationEngine* engine = TranslationEngine::Instance()) {
        registration_ = engine->AddAutoRoot([this] { Reload(); });
    }
    Reload();
}

void UikitAutoTranslation::Reload() {
    AutoTranslateUikit(scope_, recursive_, includeInactive_);
}

}  // namespace zv::i18n
