/*
 * Stores track unlocks as one bit mask per song and skin unlocks as one entry per skin, both in
 * the key-value part of the save. Track unlocks merge with what is already stored, so masks grow
 * until Revoke writes zero. Readers strip the marker bit before they hand out a mask.
 */
#include "core/save/unlock_storages.h"

#include <algorithm>
#include <stdexcept>

#include "core/save/save_state.h"

namespace zv {

namespace {

const std::string kTrackPrefix = "/trackunlock/";
const std::string kSkinPrefix = "/skinunlock/";
// Bits beyond this are not difficulties; shifting into them would be meaningless.
constexpr int kMaxDifficultyBit = 14;

int DifficultyBit(int difficulty) {
    if (difficulty < 0 || difficulty > kMaxDifficultyBit) {
        throw std::out_of_range("difficulty " + std::to_string(difficulty) + " has no unlock bit");
    }
    // Difficulty 3 gives 8, and the highest accepted one, 14, gives 0x4000.
    return 1 << difficulty;
}

}  // namespace

void TrackUnlockStorage::Unlock(const std::string& songAddr, int unlockMask) {
    // Merges the new bits with the old ones and sets the marker. With 0x404 stored, unlocking mask
    // 1 gives 1 | 4 | 0x400 = 0x405. After a revoke the old part is 0, so only the new bits come
    // back.
    save_->kvdb.Upsert(kTrackPrefix + songAddr, unlockMask | GetMask(songAddr) | kEverUnlocked);
}

void TrackUnlockStorage::UnlockDifficulty(const std::string& songAddr, int difficulty) {
    Unlock(songAddr, DifficultyBit(difficulty));
}

void TrackUnlockStorage::Revoke(const std::string& songAddr) {
    // Writes 0 instead of removing the key, so the song still appears in GetAll and Count.
    save_->kvdb.Upsert(kTrackPrefix + songAddr, 0);
}

int TrackUnlockStorage::GetMask(const std::string& songAddr) const {
    // The default for a song with no entry is the marker alone, which the mask removes: 0x400 &
    // 0x7bff is 0.
    return save_->kvdb.Query<int32_t>(kTrackPrefix + songAddr, kEverUnlocked) & kDifficultyBits;
}

bool TrackUnlockStorage::IsDifficultyUnlocked(const std::string& songAddr, int difficulty) const {
    return (GetMask(songAddr) & DifficultyBit(difficulty)) != 0;
}

bool TrackUnlockStorage::IsAnyDifficultyUnlocked(const std::string& songAddr) const {
    // Works on the raw stored value, marker included. The marker alone is 0x400 and gives false,
    // while 0x404 is greater and gives true. This depends on Unlock setting the marker every time.
    return save_->kvdb.Query<int32_t>(kTrackPrefix + songAddr, 0) > kEverUnlocked;
}

std::vector<TrackUnlockStorage::Item> TrackUnlockStorage::GetAll() const {
    std::vector<Item> items;
    for (const auto& [key, mask] : save_->kvdb.List<int32_t>(kTrackPrefix)) {
        items.push_back({key.substr(kTrackPrefix.size()), mask & kDifficultyBits});
    }
    return items;
}

int TrackUnlockStorage::Count() const {
    return static_cast<int>(save_->kvdb.List<int32_t>(kTrackPrefix).size());
}

bool SkinUnlockStorage::IsUnlocked(const std::string& skinId) const {
    return save_->kvdb.Query<int32_t>(kSkinPrefix + skinId, 0) > 0;
}

void SkinUnlockStorage::Unlock(const std::string& skinId) {
    if (!IsUnlocked(skinId)) save_->kvdb.Upsert(kSkinPrefix + skinId, 1);
}

std::vector<std::string> SkinUnlockStorage::GetAll() const {
    std::vector<std::string> ids;
    // Only the key is used, so the values are asked for as SaveValue, which can hold any kind.
    for (const auto& [key, value] : save_->kvdb.List<SaveValue>(kSkinPrefix))
        ids.push_back(key.substr(kSkinPrefix.size()));
    return ids;
}

std::vector<std::string> SkinUnlockStorage::GetUnlockedCharacters() const {
    std::vector<std::string> characters;
    for (const std::string& id : GetAll()) {
        // "hero/red" gives "hero". An id without a slash is kept whole, because find then returns
        // npos and substr takes everything.
        std::string character = id.substr(0, id.find('/'));
        if (std::find(characters.begin(), characters.end(), character) == characters.end()) {
            characters.push_back(std::move(character));
        }
    }
    return characters;
}

}  // namespace zv
