// Director: plays a TimelineAsset on its object, on the game's time, real time, an external clock such as the
// song's, or by hand. Signals fire in time order (ties in track order) when the time passes them, each once per
// pass, also when a long frame passes several; a jump of the time fires only retroactive ones. A clip that a
// long frame passes over entirely still enters, gets one frame at its end and exits.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/signal.h"
#include "engine/scene/component.h"

namespace zv {

class TimelineAsset;
class TimelineBehaviour;
struct SignalMarker;

enum class DirectorClock : uint8_t { Scaled, Unscaled, External, Manual };
enum class DirectorWrap : uint8_t {
    Hold,  // stays at the end, still playing
    Loop,
    None,  // stops at the end
};
enum class PlayState : uint8_t { Stopped, Playing, Paused };

class Director : public ComponentOf<Director> {
public:
    Director() = default;
    explicit Director(std::shared_ptr<const TimelineAsset> asset) { SetAsset(std::move(asset)); }
    // A copy (of a template) plays the same timeline from its start on the same clock, with the same references;
    // signal receivers and listeners of reachedEnd are not copied, as they belong to the original.
    Director(const Director& other);
    ~Director() override;

    void SetAsset(std::shared_ptr<const TimelineAsset> asset);
    [[nodiscard]] const TimelineAsset* Asset() const { return asset_.get(); }

    // The time comes from `clock` (seconds on the timeline) every frame while playing.
    void FollowClock(std::function<double()> clock);

    void Play();
    void Pause();
    void Resume();
    // Every running clip exits; the time goes back to 0.
    void Stop();
    [[nodiscard]] PlayState State() const { return state_; }
    [[nodiscard]] double Time() const { return time_; }
    [[nodiscard]] double Duration() const;
    // Jumps to `seconds` and applies it at once. Only retroactive signals between fire.
    void SetTime(double seconds);
    // Applies the current time to every track without moving it.
    void Evaluate();
    // Moves the time forward by `seconds` as playing does (for the manual clock).
    void Advance(double seconds);

    // Names a reference that track bindings and custom clips resolve ("" paths are the director's object).
    void SetReference(std::string name, Object& object);
    [[nodiscard]] Object* Resolve(const std::string& pathOrName);
    // Signals named `name` go to `handler` while `owner` lives.
    void OnSignal(std::string name, LifeWatch owner, std::function<void()> handler);
    template <class T>
    void OnSignal(std::string name, T& receiver, void (T::*method)()) {
        T* target = &receiver;
        OnSignal(std::move(name), receiver.Watch(), [target, method] { (target->*method)(); });
    }

    DirectorClock clock = DirectorClock::Scaled;
    DirectorWrap wrap = DirectorWrap::Hold;
    bool playOnAwake = false;
    Signal<void()> reachedEnd;  // once a pass reaches the end, for every wrap mode

    [[nodiscard]] const char* TypeName() const override { return "Director"; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    struct ClipRun {
        size_t track;
        size_t clip;
        std::unique_ptr<TimelineBehaviour> behaviour;
        bool entered = false;
    };
    struct Binding {
        std::string name;
        LifeWatch owner;
        std::function<void()> handler;
    };

    // Callbacks may destroy the director or replace what it plays: each step reports whether to go on.
    struct Guard {
        LifeWatch self;
        uint64_t generation;
    };
    void Build();
    void Tick();
    // Plays forward from the current time to `to`, as a frame of playing does.
    bool Move(double to, const Guard& guard);
    bool Jump(double to, const Guard& guard);
    bool FireBetween(double from, double to, bool inclusive, bool jump, const Guard& guard);
    bool Fire(size_t track, size_t index, const Guard& guard);
    bool ApplyClips(double from, double to, bool playing, const Guard& guard);
    template <class F>
    bool Call(const char* what, F&& call, const Guard& guard);  // defined where it is used
    void ExitAll();
    [[nodiscard]] bool Still(const Guard& guard) const;
    [[nodiscard]] Guard Enter() const { return {Watch(), generation_}; }

    std::shared_ptr<const TimelineAsset> asset_;
    std::function<double()> external_;
    std::vector<ClipRun> runs_;
    std::vector<std::pair<std::string, Ref<Object>>> references_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<bool>> fired_;  // per track and marker: emitted, for markers that emit once
    std::vector<std::string> unheard_;
    double time_ = 0.0;
    PlayState state_ = PlayState::Stopped;
    bool built_ = false;
    bool fresh_ = true;  // nothing played since the start: a marker at time 0 is still ahead
    bool awoken_ = false;
    int64_t playFrame_ = -1;  // the frame Play was called in moves by nothing
    uint64_t generation_ = 0;
    Connection system_;
};

}  // namespace zv
