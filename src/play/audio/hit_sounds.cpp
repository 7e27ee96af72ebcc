/*
 * Holds one booking per sound slot and plays it when its time has come. Book writes the due time,
 * and Fire, run once at the end of a frame, plays what is due and follows the hold flag. Both send
 * hits through PlayHitFx, which applies the volume.
 */
#include "play/audio/hit_sounds.h"

#include "base/clock.h"
#include "base/log.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {
constexpr float kSilent = 0.0001f;  // a volume below this plays nothing
}

std::optional<int> ChoosePreset(int storedIndex, int presetCount) {
    // A negative index is as far outside the presets as one past their end.
    if (storedIndex < 0 || storedIndex >= presetCount) {
        log::Warning("Invalid Preset Index,Useing Default Config");
        return std::nullopt;
    }
    return storedIndex;
}

SEPlayer::SEPlayer(const Clock& stopwatch, std::unique_ptr<HitSoundOutput> output)
    : stopwatch_(stopwatch), output_(std::move(output)) {}

SEPlayer::~SEPlayer() {
    if (oldLongSoundBook_ && output_) output_->StopLong();
}

bool SEPlayer::isHitSound(int index) { return index == 0 || index == 1 || index == 2 || index == 4; }

bool SEPlayer::Booked(int slot) const { return slot >= 0 && slot < kSfxCount && book_[static_cast<size_t>(slot)]; }

void SEPlayer::PlayHitFx(int slot) {
    if (!output_) return;
    // Versa goes out at the source's own volume, even when the hit-sound volume is 0.
    if (!isHitSound(slot)) {
        output_->PlayHit(slot, std::nullopt);
        return;
    }
    if (std::fabs(hitSoundVolume_) < kSilent) return;
    output_->PlayHit(slot, hitSoundVolume_);
}

void SEPlayer::PlaySFXDynamic(int sfx) {
    if (sfx >= 0 && sfx < kSfxCount) PlayHitFx(sfx);
}

void SEPlayer::Book(int slot, double dueIn) {
    if (slot < 0 || slot >= kSfxCount) return;
    const auto i = static_cast<size_t>(slot);
    timeMask_[i] = stopwatch_.Seconds() + std::max(0.0, dueIn);
    if (slot == static_cast<int>(SFX::Tap)) {
        PlayHitFx(slot);
        return;
    }
    // A cleared singleFrame_ means a Fire has passed since the booking. Booked at 1.00 for 1.05
    // and again at 1.02 for 1.12, the slot sounds at 1.02 and once more at 1.12.
    if (book_[i] && !singleFrame_[i]) {
        PlayHitFx(slot);  // the earlier booking sounds now; the slot stays booked for the new time
        return;
    }
    book_[i] = true;
    singleFrame_[i] = true;
}

void SEPlayer::Fire(float hitSoundVolume) {
    const double now = stopwatch_.Seconds();
    for (size_t i = 0; i < book_.size(); ++i) {
        // Cleared for slots that are not due as well, so the next Book can tell an older booking
        // from one of its own frame.
        singleFrame_[i] = false;
        if (book_[i] && timeMask_[i] <= now) {
            PlayHitFx(static_cast<int>(i));
            book_[i] = false;
        }
    }
    // Only a change of the flag acts, so a hold that lasts many frames is started once, at the
    // volume of its first frame.
    if (LongSoundBook && !oldLongSoundBook_) {
        if (output_ && std::fabs(hitSoundVolume_) >= kSilent) output_->PlayLong(hitSoundVolume_);
    } else if (!LongSoundBook && oldLongSoundBook_) {
        if (output_) output_->StopLong();
    }
    oldLongSoundBook_ = LongSoundBook;
    hitSoundVolume_ = hitSoundVolume;
}

}  // namespace zv
