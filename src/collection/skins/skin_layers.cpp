/*
 * Chooses the sprite references to draw, bottom to top, and the offset for the scene; it loads and
 * changes nothing.
 */
#include "collection/skins/skin_layers.h"

#include <algorithm>

namespace zv {

SkinPicture PlanSkinPicture(Skin& skin, SpriteRef* overlay, bool useAlt, SpriteRef* altBase2,
                            SkinCondition condition) {
    SkinPicture picture;
    if (skin.useBestSkin) {
        for (BestSkin::DisplayLayer& layer : skin.bestSkin.layers) {
            const auto& on = layer.onConditions;
            // One match is enough, and a layer with an empty condition list is not drawn.
            const bool applies = std::find(on.begin(), on.end(), SkinCondition::All) != on.end() ||
                                 std::find(on.begin(), on.end(), condition) != on.end();
            if (!applies) continue;
            for (SpriteRef& ref : layer.applySprites) picture.layers.push_back(&ref);
        }
        return picture;
    }
    auto firstSet = [](std::initializer_list<SpriteRef*> choices) -> SpriteRef* {
        for (SpriteRef* ref : choices) {
            if (ref && ref->KeyValid()) return ref;
        }
        return nullptr;
    };
    // Each slot takes its first choice with a key. A given altBase2 wins even without useAlt; if
    // it is null or keyless, the second slot falls back to the alternate, when asked, and then to
    // the skin's own base.
    SpriteRef* const layers[] = {
        firstSet({useAlt ? &skin.altBaseLayer1 : nullptr, &skin.baseLayer1}),
        firstSet({altBase2, useAlt ? &skin.altBaseLayer2 : nullptr, &skin.baseLayer2}),
        firstSet({&skin.baseLayer3}),
        firstSet({overlay}),
    };
    for (SpriteRef* ref : layers) {
        if (ref) picture.layers.push_back(ref);
    }
    return picture;
}

glm::vec2 SkinLayerOffset(const Skin& skin, std::string_view activeScene, bool isBattleScene) {
    // The battle offset needs both: the lobby scene active and no battle running.
    return activeScene == kBattleLobbyScene && !isBattleScene ? skin.battlePositionOffset : skin.positionDelta;
}

}  // namespace zv
