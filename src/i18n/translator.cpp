/*
 * Holds the words of one language and answers lookups by key, beside a table of the languages the
 * source offers. Init stores the format and lets the matching reader detect the languages, then
 * loads a first dictionary. Each later load builds a new dictionary and keeps the old one until
 * the import has succeeded. Backslash escapes are resolved when a word is added, the line feed
 * marker only when it is looked up. Two free functions at the end turn the device's locale into a
 * language code.
 */
#include "i18n/translator.h"

#include <cstdlib>
#include <stdexcept>

#include "base/log.h"
#include "i18n/csv_io.h"
#include "i18n/file_helper.h"
#include "i18n/hot_texts.h"
#include "i18n/translation_error.h"
#include "i18n/xml_io.h"

namespace zv::i18n {
namespace {

// Stored texts keep these four characters; lookups show them as a line feed.
constexpr std::string_view kLineFeedMarker = "{\\n}";

}  // namespace

Translator::Translator(TranslatorContext context) : context_(std::move(context)) {}

FileHelper& Translator::Files() const {
    if (!context_.files) throw TranslationError("The translator has no file access");
    return *context_.files;
}

// Configure goes first because the load depends on the format and the CSV arguments that it
// stores.
void Translator::Init(ELangFormat format, std::optional<CsvSource> csv) {
    Configure(format, std::move(csv));
    LoadDictionary(ContextLanguage());
}

void Translator::Configure(ELangFormat format, std::optional<CsvSource> csv) {
    formatArgs_ = csv;
    format_ = format;
    switch (format) {
        case ELangFormat::Csv:
            if (!csv) throw TranslationError("You must specify: filename, delimiter");
            if (csv->delimiter.empty()) throw TranslationError("The CSV delimiter is empty");
            // The reader takes a single character, so only the first one of the delimiter counts.
            // File references must have been added by now, as the file is already looked up
            // through them.
            CsvIO::DetectLanguages(*this, GetFile(references_, csv->filename), csv->delimiter[0]);
            return;
        case ELangFormat::Xml:
            if (!references_.empty()) {
                log::Warning("You can use FileReference script only with CSV format. XML works only with local files.");
            }
            XmlIO::DetectLanguages(*this);
            return;
    }
}

// Drops everything from the first hyphen: "en-US" loads "en" and "zh-Hant" loads "zh". A code
// without a hyphen stays whole, since substr accepts npos as a length.
void Translator::LoadDictionary(std::string_view code) {
    const std::string_view cut = code.substr(0, code.find('-'));
    LoadInto(cut, true);
}

// Takes the name whole, hyphens included, and tries the import even when the table does not list
// it; a failure passes out instead of falling back to another language.
void Translator::LoadDictionaryFromValue(std::string_view name) {
    LoadInto(name, false);
}

// Puts an empty dictionary in place before importing, because AddWord writes into `words_`; words
// of the former language therefore cannot linger. If anything throws, the former dictionary
// returns and the exception goes on to the caller. When a table holds "zh" and "en", asking for
// "pt" with fallback allowed imports "zh", the first entry.
void Translator::LoadInto(std::string_view code, bool allowFallback) {
    std::shared_ptr<Dict> previous = words_;
    words_ = std::make_shared<Dict>();
    try {
        if (languages_->ContainsKey(code) || !allowFallback) {
            ImportDictionary(code);
            return;
        }
        if (languages_->GetCount() == 0) throw TranslationError("The source offers no language");
        // Falls back once, to the first code exactly as it stands; the first code is always in the table.
        ImportDictionary(languages_->Entries().front().first);
    } catch (...) {
        log::Error("Error loading {}", code);
        words_ = std::move(previous);
        throw;
    }
}

void Translator::ImportDictionary(std::string_view code) {
    switch (format_) {
        case ELangFormat::Csv: {
            if (!formatArgs_ || formatArgs_->delimiter.empty()) {
                throw TranslationError("You must specify: filename, delimiter");
            }
            CsvIO::ImportFromCSV(*this, GetFile(references_, formatArgs_->filename), formatArgs_->delimiter[0], code);
            // The held texts are added after the file's words and again on each CSV load, so
            // switching languages does not lose them. They are looked up by the code really
            // imported, which after a fallback is the table's first.
            if (context_.hotTexts) {
                if (const Dict* overrides = context_.hotTexts->ForLanguage(code)) {
                    for (const auto& [key, text] : overrides->Entries()) AddWord(key, text);
                }
            }
            return;
        }
        case ELangFormat::Xml: {
            // In the XML format the table's value is the word file, so a code the table lacks has
            // nothing to load and throws.
            const std::string* file = languages_->Find(code);
            if (!file) throw TranslationError("No word file for the language " + std::string(code));
            XmlIO::ImportFromXML(*this, *file);
            return;
        }
    }
    throw TranslationError("Invalid file format.");
}

void Translator::LoadFromXML(const XmlLangFileInfo& info, bool clear) {
    langName = info.File;
    langFile = info.File;
    langTitle = info.Title;
    langCulture = info.Code;
    // Without `clear` the file's words join those already present; a dictionary is still created
    // when there is none.
    if (clear || !words_) words_ = std::make_shared<Dict>();
    for (const auto& [key, text] : info.Words.Entries()) AddWord(key, text);
}

// An empty or unknown key gives an empty text, not an error. In a stored a{\n}b the marker is
// found at 1, "a" and a line feed are appended, and the copy goes on at 5 with "b".
std::string Translator::Item(std::string_view key) const {
    if (key.empty() || !words_) return {};
    const std::string* stored = words_->Find(key);
    if (!stored) return {};
    std::string text;
    text.reserve(stored->size());
    std::size_t at = 0;
    while (true) {
        const std::size_t marker = stored->find(kLineFeedMarker, at);
        if (marker == std::string::npos) break;
        text.append(*stored, at, marker - at);
        text += '\n';
        at = marker + kLineFeedMarker.size();
    }
    text.append(*stored, at);
    return text;
}

bool Translator::Exists(std::string_view key) const {
    return words_ && words_->ContainsKey(key);
}

void Translator::AddWord(std::string key, std::string_view text) {
    if (!words_) words_ = std::make_shared<Dict>();
    words_->Set(std::move(key), ProcessWord(text));
}

// Resolves escapes in one pass, so a doubled backslash yields one backslash that is not read
// again. Written with two backslashes, {\\n} is thus stored as the four-character marker that Item
// looks for, while {\n} with one is stored as a line feed between braces.
std::string Translator::ProcessWord(std::string_view text) {
    if (text.find('\\') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) break;  // a trailing backslash vanishes
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 'l': out += '\n'; break;  // the platform's line break
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: break;  // unknown escapes vanish with their backslash
        }
    }
    return out;
}

