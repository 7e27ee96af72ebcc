/*
 * Converts between pulses, seconds and scroll depth by finding the entry that governs a position
 * and extrapolating from that entry's stored start. Two sorted lists hold the tempo segments and
 * the speed changes, each entry with a start value summed over those before it. Adding at the end
 * computes just the new value, while other edits mark the list stale. Removals wait in sets until
 * the next use. Queries that need the derived values go through Settle first, which applies
 * removals and rebuilds what is stale.
 */
#include "content/chart/music_time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/game_exception.h"
#include "content/chart/beat_shift_event.h"
#include "content/chart/speed_change_event.h"

namespace zv {
namespace {

// Index of the last element for which `notAfter` holds, by bisection; -1 when it holds for none. Written out
// rather than taken from the library because start times need not be sorted (a negative tempo runs backwards),
// and then any answer is acceptable but undefined behaviour is not.
template <class List, class NotAfter>
int LastNotAfter(const List& list, NotAfter notAfter) {
    // Entries below `lo` have passed the test and those above `hi` have failed it, so `lo - 1`
    // ends on the last that passed. For starts 0, 2, 5 and a time of 3, the middle entry passes,
    // the last fails, and the result is 1.
    int lo = 0;
    int hi = static_cast<int>(list.size()) - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (notAfter(list[mid])) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return lo - 1;
}

template <class Entry, class Event>
void Insert(std::vector<Entry>& list, const Event* event) {
    // upper_bound places the event after those that compare equal, so ties keep the order in which
    // they were added. The derived value starts at zero and is filled in by the caller or by a
    // rebuild.
    const auto place = std::upper_bound(list.begin(), list.end(), event,
                                        [](const Event* e, const Entry& entry) { return *e < *entry.event; });
    list.insert(place, Entry{event, {}});
}

}  // namespace

MusicTimeZ::MusicTimeZ() = default;
MusicTimeZ::~MusicTimeZ() = default;

void MusicTimeZ::AddBeatShift(const BeatShiftEvent* event) {
    // Must come first: the comparison below would otherwise read an event already removed, and an
    // event removed and then added again would be erased by its own pending removal.
    ApplyRemovals();
    const bool appended = beatShiftEvents_.empty() || !(*event < *beatShiftEvents_.back().event);
    Insert(beatShiftEvents_, event);
    // A first segment has no predecessor to sum from, and a stale list has no start values to
    // build on, so both wait for the rebuild.
    if (!appended || beatShiftsStale_ || beatShiftEvents_.size() == 1) {
        beatShiftsStale_ = true;
        return;
    }
    // Appending, the usual case while parsing, needs only the new segment's start, summed in the order the full
    // rebuild sums so that both give the same bits.
    const Segment& prev = beatShiftEvents_[beatShiftEvents_.size() - 2];
    const BeatShiftEvent& k = *event;
    // The pulses since the previous shift pass at the previous tempo, whereas the impulse is
    // converted at the new one. A shift two beats (10080 pulses) after one at 120 BPM starts 1 s
    // later, and an impulse of 5040 at 60 BPM delays it by another second.
    beatShiftEvents_.back().start =
        prev.start + (static_cast<double>(static_cast<std::int64_t>(k.changePulse) - prev.event->changePulse) /
                          prev.event->bpm / kPulsesPerSecondAtOneBpm +
                      k.impulse / k.bpm / kPulsesPerSecondAtOneBpm);
}

void MusicTimeZ::RemoveBeatShift(const BeatShiftEvent* event) {
    removedBeatShifts_.insert(event);
    beatShiftsStale_ = true;
}

void MusicTimeZ::AddSpeedChange(const SpeedChangeEvent* event) {
    ApplyRemovals();
    const bool appended = speedChangeEvents_.empty() || !(*event < *speedChangeEvents_.back().event);
    Insert(speedChangeEvents_, event);
    if (!appended || speedChangesStale_ || speedChangeEvents_.size() == 1) {
        speedChangesStale_ = true;
        return;
    }
    const SpeedSegment& prev = speedChangeEvents_[speedChangeEvents_.size() - 2];
    const SpeedChangeEvent& p = *prev.event;
    // Depth at the new start is the previous start depth, plus the movement during that change,
    // plus travel at its end speed across the gap. From depth 0, a movement of 3, then 3 s at
    // speed 2, gives 9.
    const float prevEnd = prev.startDepth + p.Movement(p.endTime);
    speedChangeEvents_.back().startDepth = prevEnd + p.endSpeed * static_cast<float>(event->startTime - p.endTime);
}

void MusicTimeZ::RemoveSpeedChange(const SpeedChangeEvent* event) {
    removedSpeedChanges_.insert(event);
    speedChangesStale_ = true;
}

// Compares addresses without reading the events, so a removed event need not exist any more by the
// time this runs. Erasing keeps the order of the rest, but their start values depended on the
// erased entries, hence the stale flags.
void MusicTimeZ::ApplyRemovals() const {
    if (!removedBeatShifts_.empty()) {
        std::erase_if(beatShiftEvents_, [&](const Segment& s) { return removedBeatShifts_.contains(s.event); });
        removedBeatShifts_.clear();
        beatShiftsStale_ = true;
    }
    if (!removedSpeedChanges_.empty()) {
        std::erase_if(speedChangeEvents_,
                      [&](const SpeedSegment& s) { return removedSpeedChanges_.contains(s.event); });
        removedSpeedChanges_.clear();
        speedChangesStale_ = true;
    }
}

void MusicTimeZ::RebuildBeatshifts() {
    ApplyRemovals();
    // A virtual segment before the first: pulse 0 at 120 BPM.
    std::int64_t prevPulse = 0;
    double prevBpm = 120.0;
    double sum = 0.0;
    for (Segment& segment : beatShiftEvents_) {
        const BeatShiftEvent& k = *segment.event;
        // `prevPulse` is 64 bits wide, which keeps the difference between two distant pulses from
        // overflowing. With no impulse, a first shift at pulse 10080 starts at 1 s because of the
        // virtual tempo.
        sum += static_cast<double>(k.changePulse - prevPulse) / prevBpm / kPulsesPerSecondAtOneBpm +
               k.impulse / k.bpm / kPulsesPerSecondAtOneBpm;
        segment.start = sum;
        prevPulse = k.changePulse;
        prevBpm = k.bpm;
    }
    beatShiftsStale_ = false;
}

void MusicTimeZ::RebuildSpeedChanges() {
    ApplyRemovals();
    float sum = 0.0f;
    const SpeedChangeEvent* prev = nullptr;  // the virtual change before the first ends at 0 with speed 0
    for (SpeedSegment& segment : speedChangeEvents_) {
        const SpeedChangeEvent& k = *segment.event;
        // The first change gets depth 0 whatever its start time, so depths are measured from there
        // and times before it can have negative depth.
        if (prev != nullptr) sum += prev->endSpeed * static_cast<float>(k.startTime - prev->endTime);
        segment.startDepth = sum;
        sum += k.Movement(k.endTime);
        prev = &k;
    }
    speedChangesStale_ = false;
}

void MusicTimeZ::Settle() const {
    // Applied before the flags are tested, because it may set them.
    ApplyRemovals();
    auto& self = const_cast<MusicTimeZ&>(*this);
    if (beatShiftsStale_) self.RebuildBeatshifts();
    if (speedChangesStale_) self.RebuildSpeedChanges();
}

const std::vector<MusicTimeZ::Segment>& MusicTimeZ::BeatShifts() const {
    Settle();
    return beatShiftEvents_;
}

const SpeedChangeEvent* MusicTimeZ::LastSpeedChange() const {
    ApplyRemovals();
    // The start values may still be stale here, which does no harm as only the event is returned.
    return speedChangeEvents_.empty() ? nullptr : speedChangeEvents_.back().event;
}

const BeatShiftEvent* MusicTimeZ::LastBeatShift() const {
    ApplyRemovals();
    return beatShiftEvents_.empty() ? nullptr : beatShiftEvents_.back().event;
}

const std::vector<MusicTimeZ::SpeedSegment>& MusicTimeZ::SpeedChanges() const {
    Settle();
    return speedChangeEvents_;
}

int MusicTimeZ::GoverningByPulse(int pulses) const {
    if (BeatShifts().empty()) throw GameSystemException("the tempo map has no beat shift");
    // The call to BeatShifts above has settled the list, so it can be read directly. A pulse
    // before the first segment yields -1, raised to 0 so that the first tempo extends backwards.
    return std::max(0,
                    LastNotAfter(beatShiftEvents_, [&](const Segment& s) { return s.event->changePulse <= pulses; }));
}

int MusicTimeZ::GoverningByStart(double seconds) const {
    if (BeatShifts().empty()) throw GameSystemException("the tempo map has no beat shift");
    // Keeps the -1 for a time before the first start; TryTimeToPulse refuses it, while BPMOfTime
    // falls back to the first segment.
    return LastNotAfter(beatShiftEvents_, [&](const Segment& s) { return s.start <= seconds; });
}

double MusicTimeZ::PulseToTime(int pulses) const {
    const Segment& s = beatShiftEvents_[GoverningByPulse(pulses)];
    return s.event->PulseToTime(static_cast<std::int64_t>(pulses) - s.event->changePulse) + s.start;
}

std::optional<int> MusicTimeZ::TryTimeToPulse(double seconds) const {
    if (BeatShifts().empty()) return std::nullopt;
    const int index = GoverningByStart(seconds);
    if (index < 0) return std::nullopt;
    const Segment& s = beatShiftEvents_[index];
    const double pulses =
        static_cast<double>(s.event->changePulse) + std::nearbyint(s.event->PulsesAt(seconds - s.start));
    // Also refuses not-a-number, for which every comparison is false.
    if (!(pulses >= static_cast<double>(INT32_MIN) && pulses <= static_cast<double>(INT32_MAX))) return std::nullopt;
    return static_cast<int>(pulses);
}

int MusicTimeZ::TimeToPulse(double seconds) const {
    if (const std::optional<int> pulses = TryTimeToPulse(seconds)) return *pulses;
    throw GameSystemException("no beat covers that time, or its pulse does not fit in 32 bits");
}

double MusicTimeZ::BPMOfTime(double seconds) const {
    return beatShiftEvents_[std::max(0, GoverningByStart(seconds))].event->bpm;
}

int MusicTimeZ::GoverningChange(double seconds) const {
    // Does not settle the list itself; both callers go through SpeedChanges first.
    return LastNotAfter(speedChangeEvents_, [&](const SpeedSegment& s) { return s.event->startTime <= seconds; });
}

float MusicTimeZ::TimeToZ(double seconds) const {
    if (SpeedChanges().empty()) return static_cast<float>(seconds);
    const SpeedSegment& segment = speedChangeEvents_[std::max(0, GoverningChange(seconds))];
    const SpeedChangeEvent& e = *segment.event;
    const float base = segment.startDepth;
    // Before the first change the start speed extends backwards: with a change starting at 2 s
    // with speed 1, the depth at 1 s is -1.
    if (seconds <= e.startTime) return base + e.startSpeed * static_cast<float>(seconds - e.startTime);
    if (seconds <= e.endTime) return base + e.Movement(seconds);
    // The same sum gives the next change its start depth, so the depth does not jump when that
    // change takes over.
    return base + e.Movement(e.endTime) + e.endSpeed * static_cast<float>(seconds - e.endTime);
}

float MusicTimeZ::SpeedOfTime(double seconds) const {
    const std::vector<SpeedSegment>& changes = SpeedChanges();
    if (changes.empty() || seconds <= changes.front().event->startTime) return 1.0f;
    const SpeedChangeEvent& e = *changes[std::max(0, GoverningChange(seconds))].event;
    // Tested before the curve, so a change that starts and ends at the same instant returns here
    // without asking for its progress.
    if (seconds >= e.endTime) return e.endSpeed;
    // The curve value blends the two speeds: from 1 to 3 with a value of 0.25 gives 1.5.
    return e.startSpeed + e.curve.Evaluate(e.Progress(seconds)) * (e.endSpeed - e.startSpeed);
}

}  // namespace zv
