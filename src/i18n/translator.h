// The translator owns the word table of one language: it knows the languages its source offers, loads one of them
// (CSV table or XML word files), lays the hot-updated texts of that language over it, and answers lookups by key.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/dict.h"
#include "i18n/file_reference.h"
#include "i18n/lang_format.h"

namespace zv::i18n {

class FileHelper;
class HotTexts;
struct XmlLangFileInfo;

// The CSV source's configuration: the table's file, its delimiter (only the first character counts) and a list of
// further files that is carried along and read by nobody.
struct CsvSource {
    std::string filename = "translation.csv";
    std::string delimiter = ";";
    std::optional<std::vector<std::string>> additionalFiles;
};

// What a translator reads through: the files, the held hot-update texts (may be null), the device's language code.
struct TranslatorContext {
    FileHelper* files = nullptr;
    const HotTexts* hotTexts = nullptr;
    std::string contextLanguage = "en";
};

class Translator {
public:
    explicit Translator(TranslatorContext context);

    // Configure, then load the device's language.
    void Init(ELangFormat format, std::optional<CsvSource> csv = std::nullopt);
    // Chooses the source and adds its languages to the language table (which it does not empty first).
    // A CSV configuration without a source throws "You must specify: filename, delimiter".
    void Configure(ELangFormat format, std::optional<CsvSource> csv = std::nullopt);

    // Loads a language: the part before the first "-" is used; a code the source lacks falls back once to the
    // table's first code. On failure logs "Error loading <code>", keeps the previous words and rethrows.
    void LoadDictionary(std::string_view code);
    // Loads exactly `name`, without the cut and without the fallback.
    void LoadDictionaryFromValue(std::string_view name);
    // Reads one language into the current word table, then lays its hot-update texts over it (CSV only).
    void ImportDictionary(std::string_view code);
    void LoadFromXML(const XmlLangFileInfo& info, bool clear);

    // The text of a key; the empty text for an empty or missing key. The marker "{\n}" (four characters, as
    // stored) becomes a line feed here, at every lookup.
    [[nodiscard]] std::string Item(std::string_view key) const;
    [[nodiscard]] bool Exists(std::string_view key) const;

    void AddWord(std::string key, std::string_view text);
    // Resolves backslash escapes: \\ \l \n \r \t; any other escaped character vanishes with its backslash.
    [[nodiscard]] static std::string ProcessWord(std::string_view text);

    void AddLanguageReference(std::string code, std::string filename);
    void RemoveLanguageReference(std::string_view code);
    void AddFileReference(FileReference reference) { references_.push_back(std::move(reference)); }
    void ClearFileReferences() { references_.clear(); }

    // Table values (CSV: the codes; XML: word file names), or nothing when the table is empty.
    [[nodiscard]] std::optional<std::vector<std::string>> GetAvailableLanguages() const;
    [[nodiscard]] std::optional<std::vector<std::string>> GetCodeAvailableLanguages() const;
    [[nodiscard]] std::string GetLanguageCodeFromIndex(int i) const;
    // Throws std::out_of_range when `i` is not a position of the table.
    [[nodiscard]] std::string GetLanguageNameFromIndex(int i) const;
    [[nodiscard]] std::string GetLanguageDataFromIndex(int i) const;

    // A new translator of the same source and context, configured and loaded; file references are not copied.
    [[nodiscard]] std::unique_ptr<Translator> Clone() const;

    [[nodiscard]] const std::string& ContextLanguage() const { return context_.contextLanguage; }
    [[nodiscard]] const std::string& SystemLanguage() const { return context_.contextLanguage; }

    // Shared tables: a holder sees later additions, and keeps the old table whole when a load swaps in a new one.
    [[nodiscard]] std::shared_ptr<Dict> Words() const { return words_; }
    void SetWords(std::shared_ptr<Dict> words) { words_ = std::move(words); }
    [[nodiscard]] std::shared_ptr<Dict> Languages() const { return languages_; }
    void SetLanguages(std::shared_ptr<Dict> languages) { languages_ = std::move(languages); }

    std::string langTitle;
    std::string langCulture;
    std::string langName;
    std::string langFile;

    [[nodiscard]] ELangFormat Format() const { return format_; }
    [[nodiscard]] const std::optional<CsvSource>& FormatArgs() const { return formatArgs_; }
    [[nodiscard]] const std::vector<FileReference>& References() const { return references_; }
    [[nodiscard]] FileHelper& Files() const;

private:
    void LoadInto(std::string_view code, bool allowFallback);

    TranslatorContext context_;
    std::shared_ptr<Dict> languages_ = std::make_shared<Dict>();
    std::shared_ptr<Dict> words_ = std::make_shared<Dict>();
    ELangFormat format_ = ELangFormat::Xml;
    std::optional<CsvSource> formatArgs_;
    std::vector<FileReference> references_;
};

// The device's language as a code: "zh", "zh-Hans" and "zh-Hant" for Chinese, ISO 639-1 otherwise, "en" when the
// language is unknown or undetermined. Takes a POSIX locale name such as "pt_BR.UTF-8" or "zh_TW".
[[nodiscard]] std::string SystemLanguageToIso(std::string_view localeName);
// The locale the process runs under (LC_ALL, LC_MESSAGES, then LANG), or the empty text.
[[nodiscard]] std::string DeviceLocaleName();

}  // namespace zv::i18n
