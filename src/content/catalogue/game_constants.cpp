/*
 * Looks up the data-particle price of a chart level, and turns a missing price into an exception
 * that carries the player's message.
 */
#include "content/catalogue/game_constants.h"

#include <fmt/format.h>

#include "base/game_exception.h"

namespace zv {

std::optional<int> FindMassiveUnlockPrice(int level) {
    for (const auto& [priceLevel, amount] : UnlockMassiveFeatureRequireDataParticleAmount) {
        // Only an exact level matches: 13 gives 10000, while 9 and 18 give nothing.
        if (priceLevel == level) return amount;
    }
    return std::nullopt;
}

int GetMassiveUnlockRequireDataParticleAmount(int level, bool /*plus*/) {
    // This tests whether a price exists, not its amount, so a listed price of 0 would be returned
    // too.
    if (const std::optional<int> price = FindMassiveUnlockPrice(level)) return *price;
    throw GameSystemException(MassivePriceMissingBody(level));
}

std::string MassivePriceMissingBody(int level) {
    return fmt::format("不存在解锁Massive难度{}的DataParticle标价", level);
}

}  // namespace zv
