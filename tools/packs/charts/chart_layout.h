// A chart before it is text: the notes, snakes, speed changes and tempo segments that the generator chose, each
// at the pulse of a moment of the score.
#pragma once

#include <cstdint>
#include <vector>

namespace zv::packs::charts {

// The special kinds a note command can carry.
enum class Flavor { Plain, CV, Fake, TslT, TslS, TslL };

struct PlacedNote {
    std::int64_t pulse = 0;
    bool space = false;  // a space note at (x, y); else an edge note on `edge` at `position`
    bool link = false;
    int edge = 0;  // 0 left, 1 right, 2 up, 3 down
    float position = 0;
    float x = 0, y = 0;
    Flavor flavor = Flavor::Plain;
};

struct SnakePoint {
    std::int64_t pulse = 0;
    float x = 0, y = 0;
};

struct PlacedSnake {
    std::vector<SnakePoint> points;  // by pulse, at least two
    Flavor flavor = Flavor::Plain;
};

struct SpeedChange {
    double start = 0, duration = 0;
    float from = 1, to = 1, curvature = 0;
};

struct ChartLayout {
    std::vector<PlacedNote> notes;    // by pulse
    std::vector<PlacedSnake> snakes;  // by head pulse
    std::vector<SpeedChange> speedChanges;
    std::vector<std::int64_t> segmentStarts;  // section starts after the first, where the chart restarts its count
    std::vector<bool> segmentHidesBars;
};

}  // namespace zv::packs::charts
