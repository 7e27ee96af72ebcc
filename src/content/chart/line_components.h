// The chart's line components: bar lines at every bar of every tempo segment (every chart has one), and the
// beat-line grid that marks where notes fall on the sixteenths of each bar (a tool view; no chart text adds it).
// The pulses they stand at are plain rules here; the play's view port draws them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "content/catalogue/rgba.h"
#include "content/chart/chart_view_port.h"
#include "content/chart/p_component.h"

namespace zv {

class Chart;
class MusicTimeZ;

// Bar lines run until this long after the end of the song's audio.
inline constexpr double kBarLinesAfterAudio = 10.0;
// More lines than any song has bars (about 55 hours at 2 s a bar); a chart of absurd tempo or bar length stops
// here instead of asking for millions of views.
inline constexpr std::size_t kMostBarLines = 100000;
inline constexpr std::size_t kMostGridMarks = 16 * kMostBarLines;

class BarsComponent final : public PComponent {
public:
    explicit BarsComponent(Chart* chart) : chart(chart) {}
    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] std::shared_ptr<PComponent> Clone() const override;

    Chart* chart = nullptr;
    ViewSlot arena;
};

class BeatLinesComponent final : public PComponent {
public:
    explicit BeatLinesComponent(Chart* chart) : chart(chart) {}
    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] std::shared_ptr<PComponent> Clone() const override;

    Chart* chart = nullptr;
    ViewSlot arena;
};

// By beat-line type 0 to 4: grey, cyan, white, black, yellow, and the sizes of their signs.
inline constexpr std::array<Rgba, 5> BeatTypeColors = {Rgba{0.5f, 0.5f, 0.5f, 1.0f}, Rgba{0.0f, 1.0f, 1.0f, 1.0f},
                                                       Rgba{1.0f, 1.0f, 1.0f, 1.0f}, Rgba{0.0f, 0.0f, 0.0f, 1.0f},
                                                       Rgba{1.0f, 0.92156863f, 0.015686275f, 1.0f}};
inline constexpr std::array<float, 5> BeatTypeSignSizes = {1.0f, 1.0f, 1.5f, 0.0f, 2.0f};

// The length of a play's field: the audio clip's length plus kBarLinesAfterAudio, or that alone without a clip.
[[nodiscard]] double LineMaxTime(double clipSeconds);

// The pulses of every bar line up to `maxTime`: from each segment's start, every `ppb` pulses, until the next
// segment starts. A segment that hides its bars, or whose bars have no length, gets none; so does a chart without
// beat shifts. At most kMostBarLines, with a warning in the log when cut short.
[[nodiscard]] std::vector<int> BarLinePulses(const MusicTimeZ& time, double maxTime);

// Marks the corner signs of notes that fall near a sixteenth of a bar with the type of that sixteenth (4 on a
// beat of four, 1 on an odd sixteenth, else 2), writing a line to the log for each. A segment whose bars are
// shorter than 16 pulses gets no marks; the grid stops after kMostGridMarks sixteenths.
void MarkBeatLineGrid(Chart& chart, double maxTime);

}  // namespace zv
