// The director's run through time: signals passed, clips entered, played and left, loops wrapped.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "base/log.h"
#include "engine/anim/clip.h"
#include "engine/anim/director.h"
#include "engine/anim/timeline.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

constexpr int kMaxLoopsPerFrame = 1000;  // passes of a looping timeline one frame plays through

}  // namespace

// Runs signal handlers, curve setters and clip behaviours. A std::exception is logged and the run
// goes on. The result does not tell success: it is false when the call destroyed the director or
// generation_ has moved on, and the caller must then return without touching members.
template <class F>
bool Director::Call(const char* what, F&& call, const Guard& guard) {
    try {
        call();
    } catch (const std::exception& error) {
        log::Write(log::Level::Error, fmt::format("{}: {}", what, error.what()), "Director");
    }
    return Still(guard);
}

void Director::Tick() {
    if (state_ != PlayState::Playing) return;
    const FrameTime& time = GetWorld().Time();
    switch (clock) {
        case DirectorClock::Manual: return;
        case DirectorClock::External: {
            if (!external_) return;
            double target = 0.0;
            try {
                target = external_();
            } catch (const std::exception& error) {
                log::Write(log::Level::Error, error.what(), GetObject().Path() + " (Director clock)");
                return;
            }
            // Like a clock that throws, NaN or infinity leaves the time and the clips as they are
            // for this frame.
            if (!std::isfinite(target)) return;
            if (target < time_) {
                // Going backwards is a jump, which fires no signals. Raising generation_ makes
                // guards taken earlier fail Still(), so a run still holding one stops.
                ++generation_;
                Jump(std::max(target, 0.0), Enter());
            } else {
                Move(target, Enter());
            }
            return;
        }
        case DirectorClock::Scaled:
        case DirectorClock::Unscaled: {
            const double delta = playFrame_ == time.frameCount      ? 0.0
                                 : clock == DirectorClock::Unscaled ? time.unscaledDeltaTime
                                                                    : time.deltaTime;
            Advance(delta);
            return;
        }
    }
}

// The life is tested first, since generation_ belongs to the director and must not be read once
// that is gone.
bool Director::Still(const Guard& guard) const {
    return guard.self.Alive() && guard.generation == generation_;
}

// Plays forward to `to`, firing signals before applying clips on each stretch, and returns false
// once a callback has ended the run. Looping over a duration of 2, a move from 1.5 to 4.5 plays
// 1.5 to 2, 0 to 2, then 0 to 0.5.
bool Director::Move(double to, const Guard& guard) {
    const double duration = Duration();
    if (wrap == DirectorWrap::Loop && duration > 0.0) {
        // Strictly greater: landing exactly on the end stays there, and reachedEnd and the wrap
        // come with the next move beyond it.
        for (int pass = 0; to > duration; ++pass) {
            if (pass == kMaxLoopsPerFrame) {
                log::Warning("Director: a frame passed {} loops of its timeline; the rest are skipped", pass);
                to = std::fmod(to, duration);
                time_ = 0.0;
                fresh_ = true;
                break;
            }
            if (!FireBetween(time_, duration, fresh_, false, guard)) return false;
            if (!ApplyClips(time_, duration, true, guard)) return false;
            if (!Call(
                    "reachedEnd", [this] { reachedEnd.Emit(); }, guard))
                return false;
            // Clips are left before the time returns to 0, so one that touches both the end and
            // the start is entered anew in the next pass.
            ExitAll();
            to -= duration;
            time_ = 0.0;
            fresh_ = true;
        }
    }
    bool end = false;
    if (wrap != DirectorWrap::Loop && to >= duration) {
        // True only on arrival, so a director held at the end does not emit reachedEnd again each
        // frame. fresh_ covers a timeline of length 0, where time_ is not below the duration.
        end = time_ < duration || fresh_;
        to = duration;
    }
    if (!FireBetween(time_, to, fresh_, false, guard)) return false;
    if (!ApplyClips(time_, to, true, guard)) return false;
    time_ = to;
    fresh_ = false;
    if (end) {
        if (!Call(
                "reachedEnd", [this] { reachedEnd.Emit(); }, guard))
            return false;
        if (wrap == DirectorWrap::None) {
            ExitAll();
            state_ = PlayState::Stopped;
        }
    }
    return true;
}

// Goes to `to` without playing what lies between: forwards only retroactive markers fire,
// backwards none do, and clips wholly passed over are not entered.
bool Director::Jump(double to, const Guard& guard) {
    if (to > time_ && !FireBetween(time_, to, fresh_, true, guard)) return false;
    if (!ApplyClips(time_, to, false, guard)) return false;
    time_ = to;
    // At 0 the markers at 0 have yet to fire, so the next Move() must include its starting point.
    fresh_ = to <= 0.0;
    return true;
}

