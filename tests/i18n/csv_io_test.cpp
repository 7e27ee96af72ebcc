/*
 * Exercises the delimiter-separated table import at two levels: CsvIO's line and header splitting
 * called directly, and whole tables loaded through a Translator. In the table tests a file goes
 * into the in-memory resources, Configure names it with its delimiter, and LoadDictionary picks
 * one language column. The last test feeds generated bytes along the same path and accepts either
 * loaded words or a TranslationError.
 */
#include "i18n/csv_io.h"

#include "i18n/translation_error.h"
#include "i18n_fixture.h"

#include <random>

namespace zv::i18n {
namespace {

using testing::LogRecorder;
using testing::Sources;

TEST(CsvSplitLineTest, KeepsTheTableQuirks) {
    struct Case {
        const char* line;
        std::vector<std::string> cells;
    };
    // Blanks before a cell are dropped and blanks after its text are kept. Text between a closing
    // quote and the next delimiter is lost, and a quote that never closes takes the rest of the
    // line, delimiters included.
    const Case cases[] = {
        {"k;;t", {"k", "", "t"}},
        {"k;t;", {"k", "t"}},                         // a final delimiter makes no empty cell
        {"k;t;  ", {"k", "t"}},
        {R"(k;"a;b ""c""";t)", {"k", R"(a;b "c")", "t"}},
        {R"(k;"quoted"lost text;next)", {"k", "quoted", "next"}},
        {R"(k;"quoted"lost text)", {"k", "quoted"}},
        {"  k;  lead and trail  ;x", {"k", "lead and trail  ", "x"}},
        {R"(k;"";t)", {"k", "", "t"}},                // a quoted empty cell before a delimiter counts
        {R"(k;"")", {"k"}},                           // and at the very end it does not
        {R"(k;"never closed;still)", {"k", "never closed;still"}},
        {R"(k;say "hi";t)", {"k", R"(say "hi")", "t"}},  // quotes inside an unquoted cell are plain
        {"   ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvIO::SplitLine(c.line, ';'), c.cells) << c.line;
    EXPECT_EQ(CsvIO::SplitLine("k\t\tt", '\t'), (std::vector<std::string>{"k", "", "t"}));
}

TEST(CsvSplitLineTest, HeaderIsCutIgnoringQuotes) {
    // The quoted "jp;en" is still cut at its semicolon. Quotes and blanks are then stripped from
    // each piece and the empty corner piece is dropped, which leaves four codes.
    EXPECT_EQ(CsvIO::ExtractLanguages(R"(;"zh"; tc ;"jp;en")", ';'), (std::vector<std::string>{"zh", "tc", "jp", "en"}));
    EXPECT_EQ(CsvIO::ExtractLanguages("key;zh", ';'), (std::vector<std::string>{"key", "zh"}));
}

// With the corner cell dropped, en is at position 3 of the language list and its text is in cell
// 4, one to the right because cell 0 holds the key. The row "short;1;2;" splits into three cells,
// so en finds nothing there and logs a warning, while zh still reads "1" from cell 1.
TEST(CsvImportTest, ReadsEachLanguageFromTheCellRightOfItsHeader) {
    Sources sources;
    sources.resources.Put("t.csv",
                          ";zh;tc;jp;en\r\n"
                          "a;1;2;3;4\n\r"
                          "# note;\n"
                          "#kept;h1;h2;h3;h4\n"
                          "short;1;2;\n"
                          "\n"
                          "a;1b;2b;3b;4b\n");
    LogRecorder logs;
    Translator translator(sources.Context());
    translator.Configure(ELangFormat::Csv, CsvSource{"t.csv", ";"});
    translator.LoadDictionary("en");
    EXPECT_EQ(translator.Item("a"), "4b");  // a later row replaces the earlier text
    EXPECT_EQ(translator.Item("#kept"), "h4");
    EXPECT_FALSE(translator.Exists("# note"));
    EXPECT_FALSE(translator.Exists("short"));
    EXPECT_TRUE(logs.Has(log::Level::Warning, "Out of bounds: short short;1;2"));
    EXPECT_EQ(translator.langCulture, "en");
    EXPECT_EQ(translator.langFile, "t.csv");
    translator.LoadDictionary("zh");
    EXPECT_EQ(translator.Item("short"), "1");
}

// The list is now key, zh, en, and the text is still read one cell further right: key, at position
// 0, gives cell 1, "z", and en, at position 2, would need cell 3 of a row that ends at cell 2.
TEST(CsvImportTest, TextInTheCornerCellBecomesALanguageAndShiftsTheColumns) {
    Sources sources;
    sources.resources.Put("t.csv", "key;zh;en\nk;z;e\n");
    Translator translator(sources.Context());
    translator.Configure(ELangFormat::Csv, CsvSource{"t.csv", ";"});
    translator.LoadDictionary("key");
    EXPECT_EQ(translator.Item("k"), "z");
    LogRecorder logs;
    translator.LoadDictionary("en");  // its column would be the fourth cell, which no row has
    EXPECT_FALSE(translator.Exists("k"));
    EXPECT_TRUE(logs.Has(log::Level::Warning, "Out of bounds: k"));
}

TEST(CsvImportTest, EmptyFileOrMissingLanguageFails) {
    Sources sources;
    // Line breaks alone count as an empty file.
    sources.resources.Put("empty.csv", "\n\r\n\n");
    sources.resources.Put("t.csv", ";zh\nk;v\n");
    Translator translator(sources.Context());
    LogRecorder logs;
    EXPECT_THROW(translator.Configure(ELangFormat::Csv, CsvSource{"empty.csv", ";"}), TranslationError);
    EXPECT_TRUE(logs.Has(log::Level::Info, "Error loading the CSV file. Details:"));
    EXPECT_TRUE(logs.Has(log::Level::Error, "Empty language file"));
    EXPECT_THROW(CsvIO::ImportFromCSV(translator, "empty.csv", ';', "zh"), ValidationException);
    try {
        CsvIO::ImportFromCSV(translator, "t.csv", ';', "en");
        FAIL();
    } catch (const ValidationException& e) {
        EXPECT_STREQ(e.what(), "Language not found: en");
    }
}

TEST(CsvImportTest, AnyBytesEndInWordsOrAClearError) {
    // A fixed seed used without a distribution gives the same 2000 inputs on each run, so a
    // failing round can be repeated.
    std::mt19937 random(20261228);
    log::SetEchoToStderr(false);
    const std::string alphabet = ";\"#\\\r\n ab{}";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = int(random() % 200);
        for (int i = 0; i < length; ++i) {
            // About a quarter of the characters can be any byte; the rest come from the characters
            // that steer the parser, so quotes, delimiters and line ends meet often.
            text += random() % 4 == 0 ? char(random() % 256) : alphabet[random() % alphabet.size()];
        }
        Sources sources;
        sources.resources.Put("f.csv", text);
        Translator translator(sources.Context());
        // An exception of another type escapes the catch and fails the test.
        try {
            translator.Configure(ELangFormat::Csv, CsvSource{"f.csv", ";"});
            translator.LoadDictionary("en");
        } catch (const TranslationError&) {
        }
    }
    log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace zv::i18n
