// Which layers make a skin's picture, bottom to top, and where they sit: the rule the skin loader draws by.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "collection/skins/skin.h"

namespace zv {

// The loader object's scale is the skin's scale for the screen times this.
inline constexpr float kSkinLoaderScale = 1.735593f;
// The battle lobby draws its cards with the skin's battle offset.
inline constexpr std::string_view kBattleLobbyScene = "RankScenes";

struct SkinPicture {
    std::vector<SpriteRef*> layers;
};

// A grade-conditioned skin draws only its layers marked All or `condition`. Any other draws at most four: the
// first base (alternate when asked and set), the second base (`altBase2`, else alternate when asked, else its
// own), the third base and `overlay`; empty slots are left out.
[[nodiscard]] SkinPicture PlanSkinPicture(Skin& skin, SpriteRef* overlay, bool useAlt, SpriteRef* altBase2,
                                          SkinCondition condition);

// The offset every layer moves by.
[[nodiscard]] glm::vec2 SkinLayerOffset(const Skin& skin, std::string_view activeScene, bool isBattleScene);

}  // namespace zv