void Translator::AddLanguageReference(std::string code, std::string filename) {
    languages_->Set(std::move(code), std::move(filename));
}

void Translator::RemoveLanguageReference(std::string_view code) {
    languages_->Remove(code);
}

// Gives no value, rather than an empty list, when the table is empty; callers must check before
// using the result.
std::optional<std::vector<std::string>> Translator::GetAvailableLanguages() const {
    if (languages_->GetCount() == 0) return std::nullopt;
    return languages_->GetValues();
}

std::optional<std::vector<std::string>> Translator::GetCodeAvailableLanguages() const {
    if (languages_->GetCount() == 0) return std::nullopt;
    return languages_->GetKeys();
}

std::string Translator::GetLanguageCodeFromIndex(int i) const {
    if (i < 0 || std::size_t(i) >= languages_->GetCount()) return {};
    return languages_->Entries()[std::size_t(i)].first;
}

// Throws for a position outside the table, whereas the code and data lookups by index return an
// empty string.
std::string Translator::GetLanguageNameFromIndex(int i) const {
    if (i < 0 || std::size_t(i) >= languages_->GetCount()) {
        throw std::out_of_range("No language at position " + std::to_string(i));
    }
    return languages_->Entries()[std::size_t(i)].second;
}

std::string Translator::GetLanguageDataFromIndex(int i) const {
    if (i < 0 || std::size_t(i) >= languages_->GetCount()) return {};
    const auto& [code, value] = languages_->Entries()[std::size_t(i)];
    // The value comes before the code: an entry with code "en" and value "English" gives
    // "English,en".
    return value + "," + code;
}

// The copy detects the languages and loads its words anew, so words loaded here do not carry over.
// The objects that the context points to are shared and must outlive both translators.
std::unique_ptr<Translator> Translator::Clone() const {
    auto copy = std::make_unique<Translator>(context_);
    copy->Init(format_, formatArgs_);
    return copy;
}

// Cuts the encoding or modifier first, then splits at the first underscore or hyphen:
// "pt_BR.UTF-8" becomes "pt_BR", then "pt" and "BR", and gives "pt". The region matters only for
// Chinese, where "zh_TW" gives "zh-Hant". An empty name falls out at the length check as "en".
std::string SystemLanguageToIso(std::string_view localeName) {
    const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
    const std::string_view language = base.substr(0, base.find_first_of("_-"));
    const std::string_view region = language.size() < base.size() ? base.substr(language.size() + 1) : "";
    std::string code;
    for (const char c : language) {
        if (c < 'A' || (c > 'Z' && c < 'a') || c > 'z') return "en";
        // Setting bit 0x20 lowers an ASCII capital; the check above has let only letters through.
        code += char(c | 0x20);
    }
    if (code.size() != 2) return "en";  // "C", "POSIX", three-letter and undetermined languages
    if (code == "zh") {
        if (region == "TW" || region == "HK" || region == "MO" || region == "Hant") return "zh-Hant";
        if (region == "CN" || region == "SG" || region == "Hans") return "zh-Hans";
        return "zh";
    }
    if (code == "sh") return "hr";  // Serbo-Croatian
    if (code == "hi") return "en";  // the platform list this mapping keeps has no Hindi
    return code;
}

// Asks in the POSIX order of precedence, and a variable set to nothing counts as unset. If none is
// set the result is empty, which SystemLanguageToIso maps to "en".
std::string DeviceLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace zv::i18n
