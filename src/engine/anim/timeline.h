// Timelines: tracks of clips and signal markers on one clock, played by a Director. Animation tracks play clips
// on a bound object, activation tracks show it while a clip runs, signal tracks call into components at their
// times, and custom tracks run clip kinds that game code defines.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class Clip;
class Director;
class Object;

// What a custom clip's behaviour gets in each frame the clip runs.
struct TimelineFrame {
    double localTime = 0.0;  // seconds since the clip began, within [0, duration]
    double duration = 0.0;
    Object* binding = nullptr;  // the track's bound object, if any
};

// One custom clip while a director plays it.
class TimelineBehaviour {
public:
    virtual ~TimelineBehaviour() = default;
    virtual void OnEnter() {}
    virtual void ProcessFrame(const TimelineFrame& frame) = 0;
    virtual void OnExit() {}
};

// The data of a custom clip kind; it makes the clip's behaviour when a director builds the timeline, resolving
// its references through the director.
class TimelineClipAsset {
public:
    virtual ~TimelineClipAsset() = default;
    [[nodiscard]] virtual std::unique_ptr<TimelineBehaviour> CreatePlayable(Director& director) const = 0;
};

struct TimelineClip {
    double start = 0.0;
    double duration = 0.0;
    std::string name;
    std::shared_ptr<const Clip> animation;           // animation tracks
    double clipIn = 0.0;                             // animation tracks: where in the clip playing begins
    std::shared_ptr<const TimelineClipAsset> asset;  // custom tracks
    [[nodiscard]] double End() const { return start + duration; }
};

// A signal at a time. Receivers bound on the director by name hear it; `call`, when set, runs when none is bound.
struct SignalMarker {
    double time = 0.0;
    std::string name;
    bool retroactive = false;  // also fires when a jump of the time passes over it
    bool emitOnce = false;     // fires only on the first pass of a looping timeline
    std::function<void()> call;
};

enum class TrackKind { Animation, Activation, Signal, Custom };

struct TimelineTrack {
    std::string name;
    TrackKind kind = TrackKind::Custom;
    std::string binding;  // a child path from the director's object or a reference set on the director
    std::vector<TimelineClip> clips;
    std::vector<SignalMarker> markers;
    bool muted = false;
};

class TimelineAsset {
public:
    TimelineAsset() = default;
    explicit TimelineAsset(std::vector<TimelineTrack> tracks, double duration = -1.0);

    [[nodiscard]] const std::vector<TimelineTrack>& Tracks() const { return tracks_; }
    // The given duration, or else the end of the last clip or marker.
    [[nodiscard]] double Duration() const { return duration_; }

private:
    std::vector<TimelineTrack> tracks_;
    double duration_ = 0.0;
};

}  // namespace zv
