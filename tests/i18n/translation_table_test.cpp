// The shipped translation table, read the way the game reads it: every language holds every fixed key, the
// placeholders that callers fill are there in every language, rich-text tags close, and no shown text is empty.
#include "base/durable_file.h"
#include "base/log.h"
#include "i18n/csv_io.h"
#include "i18n/file_helper.h"
#include "i18n/translator.h"
#include "i18n/xlang.h"
#include "i18n_fixture.h"

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace zv::i18n {
namespace {

using testing::LogRecorder;
using testing::Sources;

constexpr const char* kLanguages[] = {"zh", "tc", "jp", "en"};

std::string ShippedTable() {
    const std::optional<std::string> text = ReadWholeFile(ZV_ASSETS_DIR "/files/translation.csv");
    if (!text) throw std::runtime_error("cannot read assets/files/translation.csv");
    return *text;
}

// Every language's words, each loaded through the CSV reader and the translator.
class TranslationTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto* loaded = new std::map<std::string, Dict>();
        Sources sources;
        sources.resources.Put("translation.csv", ShippedTable());
        Translator translator(sources.Context());
        translator.Configure(ELangFormat::Csv, CsvSource{});
        for (const char* code : kLanguages) {
            translator.LoadDictionaryFromValue(code);
            (*loaded)[code] = *translator.Words();
        }
        words_ = loaded;
    }
    static void TearDownTestSuite() {
        delete words_;
        words_ = nullptr;
    }
    static const Dict& Words(const std::string& code) { return words_->at(code); }

    static inline std::map<std::string, Dict>* words_ = nullptr;
};

// The argument positions a text uses: "{0}", "{1:D2}", "{2,5}"; "{{" is a brace, and the stored line-feed
// marker is no placeholder.
std::set<int> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{(\d+)(,-?\d+)?(:[^}]*)?\})");
    std::set<int> found;
    std::string cleaned = std::regex_replace(text, std::regex(R"(\{\{|\}\})"), "");
    for (std::sregex_iterator it(cleaned.begin(), cleaned.end(), placeholder), end; it != end; ++it) {
        found.insert(std::stoi((*it)[1].str()));
    }
    return found;
}

// The first fault of the text's rich-text tags, or the empty text: every <b>, <i>, <s>, <sup>, <size=...>,
// <color=...> and <link=...> is closed in order, and nothing is closed that was not opened.
std::string TagFault(const std::string& text) {
    static const std::regex tag(R"(<(/?)(b|i|s|sup|size|color|link)(=[^>]*)?>)");
    std::vector<std::string> open;
    for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it) {
        const std::string name = (*it)[2].str();
        if ((*it)[1].str().empty()) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            return "unexpected </" + name + ">";
        } else {
            open.pop_back();
        }
    }
    return open.empty() ? "" : "<" + open.back() + "> is never closed";
}

