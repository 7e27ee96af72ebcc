// Translation tables: any line splits into cells and any header into language codes, and any text read as a whole
// table gives its languages and loads each of them, or is refused with a translation error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "i18n/csv_io.h"
#include "i18n/file_helper.h"
#include "i18n/translation_error.h"
#include "i18n/translator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view line = text.substr(0, text.find('\n'));
    for (const char delimiter : {';', ',', '\t'}) {
        static_cast<void>(zv::i18n::CsvIO::SplitLine(line, delimiter));
        static_cast<void>(zv::i18n::CsvIO::ExtractLanguages(line, delimiter));
        static_cast<void>(zv::i18n::CsvIO::IsComment(line, delimiter));
    }
    const auto lines = zv::i18n::SplitNonEmptyLines(text);
    const std::string header = lines.empty() ? std::string() : lines.front();
    zv::i18n::MemoryTextResources resources;
    resources.Put("table.csv", std::string(text));
    zv::i18n::FileHelper files(resources);
    for (const char delimiter : {';', ','}) {
        zv::i18n::Translator translator(zv::i18n::TranslatorContext{.files = &files});
        try {
            zv::i18n::CsvIO::DetectLanguages(translator, "table.csv", delimiter);
        } catch (const zv::i18n::TranslationError&) {
            continue;
        }
        for (const std::string& code : zv::i18n::CsvIO::ExtractLanguages(header, delimiter)) {
            try {
                zv::i18n::CsvIO::ImportFromCSV(translator, "table.csv", delimiter, code);
            } catch (const zv::i18n::TranslationError&) {
            }
        }
    }
    return 0;
}
