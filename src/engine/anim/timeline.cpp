/*
 * Sorts each track's clips and markers by time and settles the timeline's length.
 */
#include "engine/anim/timeline.h"

#include <algorithm>

namespace zv {

TimelineAsset::TimelineAsset(std::vector<TimelineTrack> tracks, double duration) : tracks_(std::move(tracks)) {
    double end = 0.0;
    for (TimelineTrack& track : tracks_) {
        std::stable_sort(track.clips.begin(), track.clips.end(),
                         [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
        std::stable_sort(track.markers.begin(), track.markers.end(),
                         [](const SignalMarker& a, const SignalMarker& b) { return a.time < b.time; });
        // Each clip is compared, since the one that starts last need not end last.
        for (const TimelineClip& clip : track.clips) end = std::max(end, clip.End());
        for (const SignalMarker& marker : track.markers) end = std::max(end, marker.time);
    }
    // A negative duration asks for the computed end, while 0 is taken as given.
    duration_ = duration >= 0.0 ? duration : end;
}

}  // namespace zv
