// A chart's clock: converts between pulses (5040 a beat), seconds of chart time and scroll depth (seconds of
// travel at speed 1) through the chart's beat shifts and speed changes, and answers the tempo and scroll speed at
// a time. The events register themselves as the parser adds them, so the converter is complete for every event
// parsed so far. Lookups are a bisection plus constant work and share nothing between charts; one chart is not
// to be asked while its events are being added or removed.
#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

namespace zv {

class BeatShiftEvent;
class SpeedChangeEvent;

class MusicTimeZ {
public:
    struct Segment {
        const BeatShiftEvent* event;
        double start;  // seconds at which the segment starts
    };
    struct SpeedSegment {
        const SpeedChangeEvent* event;
        float startDepth;
    };

    MusicTimeZ();
    ~MusicTimeZ();
    MusicTimeZ(const MusicTimeZ&) = delete;
    MusicTimeZ& operator=(const MusicTimeZ&) = delete;

    void AddBeatShift(const BeatShiftEvent* event);
    void RemoveBeatShift(const BeatShiftEvent* event);
    void AddSpeedChange(const SpeedChangeEvent* event);
    void RemoveSpeedChange(const SpeedChangeEvent* event);

    // Recompute every segment start and every change's start depth.
    void RebuildBeatshifts();
    void RebuildSpeedChanges();

    // Time of a pulse. A pulse before the first segment extrapolates with its tempo; of several shifts at one
    // pulse the last made governs. Throws GameSystemException when the chart has no beat shift.
    [[nodiscard]] double PulseToTime(int pulses) const;
    // The nearest pulse of a time, halves to even. Throws GameSystemException when no segment starts at or before
    // the time, or the pulse does not fit in 32 bits; TryTimeToPulse gives nothing instead.
    [[nodiscard]] int TimeToPulse(double seconds) const;
    [[nodiscard]] std::optional<int> TryTimeToPulse(double seconds) const;
    // Tempo of the segment that holds a time (the first segment's before it). Throws without beat shifts.
    [[nodiscard]] double BPMOfTime(double seconds) const;
    // Scroll depth of a time; equal to the time when the chart has no speed change.
    [[nodiscard]] float TimeToZ(double seconds) const;
    // Scroll speed at a time: 1 before the first change (where TimeToZ already moves at its start speed).
    [[nodiscard]] float SpeedOfTime(double seconds) const;

    // The segments and changes in map order: by pulse (start time), then by creation.
    [[nodiscard]] const std::vector<Segment>& BeatShifts() const;
    [[nodiscard]] const std::vector<SpeedSegment>& SpeedChanges() const;
    [[nodiscard]] int BeatShiftCount() const { return static_cast<int>(BeatShifts().size()); }
    // The last in map order, or none; cheaper than the lists, which bring every derived value up to date.
    [[nodiscard]] const BeatShiftEvent* LastBeatShift() const;
    [[nodiscard]] const SpeedChangeEvent* LastSpeedChange() const;

private:
    [[nodiscard]] int GoverningByPulse(int pulses) const;
    [[nodiscard]] int GoverningByStart(double seconds) const;
    [[nodiscard]] int GoverningChange(double seconds) const;
    void ApplyRemovals() const;
    void Settle() const;

    // Removals are collected and applied in one pass before the next use, so ending a chart stays linear.
    mutable std::vector<Segment> beatShiftEvents_;
    mutable std::vector<SpeedSegment> speedChangeEvents_;
    mutable std::unordered_set<const BeatShiftEvent*> removedBeatShifts_;
    mutable std::unordered_set<const SpeedChangeEvent*> removedSpeedChanges_;
    mutable bool beatShiftsStale_ = false;
    mutable bool speedChangesStale_ = false;
};

}  // namespace zv
