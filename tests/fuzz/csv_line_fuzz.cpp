// The translation table's line rules: any line splits into cells and any header into language codes.
#include "i18n/csv_io.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    for (const char delimiter : {';', ',', '\t'}) {
        static_cast<void>(zv::i18n::CsvIO::SplitLine(line, delimiter));
        static_cast<void>(zv::i18n::CsvIO::ExtractLanguages(line, delimiter));
        static_cast<void>(zv::i18n::CsvIO::IsComment(line, delimiter));
    }
    return 0;
}
