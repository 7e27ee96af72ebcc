/*
 * Writes a laid-out chart as command lines: opening comments, offset and first tempo, then speed
 * changes, then the timed content. The last part merges segments, notes and snakes by pulse, so
 * each layout list must already be sorted. Times of segments and speed changes are written in
 * seconds from the start, while notes and snake points are written in pulses from the latest
 * segment start, held in pulseOffset. The difficulty decides which command names and which kind of
 * segment are used.
 */
#include "packs/charts/chart_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "packs/music/score.h"

namespace zv::packs::charts {
namespace {

std::string_view FlavorSuffix(Flavor flavor) {
    switch (flavor) {
        case Flavor::Plain: return "";
        case Flavor::CV: return "CV";
        case Flavor::Fake: return "FAKE";
        case Flavor::TslT: return "TSL_T";
        case Flavor::TslS: return "TSL_S";
        case Flavor::TslL: return "TSL_L";
    }
    // Reached only by a value outside the enum, which is then written without a suffix.
    return "";
}

// Command names: Detected charts spell plain notes out in full, the rest use the short names.
std::string NoteName(char base, Flavor flavor, bool longNames) {
    // Long names cover plain notes alone: a plain edge note is EdgeNote in Detected and E
    // elsewhere, but a fake one is EFAKE in both.
    if (flavor == Flavor::Plain && longNames) return base == 'E' ? "EdgeNote" : "SpaceNote";
    return std::string(1, base) + std::string(FlavorSuffix(flavor));
}

std::string PointName(Flavor flavor, bool longNames) {
    if (flavor == Flavor::Plain) return longNames ? "SnakeSubQ" : "SQ";
    return "SQ" + std::string(FlavorSuffix(flavor));
}

// Enough digits that the time comes back to the same pulse.
std::string TimeText(double seconds) {
    return fmt::format("{:.9f}", seconds);
}

// Trims a fixed-point number: 120.000 becomes 120, 0.250 becomes 0.25, and -0.0004 rounds to
// -0.000 and ends as 0. Keep decimals at 1 or more, because the decimal point is what stops the
// trimming; without it 120 would shrink to 12.
std::string Number(double value, int decimals = 3) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

}  // namespace

// Needs a bpm above zero and at least one point in each snake, since the merge reads the first
// point to place it.
std::string WriteChartText(const ChartHeader& header, const ChartLayout& layout) {
    const ChartDifficulty difficulty = header.difficulty;
    const bool longNames = difficulty == ChartDifficulty::Detected;
    const std::int64_t pulsesPerBar = header.beatsPerBar * music::kPulsesPerBeat;
    // One tempo holds for the whole chart, so time is proportional to pulse: at 120 bpm, four
    // beats of pulses give 2 seconds.
    const auto seconds = [&](std::int64_t pulse) {
        return static_cast<double>(pulse) * 60.0 / (header.bpm * music::kPulsesPerBeat);
    };

    std::string text;
    const auto line = [&text](const std::string& statement) {
        text += statement;
        text += '\n';
    };
    line(fmt::format("#,{} ({}), made from its score", header.title, DifficultyName(difficulty)));
    line("#,the voices it stands on and the delay in ms from a note to its sound:");
    for (const VoiceDelay& delay : header.delays)
        line(fmt::format("#,delay,{},{}", delay.voice, Number(delay.seconds * 1000.0)));
    // Four decimals match the step the offset was rounded to; the default three would turn 0.0029
    // into 0.003.
    line(fmt::format("Offset,{}", Number(header.offset, 4)));
    line("StartAt,0");

    // Tempo segments: Detected keeps one count; the others restart theirs at every section.
    const std::vector<std::int64_t> segments =
        difficulty == ChartDifficulty::Detected ? std::vector<std::int64_t>{} : layout.segmentStarts;
    // A segment without an entry in segmentHidesBars counts as not hiding, so that list may be
    // shorter than the segments.
    const auto hides = [&](std::size_t i) { return i < layout.segmentHidesBars.size() && layout.segmentHidesBars[i]; };
    // The Ex commands take the bar length in pulses, the plain ones in beats, so the two values
    // must not be swapped.
    if (difficulty == ChartDifficulty::Massive) {
        line(fmt::format("InitBeatEx,{},{},0", Number(header.bpm), pulsesPerBar));
    } else {
        line(fmt::format("InitBeat,{},{}", Number(header.bpm), header.beatsPerBar));
    }
    if (difficulty == ChartDifficulty::Chaotic) {
        // Every segment made ahead; each is switched on where its section begins.
        for (std::size_t i = 0; i < segments.size(); ++i) {
            // The two forms alternate, and only the Ex form carries the hide flag. Creation has to
            // follow segment order, because beginSegment later names a segment by its index.
            if (i % 2 == 0) {
                line(fmt::format("CreateBeatShift,{},{},{}", TimeText(seconds(segments[i])), Number(header.bpm),
                                 header.beatsPerBar));
            } else {
                line(fmt::format("CreateBeatShiftEx,{},{},{},{}", TimeText(seconds(segments[i])), Number(header.bpm),
                                 pulsesPerBar, hides(i) ? 1 : 0));
            }
        }
        line("ActivateBeatShift,-1");
    }
    // A change may not start before the last one ends, as the parser adds start and duration; a start is
    // moved up to that end where the written digits would fall a hair short of it.
    double previousEnd = 0;
    for (const SpeedChange& change : layout.speedChanges) {
        // Rounding to nine decimals can land just below previousEnd, so the loop adds one unit of
        // the last written digit until the text reads back no earlier. Changes should come in time
        // order, as one listed late is moved up behind its predecessor.
        std::string start = TimeText(std::max(change.start, previousEnd));
        while (std::stod(start) < previousEnd) start = TimeText(std::stod(start) + 1e-9);
        const std::string duration = TimeText(change.duration);
        // Summed from the written digits rather than the original doubles, because a reader of the
        // chart has only those digits to add.
        previousEnd = std::stod(start) + std::stod(duration);
        line(fmt::format("SpeedChangeQ,{},{},{},{},{}", start, duration, Number(change.from), Number(change.to),
                         Number(change.curvature)));
    }

    // Stays 0 throughout a Detected chart, whose segment list is empty, so its pulses count from
    // the start of the track.
    std::int64_t pulseOffset = 0;
    std::size_t nextSegment = 0, nextNote = 0, nextSnake = 0;
    const auto beginSegment = [&](std::size_t i) {
        switch (difficulty) {
            case ChartDifficulty::Detected: break;
            case ChartDifficulty::Invaded:
                line(fmt::format("BeatShift,{},{},{}", TimeText(seconds(segments[i])), Number(header.bpm),
                                 header.beatsPerBar));
                break;
            case ChartDifficulty::Massive:
                line(fmt::format("BeatShiftEx,{},{},{},{}", TimeText(seconds(segments[i])), Number(header.bpm),
                                 pulsesPerBar, hides(i) ? 1 : 0));
                break;
            case ChartDifficulty::Chaotic: line(fmt::format("ActivateBeatShift,{}", i)); break;
        }
        // From here on pulses count from this segment: with a start at pulse 3840, a note at 4000
        // is written as 160.
        pulseOffset = segments[i];
    };
    const auto writeNote = [&](const PlacedNote& note) {
        const int kind = note.link ? 1 : 0;
        if (note.space) {
            line(fmt::format("{},{},{},{},{}", NoteName('S', note.flavor, longNames), kind, Number(note.x),
                             Number(note.y), note.pulse - pulseOffset));
        } else {
            line(fmt::format("{},{},{},{},{}", NoteName('E', note.flavor, longNames), kind, note.edge,
                             Number(note.position), note.pulse - pulseOffset));
        }
    };
    // The whole snake is written at its head's turn, so its points all count from the segment
    // current at that moment, even those that lie past the next segment start.
    const auto writeSnake = [&](const PlacedSnake& snake) {
        line("BeginSnake");
        for (const SnakePoint& point : snake.points) {
            line(fmt::format("{},{},{},0,{}", PointName(snake.flavor, longNames), Number(point.x), Number(point.y),
                             point.pulse - pulseOffset));
        }
        line("EndSnake");
    };
    for (;;) {
        // Stands in for the next pulse of a list that has run out, so that list cannot win the
        // minimum; when all three have run out, the loop ends.
        constexpr std::int64_t kNever = INT64_MAX;
        const std::int64_t segmentAt = nextSegment < segments.size() ? segments[nextSegment] : kNever;
        const std::int64_t noteAt = nextNote < layout.notes.size() ? layout.notes[nextNote].pulse : kNever;
        const std::int64_t snakeAt =
            nextSnake < layout.snakes.size() ? layout.snakes[nextSnake].points.front().pulse : kNever;
        const std::int64_t first = std::min({segmentAt, noteAt, snakeAt});
        if (first == kNever) break;
        // On a tie the segment goes first, so a note on a section's first pulse is written as 0 in
        // the new count rather than as a large pulse in the old one. Notes then go before snakes.
        if (segmentAt == first) {
            beginSegment(nextSegment++);
        } else if (noteAt == first) {
            writeNote(layout.notes[nextNote++]);
        } else {
            writeSnake(layout.snakes[nextSnake++]);
        }
    }
    return text;
}

}  // namespace zv::packs::charts
