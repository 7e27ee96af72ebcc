// The play's hit sounds: a tap sounds the moment it is judged, links and snake ends at their note's own time even
// when the touch came early, and a looping hold sound while any shown snake is held. The judge books sounds; the
// player fires them in the late phase of each frame. What actually sounds goes through HitSoundOutput.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class Clock;

// Sound slots of the hit sounds.
enum class SFX : int { Tap = 0, Link = 1, SliderHead = 2, Versa = 3, SliderTail = 4 };
inline constexpr int kSfxCount = 5;

// Where hit sounds sound. `volume` is the level for the whole sound; nullopt plays at the source's own volume.
class HitSoundOutput {
public:
    virtual ~HitSoundOutput() = default;
    virtual void PlayHit(int slot, std::optional<float> volume) = 0;
    virtual void PlayLong(float volume) = 0;
    virtual void StopLong() = 0;
};

// Which preset the stored "hitSoundEffects" picks: nothing (logged) keeps the scene's own clips.
[[nodiscard]] std::optional<int> ChoosePreset(int storedIndex, int presetCount);

class SEPlayer {
public:
    // `stopwatch` times the bookings; it must run on for as long as the player.
    SEPlayer(const Clock& stopwatch, std::unique_ptr<HitSoundOutput> output);
    ~SEPlayer();  // stops a sounding hold

    // The slots that follow the hit-sound volume: all but Versa.
    [[nodiscard]] static bool isHitSound(int index);

    // Books a slot `dueIn` seconds from now (negative counts as 0). Tap sounds at once; two bookings of one slot
    // in one frame make one sound at the later time; a booking over one from an earlier frame sounds that one now.
    void Book(int slot, double dueIn);
    // A sound preview for buttons.
    void PlaySFXDynamic(int sfx);

    // Cleared at the start of every frame by the view resources, raised by each held snake body.
    bool LongSoundBook = false;

    // The late-phase step: fire due bookings, start or stop the hold sound, then take the volume for next frame.
    void Fire(float hitSoundVolume);

    [[nodiscard]] float HitSoundVolume() const { return hitSoundVolume_; }
    [[nodiscard]] bool Booked(int slot) const;

private:
    void PlayHitFx(int slot);

    const Clock& stopwatch_;
    std::unique_ptr<HitSoundOutput> output_;
    float hitSoundVolume_ = 1.0f;
    std::array<bool, kSfxCount> book_{};
    std::array<double, kSfxCount> timeMask_{};
    std::array<bool, kSfxCount> singleFrame_{};
    bool oldLongSoundBook_ = false;
};

}  // namespace zv
