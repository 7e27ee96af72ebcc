/*
 * Feeds CSV text into a song table and checks the rows it keeps, the cells it drops and the
 * messages it logs. The text comes in directly, or through a loader callback that returns nothing
 * when the resource is missing. Number parsing is also tested alone, since each table cell depends
 * on it. The last test loads the real asset file, so a damaged cell there shows up as a captured
 * warning.
 */
#include "collection/skins/song_data_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <locale>

#include "log_capture.h"

namespace zv {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using zv::testing::LogCapture;

TEST(TableFloat, ReadsDecimalsWithTheFullStopOnly) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Space around a number is accepted, but the rest must be one whole number: "1,5" gives no
    // value rather than 1, and "1e" is not cut back to 1. Empty braces stand for no value.
    const Case cases[] = {
        {"1.5", 1.5f},     {" -2.25 ", -2.25f}, {"+3", 3.0f},  {"1e3", 1000.0f}, {".5", 0.5f}, {"7.", 7.0f},
        {"2.5E-1", 0.25f}, {"\t42\t", 42.0f},   {"1,5", {}},   {"abc", {}},      {"", {}},     {"  ", {}},
        {"1e", {}},        {"+-1", {}},         {"inf", {}},   {"nan", {}},      {"0x10", {}}, {"1.5.2", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTableFloat(c.text), c.value) << '"' << c.text << '"';
}

// A number format with the decimal comma, as many devices have.
struct CommaDecimal : std::numpunct<char> {
    // The locale built from this facet deletes it, as the facet starts with the default reference
    // count of zero.
    char do_decimal_point() const override { return ','; }
};

TEST(TableFloat, IgnoresADecimalCommaDevice) {
    // The program's locale takes the comma; the C one too where such a locale is installed.
    const std::locale savedLocale = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // A null name only asks for the current locale. The returned buffer may be overwritten by the
    // next setlocale call, hence the copy into a string.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // setlocale returns null and changes nothing when a locale is not installed. If both names
    // fail, only the C++ locale has the comma during this test.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    SongDataHandler table;
    table.LoadSongText("address,BPM\ns/burn,1.5\n");
    const std::optional<float> comma = ParseTableFloat("2,5");
    // Locales are process-wide, so both go back before the results are compared and before other
    // tests run.
    std::setlocale(LC_NUMERIC, saved.c_str());
    std::locale::global(savedLocale);
    EXPECT_THAT(table.GetSongData("s/burn").value_or(SongDataHandler::Row()), ElementsAre(Pair("BPM", 1.5f)));
    EXPECT_FALSE(comma);
}

TEST(SongDataHandler, ReadsRowsAndSkipsBadOnes) {
    LogCapture log;
    SongDataHandler table;
    // The three line endings are mixed on purpose: a lone \r must end a row too, or the two s/milk
    // rows would merge into one of seven cells and be lost. In s/burn only the cell 'abc' is
    // dropped; the row keeps its other two values.
    table.LoadSongText(
        "address,BPM,shikaCore,shikaMystery\r\n"
        "s/burn,abc,2,0.5\r\n"
        "\r\n"
        "s/short,1,2\n"
        "s/milk,120,1e1,-3\r"
        "s/milk,128,4,5\n");
    EXPECT_THAT(table.GetSongData("s/burn").value(), ElementsAre(Pair("shikaCore", 2.0f), Pair("shikaMystery", 0.5f)));
    // The later row of a key replaces the earlier one.
    EXPECT_THAT(table.GetSongData("s/milk").value(),
                ElementsAre(Pair("BPM", 128.0f), Pair("shikaCore", 4.0f), Pair("shikaMystery", 5.0f)));
    EXPECT_EQ(table.songData.size(), 2u);  // no row from the blank line, the short row or the final line break
    EXPECT_THAT(log.warnings, ElementsAre("Could not parse value 'abc' for column 'BPM' in row with address 's/burn'.",
                                          "Mismatched number of columns in row.", "Mismatched number of columns in row."));
}

TEST(SongDataHandler, MissingThingsAreLoggedAndLeaveTheTableAsItWas) {
    LogCapture log;
    SongDataHandler table;
    table.LoadSongText("address,BPM\ns/burn,170\n");
    table.LoadSongData("sidevent/none", [](const std::string&) { return std::optional<std::string>(); });
    // Empty content is not a missing resource: it logs nothing and adds no row, while the empty
    // optional above logs an error.
    table.LoadSongData("sidevent/empty", [](const std::string&) { return std::optional<std::string>(""); });
    EXPECT_FALSE(table.GetSongData("s/nowhere"));
    EXPECT_TRUE(table.GetSongData("s/burn"));
    EXPECT_THAT(log.errors, ElementsAre("Resource not found: sidevent/none"));
    EXPECT_THAT(log.warnings, ElementsAre("No data found for address 's/nowhere'."));
}

TEST(SongDataHandler, ReadsTheShippedTable) {
    const char* root = std::getenv("ZV_TEST_DATA");
    ASSERT_TRUE(root);
    LogCapture log;
    SongDataHandler table;
    table.LoadSongData("sidevent/shika_data", [root](const std::string& key) {
        std::ifstream file(std::string(root) + "/../../assets/files/" + key + ".csv", std::ios::binary);
        if (!file) return std::optional<std::string>();
        return std::optional<std::string>(std::string(std::istreambuf_iterator<char>(file), {}));
    });
    EXPECT_TRUE(log.errors.empty());
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
    // With no rows the loop below would pass without checking anything.
    ASSERT_FALSE(table.songData.empty());
    for (const auto& [address, row] : table.songData) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(address.rfind("s/", 0), 0u) << address;
        for (const char* column : {"BPM", "shikaCore", "shikaSoothing", "shikaMystery", "SpecialTrack"}) {
            EXPECT_TRUE(row.contains(column)) << address << " lacks " << column;
        }
    }
}

}  // namespace
}  // namespace zv
