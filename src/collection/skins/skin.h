// A character's skin: the layered picture (base layers, an alternate base, an overlay per grade, or a free list of
// grade-conditioned layers), its scales for the screen's shape and its offsets. The registry owns every skin for
// the whole run; a skin owns the load handles of its layers, which Preload opens and Unload releases.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "collection/skins/sprite_ref.h"
#include "content/catalogue/grade.h"

namespace zv {

// Which layers of a grade-conditioned skin are drawn: All under every condition, Default for the plain (menu)
// picture, otherwise the grade index + 1.
enum class SkinCondition : int {
    All = -1, Default = 0, InfPlus, Inf, AaaPlus, Aaa, AaPlus, Aa, APlus, A, B, C, D,
};

// The side event's outcome of a play.
enum class ShikaEnum : int {
    All = -1, Default = 0, GCB, Burn, VelKor, Milk, Heartpoint, CV, Sakura, SummerMemories, Grin, Conflict, AD, FC,
    ZeroScore, Mystery, Soothing, HardCore, Random,
};

// The condition of a play's score: its grade index + 1; any score below every threshold takes D.
[[nodiscard]] SkinCondition ConditionOfScore(int score);

// The per-grade replacements of the second base layer, best grade first.
struct AltBaseOverrides {
    std::array<SpriteRef, kGradeCount> byGrade;

    // The replacement for the score's grade, or the nearest lower grade that has one; none when no grade has.
    [[nodiscard]] SpriteRef* GetOverlayByScore(int score);
    // The references with a key, in grade order.
    [[nodiscard]] std::vector<SpriteRef*> Traverse();
};

struct BestSkin {
    struct DisplayLayer {
        std::string comment;
        std::vector<SkinCondition> onConditions;
        std::vector<SpriteRef> applySprites;  // bottom to top
    };
    struct ShikaLayer {
        std::string comment;
        std::vector<ShikaEnum> shikaEnums;
        std::vector<SpriteRef> applySprites;
    };
    std::vector<DisplayLayer> layers;
};

// What the display names are read from (the translator in the game).
class SkinTexts {
public:
    virtual ~SkinTexts() = default;
    [[nodiscard]] virtual bool Exists(std::string_view key) const = 0;
    [[nodiscard]] virtual std::string Item(std::string_view key) const = 0;
};

struct Skin {
    // The aspect ratios between which the scale moves; these exact values, not 4/3 and 16/9.
    static constexpr float kAspectNarrow = 1.333f;
    static constexpr float kAspectWide = 1.778f;

    std::string name;  // the skin id: character id + "/" + skin name
    bool isAwaken = false;
    std::string avatar;  // asset key of the small portrait
    float scale43 = 1.0f;
    float scale169 = 1.0f;
    glm::vec2 positionDelta{0.0f};
    glm::vec2 battlePositionOffset{0.0f};
    SpriteRef baseLayer1, baseLayer2, baseLayer3;
    SpriteRef altBaseLayer1, altBaseLayer2;
    SpriteRef ovDefault;
    std::array<SpriteRef, kGradeCount> overlays;  // INF+ first, D last
    AltBaseOverrides altBaseOverrides;
    bool useBestSkin = false;
    BestSkin bestSkin;
    std::vector<BestSkin::ShikaLayer> shikaLayers;
    bool isLoaded = false;
    std::string overrideIllustrator;

    // The part of the name before the first '/', or the whole name.
    [[nodiscard]] std::string CharacterID() const;
    [[nodiscard]] std::string OverrideTKey() const;
    [[nodiscard]] std::string CommentTKey() const;
    [[nodiscard]] std::string CharacterName(const SkinTexts& texts) const;
    [[nodiscard]] std::string DisplayNameBody(const SkinTexts& texts) const;
    [[nodiscard]] std::string DisplayComment(const SkinTexts& texts) const;
    [[nodiscard]] std::string DisplayName(const SkinTexts& texts) const;
    [[nodiscard]] std::string DisplayNameRich(const SkinTexts& texts) const;

    // Every reference Preload loads and Unload releases, in drawing order.
    [[nodiscard]] std::vector<SpriteRef*> Traverse();
    void Preload(SpriteSource& source);
    void Unload();

    // The scale for a screen of this width over height.
    [[nodiscard]] float GetScale(float aspect) const;
    // The overlay of the score's grade, or of the nearest lower grade that has one, else ovDefault.
    [[nodiscard]] SpriteRef& GetOverlayByScore(int score);
};

}  // namespace zv
