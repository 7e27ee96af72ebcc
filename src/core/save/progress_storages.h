// Views of the save for rewards granted, play time per chart and the one special background grant.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace zv {

struct SaveState;

// "/gotreward/" + reward id -> true
class GotRewardStorage {
public:
    explicit GotRewardStorage(SaveState& save) : save_(&save) {}
    [[nodiscard]] bool IsGot(const std::string& rewardId) const;
    void Get(const std::string& rewardId);
    // Every reward id of the family, whatever its value.
    [[nodiscard]] std::vector<std::string> GetAll() const;

private:
    SaveState* save_;
};

// "/playtime/" + chart address -> float seconds
class PlaytimeStorage {
public:
    using Seconds = std::chrono::duration<double>;
    explicit PlaytimeStorage(SaveState& save) : save_(&save) {}
    // Adds to what the chart already has.
    void NewPlay(const std::string& chartAddr, Seconds duration);
    [[nodiscard]] Seconds GetTotal() const;
    [[nodiscard]] Seconds Get(const std::string& chartAddr) const;

private:
    SaveState* save_;
};

// "/sp/storm_rage_mail" -> 1
class SpecialStorage {
public:
    explicit SpecialStorage(SaveState& save) : save_(&save) {}
    // Grants the background, uploads the save at once and then refreshes the user information.
    void UnlockBg();
    [[nodiscard]] bool IsBgUnlocked() const;

private:
    SaveState* save_;
};

}  // namespace zv