// Fires markers after `from` (or at it, when `inclusive`) up to and including `to`, so moving from
// 1.0 to 1.5 and on to 2.0 fires a marker at 1.5 once. They are gathered first because time order
// has to hold across tracks.
bool Director::FireBetween(double from, double to, bool inclusive, bool jump, const Guard& guard) {
    if (!asset_) return true;
    const auto& tracks = asset_->Tracks();
    std::vector<std::tuple<double, size_t, size_t>> due;
    for (size_t t = 0; t < tracks.size(); ++t) {
        if (tracks[t].muted) continue;
        const auto& markers = tracks[t].markers;
        for (size_t m = 0; m < markers.size(); ++m) {
            const SignalMarker& marker = markers[m];
            const bool passed = (marker.time > from || (inclusive && marker.time >= from)) && marker.time <= to;
            if (!passed || (jump && !marker.retroactive) || (marker.emitOnce && fired_[t][m])) continue;
            due.emplace_back(marker.time, t, m);
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    for (const auto& [time, track, index] : due) {
        if (!Fire(track, index, guard)) return false;
    }
    return true;
}

bool Director::Fire(size_t track, size_t index, const Guard& guard) {
    const SignalMarker& marker = asset_->Tracks()[track].markers[index];
    fired_[track][index] = true;
    bool heard = false;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].name != marker.name || !bindings_[i].owner.Alive()) continue;
        heard = true;
        // A copy, because the handler may change bindings_ and so move or destroy the entry it
        // runs from; the index loop allows for that too.
        auto handler = bindings_[i].handler;
        if (!Call(marker.name.c_str(), handler, guard)) return false;
    }
    if (!heard && marker.call) {
        heard = true;
        if (!Call(marker.name.c_str(), marker.call, guard)) return false;
    }
    if (!heard && std::find(unheard_.begin(), unheard_.end(), marker.name) == unheard_.end()) {
        unheard_.push_back(marker.name);
        log::Write(log::Level::Warning, fmt::format("signal '{}' has no receiver", marker.name),
                   GetObject().Path() + " (Director)");
    }
    return true;
}

// Brings each clip run to time `to` by entering, updating or leaving it. Each step can end the
// whole run, so its result is checked before runs_ is touched again.
bool Director::ApplyClips(double from, double to, bool playing, const Guard& guard) {
    if (!asset_) return true;
    const auto& tracks = asset_->Tracks();
    for (size_t r = 0; r < runs_.size(); ++r) {
        ClipRun& run = runs_[r];
        const TimelineTrack& track = tracks[run.track];
        const TimelineClip& clip = track.clips[run.clip];
        Object* bound = track.binding.empty() && track.kind == TrackKind::Custom ? nullptr : Resolve(track.binding);
        // Both ends count, so at 2.0 a clip from 1 to 2 and one from 2 to 3 both run.
        const bool within = to >= clip.start && to <= clip.End();
        // Catches a clip shorter than the step, such as 1.00 to 1.01 when the time moves from 0.99
        // to 1.05. It still gets its enter, a last frame and its exit.
        const bool passedOver = playing && !run.entered && from < clip.start && to > clip.End();
        auto frame = [&](double local) {
            local = std::clamp(local, 0.0, clip.duration);
            switch (track.kind) {
                case TrackKind::Custom: {
                    TimelineBehaviour* behaviour = run.behaviour.get();
                    const TimelineFrame info{local, clip.duration, bound};
                    return Call(
                        clip.name.c_str(), [behaviour, info] { behaviour->ProcessFrame(info); }, guard);
                }
                case TrackKind::Animation: {
                    if (!bound || !clip.animation) return true;
                    const float at = clip.animation->LocalTime(clip.clipIn + local);
                    for (const ClipCurve& curve : clip.animation->Curves()) {
                        Object* target = curve.path.empty() ? bound : bound->Find(curve.path);
                        if (!target) continue;
                        const float value = curve.curve.Evaluate(at);
                        if (!Call(
                                curve.property.name.c_str(), [&] { curve.property.set(*target, value); }, guard)) {
                            return false;
                        }
                    }
                    return true;
                }
                case TrackKind::Activation:
                case TrackKind::Signal: return true;
            }
            return true;
        };
        auto enter = [&] {
            run.entered = true;
            if (track.kind == TrackKind::Activation && bound) bound->SetActive(true);
            if (run.behaviour) {
                TimelineBehaviour* behaviour = run.behaviour.get();
                return Call(
                    clip.name.c_str(), [behaviour] { behaviour->OnEnter(); }, guard);
            }
            return Still(guard);
        };
        auto exit = [&] {
            // Cleared first, so that an ExitAll() running inside SetActive or OnExit does not
            // leave the clip a second time.
            run.entered = false;
            if (track.kind == TrackKind::Activation && bound) bound->SetActive(false);
            if (run.behaviour) {
                TimelineBehaviour* behaviour = run.behaviour.get();
                return Call(
                    clip.name.c_str(), [behaviour] { behaviour->OnExit(); }, guard);
            }
            return Still(guard);
        };
        if (run.entered) {
            if (within) {
                if (!frame(to - clip.start)) return false;
            } else {
                // Leaving forwards shows the clip's last state first: one from 1 to 2 gets
                // frame(1.0) when the time reaches 2.3. Leaving backwards does not.
                if (to > clip.End() && !frame(clip.duration)) return false;
                if (!exit()) return false;
            }
        } else if (within) {
            if (!enter() || !frame(to - clip.start)) return false;
        } else if (passedOver) {
            if (!enter() || !frame(clip.duration) || !exit()) return false;
        }
    }
    return true;
}

// Leaves the entered clips without a last frame. Exceptions are caught one by one, so a failing
// OnExit does not keep later clips from being left.
void Director::ExitAll() {
    if (!asset_) return;
    for (ClipRun& run : runs_) {
        if (!run.entered) continue;
        run.entered = false;
        const TimelineTrack& track = asset_->Tracks()[run.track];
        if (track.kind == TrackKind::Activation) {
            if (Object* bound = Resolve(track.binding)) bound->SetActive(false);
        }
        if (run.behaviour) {
            try {
                run.behaviour->OnExit();
            } catch (const std::exception& error) {
                log::Write(log::Level::Error, error.what(), "Director");
            }
        }
    }
}

}  // namespace zv
