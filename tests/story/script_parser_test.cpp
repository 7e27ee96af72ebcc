/*
 * Feeds short story scripts to ParseScript and checks the clips and the error that come back. The
 * helpers As, Kind and Kinds read the clip variant by type, so a test can check the order of kinds
 * first and the fields of single clips after. The tests go from paragraphs and arguments through
 * the commands to number formats, broken bytes, random text and a whole example story. One rule
 * runs through them: a script that reads ends in an end clip, and a script that fails has an error
 * and no end clip.
 */
#include "story/player/script_parser.h"
#include "story/player/script_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zv::story {
namespace {

// Returns clip i as kind C. A wrong kind records a failure and yields a default clip, so the
// caller's field checks still run. An index past the end is recorded too, but at() then throws and
// ends the test. The reference points into the script, so use it within the same expression when
// the script is a temporary.
template <class C>
const C& As(const ParsedScript& script, std::size_t i) {
    EXPECT_LT(i, script.clips.size());
    const C* clip = std::get_if<C>(&script.clips.at(i));
    EXPECT_NE(clip, nullptr) << "clip " << i << " has kind " << script.clips.at(i).index();
    // Static, because the returned reference must outlive the call.
    static const C kEmpty{};
    return clip ? *clip : kEmpty;
}

std::vector<std::size_t> Kinds(const ParsedScript& script) {
    std::vector<std::size_t> kinds;
    for (const Clip& clip : script.clips) kinds.push_back(clip.index());
    return kinds;
}

// Finds the variant index from a default-built clip, so expected lists name types and survive a
// reordering of the variant.
template <class C>
constexpr std::size_t Kind() {
    return Clip(C{}).index();
}

TEST(ScriptParser, ParagraphKeepsInnerLineFeedAndEndsAtBlankLine) {
    // The carriage returns vanish: the single line break stays in the text as a line feed, and the
    // doubled one closes the paragraph so that Wait is read as a command.
    const ParsedScript script = ParseScript("AddText first line\r\nsecond line\r\n\r\nWait 1");
    ASSERT_FALSE(script.error);
    ASSERT_EQ(script.clips.size(), 3u);
    EXPECT_EQ(As<AddTextClip>(script, 0).text, "first line\nsecond line");
    // A plain AddText carries the neutral speed factor.
    EXPECT_EQ(As<AddTextClip>(script, 0).speedMul, 1.0f);
    EXPECT_EQ(As<WaitClip>(script, 1).waitDurationInSecond, 1.0f);
    EXPECT_EQ(script.clips.back().index(), Kind<EndClip>());
}

TEST(ScriptParser, ParagraphAtTheEndOfTheText) {
    // The final line feed is not part of the text, so both spellings give the same paragraph.
    EXPECT_EQ(As<AddTextClip>(ParseScript("AddText to the end\n"), 0).text, "to the end");
    EXPECT_EQ(As<AddTextClip>(ParseScript("AddText to the end"), 0).text, "to the end");
    // A line of spaces is not blank, so it does not end the paragraph.
    EXPECT_EQ(As<AddTextClip>(ParseScript("AddText a\n  \nb\n\nWait 1"), 0).text, "a\n  \nb");
}

TEST(ScriptParser, ArgumentsMayStandOnTheNextLine) {
    // White space before an argument is skipped across line feeds, even across the blank line
    // before 2.5. The name keeps its inner space because Character takes the rest of the line.
    const ParsedScript script = ParseScript("Character\n  Mira Vale\nWait\n\n2.5");
    ASSERT_FALSE(script.error);
    EXPECT_EQ(As<ChangeCharacterClip>(script, 0).text, std::optional<std::string>("Mira Vale"));
    EXPECT_EQ(As<WaitClip>(script, 1).waitDurationInSecond, 2.5f);
}

TEST(ScriptParser, FreeWordsAreSkippedButACommandWordAmongThemRuns) {
    // Commands match as whole words with exact case: "wait" and "ClearTexts" are free words, while
    // "Wait" and "ClearText" run.
    const ParsedScript script = ParseScript("hello there Wait 3 wait ClearTexts ClearText");
    ASSERT_FALSE(script.error);
    EXPECT_EQ(Kinds(script), (std::vector{Kind<WaitClip>(), Kind<ClearTextClip>(), Kind<EndClip>()}));
    EXPECT_EQ(As<WaitClip>(script, 0).waitDurationInSecond, 3.0f);
}

TEST(ScriptParser, EveryCommandMakesItsClips) {
    const ParsedScript script = ParseScript(
        "ChangeBackground bg/a\nTransiteBackground 2 bg/b\nBGDim 0.5\nBGIn 0.25\nStartBGShake 3\n"
        "BGShakePulse 1 2\nEndBGShake 1 2\nDialogShakePulse 0.5 4\nPause 2\nSpeedAddText 2 fast\n\n"
        "NewText fresh\n\nSpeedNewText 0.5 slow\n\nNoCharacter\nOverlayOn 2\nOverlayOff\nPlaySE ding 0.5\n"
        "PlayBGM tune 0.7\nSetBGMVolume 0.3\nEaseOutBGM 4\nSelectText1 Only this\nSelectText2 Yes | No |Maybe\n");
    // The streamed message is evaluated only when the assertion fails, which is when error holds a
    // value, so the dereference is sound.
    ASSERT_FALSE(script.error) << *script.error;
    // One command may give several clips, and the indexes below count clips, not commands.
    // TransiteBackground becomes dim, change and fade in at 1 to 3, and each of NewText and
    // SpeedNewText becomes a clear followed by a text.
    EXPECT_EQ(Kinds(script),
              (std::vector{Kind<ChangeBackgroundClip>(), Kind<BGDimClip>(), Kind<ChangeBackgroundClip>(),
                           Kind<BGInClip>(), Kind<BGDimClip>(), Kind<BGInClip>(), Kind<BGShakeStartClip>(),
                           Kind<BGShakePulseClip>(), Kind<BGShakeEndClip>(), Kind<DialogShakePulseClip>(),
                           Kind<PauseClip>(), Kind<AddTextClip>(), Kind<ClearTextClip>(), Kind<AddTextClip>(),
                           Kind<ClearTextClip>(), Kind<AddTextClip>(), Kind<ChangeCharacterClip>(),
                           Kind<OverlayClip>(), Kind<OverlayClip>(), Kind<PlaySEClip>(), Kind<PlayBGMClip>(),
                           Kind<SetBGMVolumeClip>(), Kind<EaseOutBGMClip>(), Kind<SelectText1>(),
                           Kind<SelectText2>(), Kind<EndClip>()}));
    EXPECT_EQ(As<BGDimClip>(script, 1).duration, 2.0f);
    EXPECT_EQ(As<ChangeBackgroundClip>(script, 2).address, "bg/b");
    // Shake commands take the duration first and the strength second, so "1 2" means strength 2.
    EXPECT_EQ(As<BGShakeEndClip>(script, 8).strength, 2.0f);
    EXPECT_EQ(As<DialogShakePulseClip>(script, 9).strength, 4.0f);
    EXPECT_EQ(As<AddTextClip>(script, 11).speedMul, 2.0f);
    EXPECT_EQ(As<AddTextClip>(script, 15).text, "slow");
    // NoCharacter uses the same clip as Character, with no name in it.
    EXPECT_FALSE(As<ChangeCharacterClip>(script, 16).text);
    EXPECT_EQ(As<OverlayClip>(script, 17).idx, 2);
    EXPECT_TRUE(As<OverlayClip>(script, 17).on);
    // Off always addresses overlay 0.
    EXPECT_EQ(As<OverlayClip>(script, 18).idx, 0);
    EXPECT_FALSE(As<OverlayClip>(script, 18).on);
    EXPECT_EQ(As<PlaySEClip>(script, 19).SEKey, "ding");
    EXPECT_EQ(As<PlayBGMClip>(script, 20).volume, 0.7f);
    EXPECT_EQ(As<SelectText1>(script, 23).t1, "Only this");
    // The options are split at the bar and keep their spaces. What follows a second bar, here
    // "Maybe", does not reach t2.
    EXPECT_EQ(As<SelectText2>(script, 24).t1, "Yes ");
    EXPECT_EQ(As<SelectText2>(script, 24).t2, " No ");
}

TEST(ScriptParser, DefaultTextAddsAnAutoPauseByUtf16Length) {
    const ParsedScript ascii = ParseScript("DefaultText 0123456789");
    // The pause is 0.08 s per unit plus 0.4 s: ten characters give 0.8 + 0.4 = 1.2.
    EXPECT_FLOAT_EQ(As<PauseClip>(ascii, 2).pauseLength, 1.2f);
    // One character outside the basic plane counts two units.
    const ParsedScript wide = ParseScript("DefaultText a\xF0\x9F\x8C\x8A");
    // The letter counts one and the wave emoji two, so three units give 0.64 s. Counting its four
    // UTF-8 bytes would give 0.8 s.
    EXPECT_FLOAT_EQ(As<PauseClip>(wide, 2).pauseLength, 0.08f * 3 + 0.4f);
}

TEST(ScriptParser, TachieModes) {
    ParseOptions options;
    options.logSpeakerName = "LOG";
    // The mode word is read in any case, while the position is checked as written. ON and OnRadio
    // clear the stage first, and ADD does not.
    const ParsedScript script = ParseScript(
        "Tachie on mira calm L\nTachie OnRadio mira calm r\nTachie add oren smile Mid\n"
        "Tachie ON LOG 默认 L\nTachie ADD LOG a R\nTachie off Wait 1",
        options);
    ASSERT_FALSE(script.error) << *script.error;
    const auto& on = As<TachieOnClip>(script, 0);
    EXPECT_TRUE(on.clear);
    EXPECT_FALSE(on.radio);
    EXPECT_EQ(on.pos, "L");
    EXPECT_TRUE(As<TachieOnClip>(script, 1).radio);
    EXPECT_FALSE(As<TachieOnClip>(script, 2).clear);
    // ON with the log speaker gives a clip of its own kind, whose emote word has been translated
    // into a layer string.
    const auto& log = As<LogTachieOnClip>(script, 3);
    EXPECT_EQ(log.emote, "1-0w&1-2w");
    EXPECT_TRUE(log.clear);
    EXPECT_FALSE(log.radio);
    // ADD with the same speaker stays an ordinary portrait.
    EXPECT_EQ(As<TachieOnClip>(script, 4).character, "LOG");
    // Any other mode word removes portraits and reads nothing more.
    EXPECT_EQ(script.clips[5].index(), Kind<TachieOffClip>());
    EXPECT_EQ(script.clips[6].index(), Kind<WaitClip>());
    // Without options the story character table's log speaker is meant.
    EXPECT_EQ(As<LogTachieOnClip>(ParseScript("Tachie ONRADIO 络 默认 L"), 0).emote, "1-0w&1-2w");
}

TEST(ScriptParser, NumbersReadInEveryStyle) {
    // Commas after a digit are dropped wherever they stand, so "1,5" is 15, but a leading comma is
    // refused. A minus may lead, trail or be written as parentheses, though not twice. A value too
    // large for a float is refused, while one too small becomes 0. Digits outside ASCII are
    // refused.
    const struct {
        const char32_t* token;
        std::optional<float> value;
    } cases[] = {
        {U"1.5", 1.5f}, {U"1,5", 15.0f}, {U"-2", -2.0f}, {U"2-", -2.0f}, {U"(3)", -3.0f}, {U"+.5", 0.5f},
        {U"1e2", 100.0f}, {U"1E-1", 0.1f}, {U"¤4", 4.0f}, {U"5.", 5.0f}, {U"1,000.25", 1000.25f},
        {U"abc", std::nullopt}, {U"", std::nullopt}, {U".", std::nullopt}, {U"1e", std::nullopt},
        {U"--1", std::nullopt}, {U"(-1)", std::nullopt}, {U",5", std::nullopt}, {U"1.2.3", std::nullopt},
        {U"NaN", std::nullopt}, {U"Infinity", std::nullopt}, {U"1e99", std::nullopt}, {U"1e-99", 0.0f},
        {U"٣", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadScriptNumber(c.token), c.value) << EncodeUtf8(c.token);
    }
    EXPECT_EQ(ReadScriptInteger(U"-7"), -7);
    EXPECT_EQ(ReadScriptInteger(U"+7"), 7);
    // Integers take no decimal point, even when the fraction is zero.
    EXPECT_EQ(ReadScriptInteger(U"1.0"), std::nullopt);
    // Too large for 32 bits, and refused rather than wrapped.
    EXPECT_EQ(ReadScriptInteger(U"99999999999"), std::nullopt);
    EXPECT_EQ(ReadScriptInteger(U"-"), std::nullopt);
}

TEST(ScriptParser, UnicodeWhiteSpaceSeparatesTokens) {
    // The separators are U+3000, U+00A0, U+2028, U+0085 and a tab. The literal is split before a
    // digit because a hex escape would otherwise swallow it: "\x80" followed directly by 2 would
    // read as one escape.
    const ParsedScript script = ParseScript("Wait\xE3\x80\x80" "2\xC2\xA0Wait\xE2\x80\xA8" "3\xC2\x85Pause\t1");
    ASSERT_FALSE(script.error);
    EXPECT_EQ(As<WaitClip>(script, 0).waitDurationInSecond, 2.0f);
    EXPECT_EQ(As<WaitClip>(script, 1).waitDurationInSecond, 3.0f);
    EXPECT_EQ(As<PauseClip>(script, 2).pauseLength, 1.0f);
}

// Hostile and broken inputs: each ends in clips with an end clip, or in an error with no end clip and the
// clips before the fault kept.
TEST(ScriptParser, NastyInputsEndInClipsOrAClearError) {
    // clipsBeforeEnd leaves out the end clip. Malformed UTF-8 refuses the whole text before a
    // command is read, so "Wait 1 \xC3" keeps no clip, while "Wait 1 Wait" fails at its second
    // command and keeps the first. The short byte cases are an encoded surrogate, an overlong zero
    // and a code point above U+10FFFF. Background makes no clip, hence the zero for the doubled
    // one.
    const struct {
        std::string text;
        bool fails;
        std::size_t clipsBeforeEnd;
    } cases[] = {
        {"", false, 0},
        {" \n\t\r\n \xE3\x80\x80", false, 0},
        {std::string("Wait 1\0Wait 2", 13), true, 0},  // a zero byte is no white space
        {"Wait", true, 0},
        {"Wait 1 Wait", true, 1},
        {"Wait x", true, 0},
        {"Wait NaN", true, 0},
        {"Wait 1e40", true, 0},
        {"OverlayOn", true, 0},
        {"OverlayOn 1.5", true, 0},
        {"OverlayOn 99999999999", true, 0},
        {"Tachie", true, 0},
        {"Tachie ON mira", true, 0},
        {"Tachie ON", true, 0},
        {"PlaySE", true, 0},
        {"PlaySE ding", true, 0},
        {"ChangeBackground", true, 0},
        {"Background a Background b", true, 0},
        {"Wait 1 SelectText2 no bar here\nWait 2", true, 1},
        {"SelectText2 |", false, 1},
        {"SelectText1", false, 1},
        {"Character", false, 1},
        {"AddText", false, 1},
        {"AddText\n\n\n", false, 1},
        {"\xFF\xFE W\0a\0i\0t\0", true, 0},
        {"Wait 1 \xC3", true, 0},
        {"\xED\xA0\x80", true, 0},
        {"\xC0\x80", true, 0},
        {"\xF4\x90\x80\x80", true, 0},
        {std::string(100000, 'W'), false, 0},
        {std::string(5000, '\n') + "NewText x", false, 2},
    };
    for (const auto& c : cases) {
        const ParsedScript script = ParseScript(c.text);
        // Cut short for the messages, since one case is 100000 characters long.
        const std::string shown = c.text.substr(0, 40);
        if (c.fails) {
            ASSERT_TRUE(script.error) << shown;
            EXPECT_FALSE(script.error->empty());
            EXPECT_EQ(script.clips.size(), c.clipsBeforeEnd) << shown;
            for (const Clip& clip : script.clips) EXPECT_NE(clip.index(), Kind<EndClip>());
        } else {
            ASSERT_FALSE(script.error) << shown << ": " << *script.error;
            // The extra one is the end clip. This must be an ASSERT, as back() needs a clip to
            // look at.
            ASSERT_EQ(script.clips.size(), c.clipsBeforeEnd + 1) << shown;
            EXPECT_EQ(script.clips.back().index(), Kind<EndClip>());
        }
    }
}

TEST(ScriptParser, AnErrorNamesTheLineAndTheCommand) {
    const ParsedScript script = ParseScript("Wait 1\n\nBGDim soon");
    ASSERT_TRUE(script.error);
    EXPECT_NE(script.error->find("Line 3"), std::string::npos) << *script.error;
    EXPECT_NE(script.error->find("BGDim"), std::string::npos) << *script.error;
    EXPECT_EQ(ParseScript("Background a\nBackground b").error->find("Only 1 initial background") != std::string::npos,
              true);
}

TEST(ScriptParser, RandomBytesNeverEscape) {
    // A fixed generator, so a failure repeats.
    std::uint32_t state = 12345;
    // Unsigned arithmetic wraps around by definition, so the sequence is the same on every
    // platform.
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    // Mixes command words, separators, parts of numbers and lone bytes that break UTF-8, so that
    // rounds reach the argument readers as well as the decoder.
    const std::string alphabet[] = {"Wait ", "AddText ", "Tachie ", "ON ", "SelectText2 ", "|", "\n", "\n\n",
                                    " ", "1", ".", ",", "-", "(", ")", "e", "\xE3\x80\x80", "\xFF", "\xC3",
                                    "OverlayOn ", "Background ", "x", "默认 "};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // From 0 to 23 pieces, so the empty script turns up too.
        const int pieces = static_cast<int>(next() % 24);
        for (int i = 0; i < pieces; ++i) text += alphabet[next() % std::size(alphabet)];
        const ParsedScript script = ParseScript(text);
        const bool ended = !script.clips.empty() && script.clips.back().index() == Kind<EndClip>();
        // Exactly one of the two must hold: an end clip or an error.
        EXPECT_NE(ended, script.error.has_value()) << text;
    }
}

TEST(ScriptParser, TheExampleStoryReads) {
    const char* root = std::getenv("ZV_TEST_DATA");
    // Stops here if the variable is unset, because building a string from a null pointer is
    // undefined.
    ASSERT_NE(root, nullptr);
    std::ifstream file(std::string(root) + "/story/harbour.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const ParsedScript script = ParseScript(text.str());
    ASSERT_FALSE(script.error) << *script.error;
    // The opening background is kept beside the clips, not among them.
    EXPECT_EQ(script.initialBackground, std::optional<std::string>("story/bg/harbour_dusk"));
    // The index is tied to the contents of the story, so clips added before this paragraph there
    // move it.
    EXPECT_EQ(As<AddTextClip>(script, 4).text,
              "The lamps along the pier came on one by one,\nas if the sea had asked them to.");
    EXPECT_EQ(script.clips.back().index(), Kind<EndClip>());
}

}  // namespace
}  // namespace zv::story
