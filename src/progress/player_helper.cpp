/*
 * Changes the wallet and the skin unlocks in the save and passes display changes on to the user
 * headers. Both currency methods follow one path: read the balance, let Moved work out the new
 * one, store it, report to the backend if asked, then burst the difference. The balance is stored
 * before either notification goes out.
 */
#include "progress/player_helper.h"

#include <algorithm>
#include <cstdint>

#include "core/save/storage_service.h"
#include "progress/progress_ports.h"

namespace zv {
namespace {

int Moved(int old, int amount, bool unlimited, int cap) {
    // Summed wide so that a large amount cannot wrap before the clamp.
    const int64_t wanted = static_cast<int64_t>(old) + amount;
    // Unlimited lifts the floor as well as the cap, so the balance may go below zero; only the int
    // range limits it.
    if (unlimited) return static_cast<int>(std::clamp<int64_t>(wanted, INT32_MIN, INT32_MAX));
    return static_cast<int>(std::clamp<int64_t>(wanted, 0, cap));
}

}  // namespace

void PlayerHelper::GiveOrTakeDataParticles(int amount, bool unlimited, bool submit) {
    DictStorage dict(*save_);
    const int old = dict.DataParticle();
    const int now = Moved(old, amount, unlimited, kDataParticleCap);
    dict.SetDataParticle(now);
    // From 999990 with an amount of 50 and the cap in force, 999999 is stored, 50 is reported and
    // 9 is burst.
    if (submit && sync_ != nullptr) sync_->AddEco("dp", amount);
    if (headers_ != nullptr) headers_->BurstDataParticles(now - old);
}

void PlayerHelper::GiveOrTakeNavidata(int amount, bool unlimited, bool submit) {
    DictStorage dict(*save_);
    const int old = dict.Navidata();
    const int now = Moved(old, amount, unlimited, kNavidataCap);
    dict.SetNavidata(now);
    if (submit && sync_ != nullptr) sync_->AddEco("navi", amount);
    if (headers_ != nullptr) headers_->BurstNavidata(now - old);
}

void PlayerHelper::AutoSkinUnlockInvariance() {
    SkinUnlockStorage skins(*save_);
    skins.Unlock("vuderi/default");
    if (StoryUnlockStorage(*save_).IsUnlocked("1-1")) skins.Unlock("zorv/default");
    skins.Unlock("yun/default");
}

bool PlayerHelper::IsCharacterUnlocked(const std::string& character) {
    // The grants come first so that the default skins count even if the save has not stored them
    // yet.
    AutoSkinUnlockInvariance();
    SkinUnlockStorage skins(*save_);
    // With a lookup, a character that has no registered skins is reported as locked, because
    // any_of over an empty list is false.
    if (skinsOfCharacter_) {
        const auto registered = skinsOfCharacter_(character);
        return std::any_of(registered.begin(), registered.end(),
                           [&](const std::string& id) { return skins.IsUnlocked(id); });
    }
    const auto unlocked = skins.GetUnlockedCharacters();
    return std::find(unlocked.begin(), unlocked.end(), character) != unlocked.end();
}

void PlayerHelper::TryBoostRatingDisplay(int toRating) {
    if (headers_ != nullptr) headers_->BoostRating(toRating);
}

void PlayerHelper::RefreshInfo() {
    if (headers_ != nullptr) headers_->Refresh();
}

}  // namespace zv
