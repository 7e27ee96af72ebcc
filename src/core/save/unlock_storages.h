// Views of the save for unlocked difficulties of tracks and unlocked skins.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

namespace zv {

struct SaveState;

// "/trackunlock/" + track address -> mask. Bit d is difficulty d unlocked (the difficulty's enum value); bit 10
// marks a track unlocked at all and is set by every unlock.
class TrackUnlockStorage {
public:
    static constexpr int kEverUnlocked = 0x400;
    // Bits 0 to 9 and 11 to 14: the difficulties proper.
    static constexpr int kDifficultyBits = 0x7bff;

    struct Item {
        std::string Id;
        int difficultyUnlockMask = 0;
    };

    explicit TrackUnlockStorage(SaveState& save) : save_(&save) {}

    // Never removes a difficulty.
    void Unlock(const std::string& songAddr, int unlockMask);
    void UnlockDifficulty(const std::string& songAddr, int difficulty);
    // For the difficulty enum, whose value is the bit.
    template <class Difficulty>
    requires std::is_enum_v<Difficulty>
    void Unlock(const std::string& songAddr, Difficulty difficulty) {
        UnlockDifficulty(songAddr, static_cast<int>(difficulty));
    }
    // Keeps the entry, with no bit set.
    void Revoke(const std::string& songAddr);
    [[nodiscard]] int GetMask(const std::string& songAddr) const;
    [[nodiscard]] bool IsDifficultyUnlocked(const std::string& songAddr, int difficulty) const;
    template <class Difficulty>
    requires std::is_enum_v<Difficulty>
    [[nodiscard]] bool IsDifficultyUnlocked(const std::string& songAddr, Difficulty difficulty) const {
        return IsDifficultyUnlocked(songAddr, static_cast<int>(difficulty));
    }
    [[nodiscard]] bool IsAnyDifficultyUnlocked(const std::string& songAddr) const;
    [[nodiscard]] std::vector<Item> GetAll() const;
    // Entries of the family, revoked ones included.
    [[nodiscard]] int Count() const;

private:
    SaveState* save_;
};

// "/skinunlock/" + skin id (character id + "/" + skin name) -> 1
class SkinUnlockStorage {
public:
    explicit SkinUnlockStorage(SaveState& save) : save_(&save) {}

    [[nodiscard]] bool IsUnlocked(const std::string& skinId) const;
    void Unlock(const std::string& skinId);
    [[nodiscard]] std::vector<std::string> GetAll() const;
    // The character of each unlocked skin, each once, in the order first seen.
    [[nodiscard]] std::vector<std::string> GetUnlockedCharacters() const;

private:
    SaveState* save_;
};

}  // namespace zv
