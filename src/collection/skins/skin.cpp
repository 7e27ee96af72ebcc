/*
 * Resolves a skin's names, scale and grade pictures, and opens or releases its sprite handles.
 * Traverse decides which references belong to the skin, and Preload and Unload both work from that
 * list. The pointers handed out point into the skin itself, so they last only as long as it stays
 * where it is.
 */
#include "collection/skins/skin.h"

#include <algorithm>
#include <optional>

namespace zv {
namespace {

constexpr std::string_view kCharacterNamePrefix = "character_name_";
constexpr std::string_view kAwakenPostfix = "skin_postfix_awaken";

std::string Slashless(std::string text) {
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

// The first grade at or below the score's own that `has` accepts.
template <class Has>
std::optional<int> GradeAtOrBelow(int score, Has has) {
    // Grades run from best to worst, so the first threshold the score reaches is its own grade;
    // the inner loop then walks on to worse grades until one is accepted.
    for (int i = 0; i < kGradeCount; ++i) {
        if (score < GradeScore[size_t(i)]) continue;
        for (int j = i; j < kGradeCount; ++j) {
            if (has(j)) return j;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// The shift by one leaves 0 for Default: grade index 3 (AAA) becomes 4, which is Aaa.
SkinCondition ConditionOfScore(int score) { return SkinCondition(int(CalculateGrade(score)) + 1); }

SpriteRef* AltBaseOverrides::GetOverlayByScore(int score) {
    const auto grade = GradeAtOrBelow(score, [this](int j) { return byGrade[size_t(j)].KeyValid(); });
    return grade ? &byGrade[size_t(*grade)] : nullptr;
}

std::vector<SpriteRef*> AltBaseOverrides::Traverse() {
    std::vector<SpriteRef*> refs;
    for (SpriteRef& ref : byGrade) {
        if (ref.KeyValid()) refs.push_back(&ref);
    }
    return refs;
}

std::string Skin::CharacterID() const { return name.substr(0, name.find('/')); }
std::string Skin::OverrideTKey() const { return "skin_name_override_" + Slashless(name); }
std::string Skin::CommentTKey() const { return "skin_comment_" + Slashless(name); }

std::string Skin::CharacterName(const SkinTexts& texts) const {
    return texts.Item(std::string(kCharacterNamePrefix) + CharacterID());
}

std::string Skin::DisplayNameBody(const SkinTexts& texts) const {
    const std::string key = OverrideTKey();
    // An override text for this very skin wins over the character's name, which all skins with the
    // same part before '/' share.
    return texts.Exists(key) ? texts.Item(key) : CharacterName(texts);
}

std::string Skin::DisplayComment(const SkinTexts& texts) const {
    const std::string key = CommentTKey();
    return texts.Exists(key) ? texts.Item(key) : std::string();
}

std::string Skin::DisplayName(const SkinTexts& texts) const {
    std::string body = DisplayNameBody(texts);
    if (isAwaken) body += texts.Item(kAwakenPostfix);
    return body;
}

std::string Skin::DisplayNameRich(const SkinTexts& texts) const {
    std::string body = DisplayNameBody(texts);
    if (isAwaken) body += " <size=24>" + texts.Item(kAwakenPostfix) + "</size>";
    return body;
}

std::vector<SpriteRef*> Skin::Traverse() {
    std::vector<SpriteRef*> refs;
    auto keep = [&refs](SpriteRef& ref) {
        if (ref.KeyValid()) refs.push_back(&ref);
    };
    auto keepOverrides = [&refs, this] {
        for (SpriteRef* ref : altBaseOverrides.Traverse()) refs.push_back(ref);
    };
    // A grade-conditioned skin is drawn from its layer list alone, so its fixed base and overlay
    // slots are not collected.
    if (!useBestSkin) {
        for (SpriteRef* ref : {&baseLayer1, &baseLayer2, &baseLayer3, &altBaseLayer1, &altBaseLayer2}) keep(*ref);
        for (SpriteRef& ref : overlays) keep(ref);
        keep(ovDefault);
        keepOverrides();
        return refs;
    }
    for (BestSkin::DisplayLayer& layer : bestSkin.layers) {
        for (SpriteRef& ref : layer.applySprites) keep(ref);
    }
    keepOverrides();
    for (BestSkin::ShikaLayer& layer : shikaLayers) {
        for (SpriteRef& ref : layer.applySprites) keep(ref);
    }
    keepOverrides();
    return refs;
}

void Skin::Preload(SpriteSource& source) {
    if (isLoaded) return;
    // The flag makes repeated calls do nothing until Unload clears it.
    isLoaded = true;
    for (SpriteRef* ref : Traverse()) ref->Load(source);
}

void Skin::Unload() {
    // Releases whatever the flag says, so handles opened by SkinLoader::AddLayer without a Preload
    // are released too.
    for (SpriteRef* ref : Traverse()) ref->Release();
    isLoaded = false;
}

float Skin::GetScale(float aspect) const {
    const float a = std::clamp(aspect, kAspectNarrow, kAspectWide);
    // Linear between the two scales: with scale43 1.0 and scale169 1.2, an aspect of 1.6 is 0.6 of
    // the way and gives 1.12. The clamp keeps shapes outside the range at the nearer end's scale.
    return scale43 + (a - kAspectNarrow) * (scale169 - scale43) / (kAspectWide - kAspectNarrow);
}

SpriteRef& Skin::GetOverlayByScore(int score) {
    const auto grade = GradeAtOrBelow(score, [this](int j) { return overlays[size_t(j)].KeyValid(); });
    return grade ? overlays[size_t(*grade)] : ovDefault;
}

}  // namespace zv