// Code points, so that a CJK caption counts one per character.
std::size_t Length(const std::string& text) {
    std::size_t count = 0;
    for (const unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

TEST_F(TranslationTableTest, EveryLanguageLoadsEveryRowWithoutWarnings) {
    LogRecorder recorder;
    Sources sources;
    sources.resources.Put("translation.csv", ShippedTable());
    Translator translator(sources.Context());
    translator.Configure(ELangFormat::Csv, CsvSource{});
    ASSERT_EQ(translator.GetCodeAvailableLanguages(),
              (std::vector<std::string>{"zh", "tc", "jp", "en"}));
    for (const char* code : kLanguages) translator.LoadDictionaryFromValue(code);
    // A row too short for a column is skipped with "Out of bounds"; a duplicated key would hide a text.
    EXPECT_FALSE(recorder.Has(log::Level::Warning, "Out of bounds")) << "a row lacks a language";
    for (const char* code : kLanguages) {
        EXPECT_EQ(Words(code).GetCount(), Words("en").GetCount()) << code;
    }
}

// A text that holds the delimiter stands in double quotes; unquoted, the delimiter would cut it and the rest of the
// row would move into the next language's column, or be lost when it is the last.
TEST(TranslationTableRowsTest, EveryRowHoldsAKeyAndOneTextPerLanguage) {
    const std::vector<std::string> lines = SplitNonEmptyLines(ShippedTable());
    ASSERT_FALSE(lines.empty());
    const std::size_t columns = CsvIO::ExtractLanguages(lines.front(), ';').size() + 1;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (CsvIO::IsComment(lines[i], ';')) continue;
        EXPECT_EQ(CsvIO::SplitLine(lines[i], ';').size(), columns) << "line " << i + 1 << ": " << lines[i];
    }
    // The two texts that say their halves with a semicolon read whole.
    Sources sources;
    sources.resources.Put("translation.csv", ShippedTable());
    Translator translator(sources.Context());
    translator.Configure(ELangFormat::Csv, CsvSource{});
    translator.LoadDictionaryFromValue("en");
    EXPECT_EQ(translator.Item("offset2_line2"), "Tap the moment you hear the click; you need not watch.");
    EXPECT_EQ(translator.Item("challenge_track_missing"), "This track cannot be loaded; the course has stopped.");
}

TEST_F(TranslationTableTest, EveryFixedKeyIsInEveryLanguage) {
    for (const char* code : kLanguages) {
        const std::vector<std::string_view> missing = XLang::MissingFixedKeys(Words(code));
        EXPECT_TRUE(missing.empty()) << code << " lacks " << missing.size() << " keys, first "
                                     << (missing.empty() ? "" : std::string(missing.front()));
    }
}

TEST_F(TranslationTableTest, NoShownTextIsEmpty) {
    for (const char* code : kLanguages) {
        for (const auto& [key, text] : Words(code).Entries()) {
            EXPECT_NE(text.find_first_not_of(" \t\n"), std::string::npos) << code << " " << key;
        }
    }
}

TEST_F(TranslationTableTest, PlaceholdersMatchAcrossLanguages) {
    for (const auto& [key, english] : Words("en").Entries()) {
        const std::set<int> expected = Placeholders(english);
        for (const char* code : kLanguages) {
            const std::string* text = Words(code).Find(key);
            ASSERT_NE(text, nullptr) << code << " " << key;
            EXPECT_EQ(Placeholders(*text), expected) << code << " " << key << ": " << *text;
        }
    }
}

// What the callers fill in. A text that drops an argument loses what the player needs to read; one that asks
// for an argument its caller never passes shows the raw "{n}".
TEST_F(TranslationTableTest, CallersFindThePlaceholdersTheyFill) {
    const std::map<std::string, std::set<int>> filled = {
        {"dialog_body_tap_to_start_unlocked", {0}},
        {"dialog_body_confirm_exchange_single_with_data_particles", {0, 1}},
        {"dialog_body_confirm_purchase_deprecated", {0, 1, 2, 3}},
        {"dialog_body_story_track_purchase_data_particles_not_enough", {0, 1, 2, 3}},
        {"dialog_body_confirm_story_track_purchase", {0, 1, 2, 3}},
        {"dialog_body_story_track_purchase", {0, 1, 2}},
        {"dialog_body_fetch_player_info_failed", {0}},
        {"dialog_body_chatacter_unlock", {0}},
        {"skin_unlock_dialog_body", {0}},
        {"dialog_body_migration_problem", {0}},
        {"dialog_body_generic_retryable", {0}},
        {"dialog_body_load_label_failed", {0}},
        {"dialog_body_load_file_size_error", {0, 1}},
        {"dialog_body_server_return_error_file_size", {0}},
        {"dialog_body_download_confirm", {0, 1}},
        {"hot_assetric_check_resource", {0, 1}},
        {"hot_assetric_downloading", {0, 1}},
        {"unlock_with_explore_main_chapter", {0, 1}},
        {"unlock_with_data_particles", {0}},
        {"unlock_with_exploration_level", {0}},
        {"unlock_with_grade", {0, 1, 2}},
        {"unlock_with_data_particle_or", {0}},
        {"unlock_after_read_story", {0}},
        {"days_to_expired", {0}},
        {"intro_text_audio_system_damaged_is_fixing", {0, 1}},
        {"intro_text_there_is_always_hope", {0}},
        // Shown as they stand, or with a value written after them: a brace here would show.
        {"dialog_body_later_save", {}},
        {"dialog_body_maintenance_time", {}},
        {"battle_ban_remaining", {}},
        {"battle_ranklist_last_updatetime", {}},
        {"time_day", {}},
        {"time_hour", {}},
        {"colon_with_blank", {}},
    };
    for (const auto& [key, indices] : filled) {
        for (const char* code : kLanguages) {
            const std::string* text = Words(code).Find(key);
            ASSERT_NE(text, nullptr) << code << " " << key;
            EXPECT_EQ(Placeholders(*text), indices) << code << " " << key << ": " << *text;
        }
    }
}

TEST_F(TranslationTableTest, RichTextTagsAreBalanced) {
    for (const char* code : kLanguages) {
        for (const auto& [key, text] : Words(code).Entries()) {
            EXPECT_EQ(TagFault(text), "") << code << " " << key << ": " << text;
        }
    }
}

TEST(TranslationTableCheckTest, TagAndPlaceholderReadersSeeFaults) {
    EXPECT_EQ(TagFault("<color=#{0}>{1}</color> <b>x</b>"), "");
    EXPECT_NE(TagFault("<b><size=40>x</b></size>"), "");
    EXPECT_NE(TagFault("<color=red>x"), "");
    EXPECT_EQ(Placeholders("{0:D2}{1} {{2}} {2,4}"), (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(Placeholders("a{\\n}b").empty());
}

// Buttons and choice labels: the label shrinks to fit, but not below the smallest size the screens allow, so a
// caption longer than these does not fit its button.
TEST_F(TranslationTableTest, ButtonCaptionsStayShort) {
    constexpr std::size_t kLatinCaption = 24;
    constexpr std::size_t kCjkCaption = 12;
    const std::regex caption(R"((^|_)button(_|$)|^settings_(on|off|low|medium|high|all|never)$|_selection_\d+$)");
    for (const char* code : kLanguages) {
        const std::size_t limit = std::string(code) == "en" ? kLatinCaption : kCjkCaption;
        for (const auto& [key, text] : Words(code).Entries()) {
            if (!std::regex_search(key, caption)) continue;
            EXPECT_LE(Length(text), limit) << code << " " << key << ": " << text;
        }
    }
}

}  // namespace
}  // namespace zv::i18n
