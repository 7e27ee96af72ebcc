// Operations several screens share: the wallet changes that every change of data particles or navidata goes
// through, the skins every player owns, whether a character is playable, and the fan-out to the user headers.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zv {

struct SaveState;
class ProgressSyncPort;
class UserHeadersPort;

class PlayerHelper {
public:
    static constexpr int kDataParticleCap = 999999;
    static constexpr int kNavidataCap = 9999;

    // `skinsOfCharacter` lists the registered skins of a character (ids); headers and sync may be null.
    PlayerHelper(SaveState& save, ProgressSyncPort* sync, UserHeadersPort* headers,
                 std::function<std::vector<std::string>(const std::string& character)> skinsOfCharacter = {})
        : save_(&save), sync_(sync), headers_(headers), skinsOfCharacter_(std::move(skinsOfCharacter)) {}

    // The balance moves by `amount`, kept within 0..cap unless `unlimited`. With `submit` the backend is told
    // the amount asked for (not the capped change); the headers burst the change actually made.
    void GiveOrTakeDataParticles(int amount, bool unlimited, bool submit);
    void GiveOrTakeNavidata(int amount, bool unlimited, bool submit);

    void AutoSkinUnlockInvariance();
    // After the grants above: whether the character has an unlocked registered skin.
    [[nodiscard]] bool IsCharacterUnlocked(const std::string& character);

    void TryBoostRatingDisplay(int toRating);
    void RefreshInfo();

private:
    SaveState* save_;
    ProgressSyncPort* sync_;
    UserHeadersPort* headers_;
    std::function<std::vector<std::string>(const std::string&)> skinsOfCharacter_;
};

}  // namespace zv
