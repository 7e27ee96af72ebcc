// Whatever bytes reach the parser end in a chart or a GameSystemException, in time that grows with the text.
#include "chart_test_support.h"
#include "content/chart/note_event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace zv {
namespace {

// Parses the text and, when it parses, asks the chart what a play would ask.
void ParseAndUse(const std::string& text) {
    ParsaZorv parser;
    try {
        parser.Execute(text);
    } catch (const GameSystemException&) {
        return;
    }
    const Chart& chart = *parser.chart;
    for (const NoteEvent* note : chart.noteEvents) {
        const double time = note->ToTimeDouble();
        EXPECT_FALSE(std::isnan(time));
        static_cast<void>(chart.PulseToZ(note->pulse));
        static_cast<void>(chart.chartCache.CheckDouble(note->pulse));
    }
    static_cast<void>(chart.musicTimeZ.TryTimeToPulse(1e12));
    static_cast<void>(chart.musicTimeZ.TimeToZ(-1e30));
}

TEST(ChartBadInput, NastyTextsEndInAChartOrAnError) {
    const std::string cases[] = {
        std::string("\0\0\0", 3),
        "\xff\xfe\n\xc2\n\xa4",
        ",,,,,,,,,,,,,,,,,",
        "#\n#\n,#\n#,#",
        "E,#\n,#\n#\n",
        "InitBeat,120,4\nE,0,0,4.5,0," + std::string(100000, '#'),
        "InitBeat," + std::string(100000, '9') + ",4\n",
        "InitBeat,1e308,4\nBeatShift,1e-300,1e308,4\nE,0,0,1,2147483647\nE,0,0,1,-2147483648\n",
        "InitBeat,-120,4\nBeatShift,-5,120,4\nE,0,0,1,99999999\n",
        "InitBeat,1e-5,4\nE,0,0,50,2147483647\nBeatShift,1e30,120,4\n",
        "InitBeatEx,120,-2147483648,1\nE,0,0,1,-2147483648\n",
        "SpeedChangeQ,0,-1e30,3e38,-3e38,3e38\nSpeedChangeQ,0,0,0,3e38,-3e38\nInitBeat,120,4\nE,0,0,1,5\n",
        "SpeedChangeQ,-1e30,1e30,1,1,1\n",
        "InitBeat,120,4\nBeginSnake\nSQ,1e38,-1e38,1e38,2147483647\nSQ,0,0,0,-2147483648\nEndSnake\n",
        "InitBeat,120,4\nActivateBeatShift,-2147483648\n",
        "InitBeat,120,4\nActivateBeatShift,2147483647\n",
        "StartAt,-0\nOffset,(1e308)\n",
        "\xC2\xA4(5)\xC2\xA4",
    };
    for (const std::string& text : cases) ParseAndUse(text);
}

// Random lines built from the format's own pieces reach deep into the commands.
TEST(ChartBadInput, RandomStatementsEndInAChartOrAnError) {
    static constexpr const char* kWords[] = {
        "InitBeat", "InitBeatEx", "BeatShift", "BeatShiftEx", "CreateBeatShift", "ActivateBeatShift", "Offset",
        "StartAt", "SpeedChangeQ", "E", "S", "SQ", "EFAKE", "SCV", "SQTSL_L", "BeginSnake", "EndSnake", "#", "",
        "0", "1", "-1", "2", "4", "120", "0.5", "1e9", "-1e9", "2147483647", "-2147483648", "9.01", "(3)", "3-",
        "1e38", "1e-38", "0.0", "#", "x",
    };
    std::mt19937 random(20261228);
    std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
    std::uniform_int_distribution<int> fields(1, 7), lines(1, 60);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int lineCount = lines(random);
        for (int l = 0; l < lineCount; ++l) {
            const int count = fields(random);
            for (int f = 0; f < count; ++f) {
                if (f > 0) text += ',';
                text += kWords[word(random)];
            }
            text += '\n';
        }
        ParseAndUse(text);
    }
}

TEST(ChartBadInput, RandomBytesEndInAChartOrAnError) {
    std::mt19937 random(12);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 400);
    for (int round = 0; round < 2000; ++round) {
        std::string text(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : text) c = static_cast<char>(byte(random));
        ParseAndUse(text);
    }
}

// Speed is measured by the benchmark; here only that crowded inputs stay near linear and bounded in size.
TEST(ChartBadInput, CrowdedNotesGiveBoundedWarnings) {
    std::string text = "InitBeat,120,4\n";
    for (int i = 0; i < 20000; ++i) text += "E,0,0," + std::to_string(i * 2) + ",0\n";  // far apart, one instant
    for (int i = 0; i < 2000; ++i) text += "S,0,6,4,5\n";                              // all on one place
    const auto parser = testing::Parse(text);
    EXPECT_LE(parser->warnings.size(), 20000 + 2 * 10001);  // PA0091 a note at most, each check capped
}

}  // namespace
}  // namespace zv
