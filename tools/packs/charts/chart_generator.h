// Makes a track's charts from its score: every note stands on the pulse of a sound that a player hears within a
// few milliseconds (drums, bass, melody and other voices that speak at once), in patterns laid out for one
// pointer (Detected) or two hands, with density and level rising from Detected to Massive (and Chaotic).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv::packs::music {
struct Score;
}

namespace zv::packs::charts {

// How soon one voice is heard after its notes begin, as measured in the decoded music.
struct VoiceDelay {
    std::string voice;
    double seconds = 0;       // median delay from the note's time to its sound reaching half height
    double withinWindow = 0;  // share of its notes heard within 5 ms, 0..1
    int measured = 0;         // clear starts the measurement saw
};

enum class ChartDifficulty { Detected, Invaded, Massive, Chaotic };

struct GeneratedChart {
    ChartDifficulty difficulty = ChartDifficulty::Detected;
    int level = 1;
    std::string text;  // the chart text, with the voice delays it was made for in its opening comments
    int notes = 0;     // judged notes and snake points
    double notesPerSecond = 0;
};

struct ChartRequest {
    std::string trackId;   // the track's folder name; a few tracks carry special notes
    std::string title;     // for the opening comment
    bool chaotic = false;  // also make a Chaotic chart
};

// The charts of one track, Detected first. The same score, delays and request give the same texts.
[[nodiscard]] std::vector<GeneratedChart> GenerateCharts(const music::Score& score,
                                                         const std::vector<VoiceDelay>& delays,
                                                         const ChartRequest& request);

// "Detected", "Invaded", "Massive", "Chaotic"; the file name is the same in lower case.
[[nodiscard]] std::string_view DifficultyName(ChartDifficulty difficulty);

// The voice delays a chart text was made for, read back from its opening comments ("#,delay,VOICE,MS").
[[nodiscard]] std::vector<VoiceDelay> ReadChartDelays(std::string_view chartText);

// Voices whose sounds arrive soon and sharply enough to be played on.
[[nodiscard]] bool IsPlayableVoice(const VoiceDelay& delay);

}  // namespace zv::packs::charts
