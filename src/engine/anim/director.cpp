/*
 * Turns a timeline's tracks into a list of clip runs and keeps the play state and position for
 * them. Play, SetTime, Evaluate and Advance build that list on first need, and SetAsset discards
 * it so the next use rebuilds. SetAsset, Stop and SetTime raise generation_, which makes a Guard
 * taken earlier differ from the current state. While enabled on a clock other than Manual, the
 * director is ticked by a world system.
 */
#include "engine/anim/director.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "base/log.h"
#include "engine/anim/clip.h"
#include "engine/anim/timeline.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

constexpr int kDirectorSystemOrder = 200;  // after tweens and animators

}  // namespace

Director::Director(const Director& other)
    : ComponentOf<Director>(other),
      clock(other.clock),
      wrap(other.wrap),
      playOnAwake(other.playOnAwake),
      asset_(other.asset_),
      external_(other.external_),
      references_(other.references_) {}

// Defined here because destroying the runs needs the complete TimelineBehaviour, which the header
// only declares.
Director::~Director() = default;

void Director::SetAsset(std::shared_ptr<const TimelineAsset> asset) {
    // Runs refer to tracks and clips by index, so they must exit while the old asset is still in
    // place.
    if (built_) ExitAll();
    asset_ = std::move(asset);
    ++generation_;
    runs_.clear();
    built_ = false;
    time_ = 0.0;
    fresh_ = true;
    state_ = PlayState::Stopped;
}

void Director::FollowClock(std::function<double()> source) {
    external_ = std::move(source);
    clock = DirectorClock::External;
}

double Director::Duration() const {
    return asset_ ? asset_->Duration() : 0.0;
}

void Director::SetReference(std::string name, Object& object) {
    for (auto& [known, ref] : references_) {
        if (known == name) {
            ref = &object;
            return;
        }
    }
    references_.emplace_back(std::move(name), Ref<Object>(&object));
}

Object* Director::Resolve(const std::string& pathOrName) {
    if (pathOrName.empty()) return &GetObject();
    for (const auto& [known, ref] : references_) {
        // A known name ends the search even if its object is gone; the child path is not tried
        // instead.
        if (known == pathOrName) return ref.TryGet();
    }
    return GetObject().Find(pathOrName);
}

void Director::OnSignal(std::string name, LifeWatch owner, std::function<void()> handler) {
    bindings_.push_back({std::move(name), std::move(owner), std::move(handler)});
}

void Director::Build() {
    runs_.clear();
    fired_.clear();
    // Set before CreatePlayable receives this director, so a call back into Play or Evaluate does
    // not start a second build.
    built_ = true;
    if (!asset_) return;
    const auto& tracks = asset_->Tracks();
    for (size_t t = 0; t < tracks.size(); ++t) {
        // Muted tracks get an entry too, so that fired_ has the same indices as the asset's
        // tracks.
        fired_.emplace_back(tracks[t].markers.size(), false);
        if (tracks[t].muted) continue;
        for (size_t c = 0; c < tracks[t].clips.size(); ++c) {
            ClipRun run{t, c, nullptr, false};
            const TimelineClip& clip = tracks[t].clips[c];
            if (tracks[t].kind == TrackKind::Custom) {
                if (!clip.asset) continue;
                try {
                    run.behaviour = clip.asset->CreatePlayable(*this);
                } catch (const std::exception& error) {
                    log::Write(log::Level::Error, fmt::format("clip '{}': {}", clip.name, error.what()),
                               GetObject().Path() + " (Director)");
                }
                // A custom clip without a behaviour gets no run, and the rest of the timeline
                // still plays; other track kinds run with a null behaviour.
                if (!run.behaviour) continue;
            }
            runs_.push_back(std::move(run));
        }
        // An activated object is hidden until its first clip begins.
        if (tracks[t].kind == TrackKind::Activation) {
            if (Object* bound = Resolve(tracks[t].binding)) {
                // With a clip from 2 to 5, the object is hidden at time 0 but left as it is at 2
                // or 5.
                const bool inside = std::any_of(tracks[t].clips.begin(), tracks[t].clips.end(),
                                                [&](const auto& c) { return time_ >= c.start && time_ <= c.End(); });
                if (!inside) bound->SetActive(false);
            }
        }
    }
}

void Director::Play() {
    if (!asset_) {
        log::Write(log::Level::Warning, "Play without a timeline", GetObject().Path() + " (Director)");
        return;
    }
    if (!built_) Build();
    // Starting after a SetTime to 3 leaves markers at time 0 behind; continuing from a pause does
    // not touch the flag.
    if (state_ == PlayState::Stopped) fresh_ = time_ <= 0.0;
    state_ = PlayState::Playing;
    World& world = GetWorld();
    playFrame_ = world.InFrame() ? world.Time().frameCount : -1;
}

void Director::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void Director::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void Director::Stop() {
    // Raised before ExitAll, so guards held by a step in progress are already out of date when
    // clips exit.
    ++generation_;
    ExitAll();
    time_ = 0.0;
    fresh_ = true;
    state_ = PlayState::Stopped;
    // Lets markers that emit once fire again on the next play; the built runs are kept.
    for (auto& track : fired_) std::fill(track.begin(), track.end(), false);
}

void Director::SetTime(double seconds) {
    if (!built_) Build();
    const double duration = Duration();
    if (!std::isfinite(seconds)) seconds = 0.0;
    if (wrap == DirectorWrap::Loop && duration > 0.0) {
        // With duration 10, looping maps 23 to 3, -1 to 9 and 10 to 0; the other wraps clamp, so
        // 10 stays 10.
        seconds = std::fmod(seconds, duration);
        if (seconds < 0.0) seconds += duration;
    } else {
        seconds = std::clamp(seconds, 0.0, duration);
    }
    ++generation_;
    // The guard is taken after the increment, so this jump is current while older steps are not.
    Jump(seconds, Enter());
}

void Director::Evaluate() {
    if (!built_) Build();
    // Equal from and to times apply the clips with no time passing.
    ApplyClips(time_, time_, false, Enter());
}

void Director::Advance(double seconds) {
    if (!built_) Build();
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        if (fresh_) Move(time_, Enter());  // markers at the start are due at the first step
        return;
    }
    Move(time_ + seconds, Enter());
}

void Director::OnCreated() {}

void Director::OnEnabled() {
    if (clock != DirectorClock::Manual) {
        // The clock is checked on enabling: Manual gets no system and is moved by Advance.
        system_ = GetWorld().AddSystem(FramePhase::Animation, kDirectorSystemOrder, [this] { Tick(); });
    }
    if (playOnAwake && !awoken_) {
        // Remembered so that disabling and enabling again does not restart the timeline.
        awoken_ = true;
        Play();
    }
}

void Director::OnDisabled() {
    // Only the ticking ends; state and time stay, so a playing director carries on when enabled
    // again.
    system_.Disconnect();
}

void Director::OnDestroyed() {
    ExitAll();
}

}  // namespace zv
