// The user header: the strip at the top of the menu screens with the player's name, avatar, total exploration
// level, rating on the plate of its band, the two wallet counters, the current title on its plate and the current
// background. It owns no data: it redraws from the account values when the save's version moves, and plays the
// wallet bursts and the rating boost that the wallet and rating operations ask every live header for.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "progress/progress_ports.h"
#include "ui/widgets/node.h"

namespace zv {

class AsyncPicture;
class BackendAPI;
class CanvasGroup;
class Label;
class Preferences;
class RectTransform;
struct SaveState;
namespace kit {
class CoverArt;
class PanelShape;
}

struct UserHeaderPorts {
    SaveState* save = nullptr;
    Preferences* preferences = nullptr;  // the rating display way and the name shown
    BackendAPI* api = nullptr;           // the backend account name
    std::function<std::string()> platformName;  // default: the platform player's display name, or "TESTER"
    std::function<std::string()> skinId;         // the current skin, drawn as the avatar; default: the save's
    std::function<std::string()> avatarKey;      // its avatar picture; default: the skin registry's
    std::function<std::string(std::string_view)> text;  // default: the interface texts
    std::function<void()> openCollection;        // default: the scene manager's transition to the collection
    std::vector<int> ratingBorders;  // five, highest first; empty: the rating ranks' instance, else the defaults
};

class CommonUserInfo : public Component {
public:
    explicit CommonUserInfo(UserHeaderPorts ports);

    // The live headers, in the order they were made.
    [[nodiscard]] static const std::vector<CommonUserInfo*>& Live();

    // The rating as shown: "12.34" and "56".
    [[nodiscard]] static std::string RatingMain(double value);
    [[nodiscard]] static std::string RatingSmall(double value);
    // The first band whose border the rating reaches; none below them all.
    [[nodiscard]] std::optional<int> Band(int rating) const;

    void SetAvatar();
    [[nodiscard]] std::string Username() const;
    void UpdateRatingDisplayOnSceneLoad();
    void UpdateAchievementTitleOnSceneLoad();
    void OpenCollectionScenes();
    void OnClickRankAndRating();
    void TryBoostRatingDisplay(int toRating);
    void ForceRefresh() { t = 0.0f; }
    void BurstDataParticle(int delta);
    void BurstNavidata(int delta);
    // The enable step: reads the account again.
    void Reread();

    // Parts, set by BuildUserHeader.
    Ref<Label> levelText, dataParticleText, navidataText, usernameText;
    Ref<Label> burstDataParticleText, burstNavidataText;
    Ref<kit::CoverArt> avatar;
    Ref<kit::PanelShape> ratingBackground;
    Ref<Label> ratingText, ratingSmallText, ratingAddedText;
    Ref<CanvasGroup> ratingZone;
    Ref<RectTransform> ratingAddedTransform;
    Ref<CanvasGroup> sRankAnimCanvasGroup;
    Ref<Object> titleRainbowShine;
    Ref<kit::PanelShape> titleBoard;
    Ref<kit::CoverArt> backgroundBoard;
    // The pictures from the packs over the drawn avatar, title plate and background, when the packs have them.
    Ref<AsyncPicture> avatarPicture, titlePicture, backgroundPicture;
    Ref<Label> titleText;

    std::int64_t refreshedDbVersion = 0;
    float t = 0.0f;
    int savedRating = 0;
    bool isClickRankAndRating = false;
    int plateBand = -1;  // the band whose plate is shown

    static constexpr float kSmallHiddenX = 124.0f;
    static constexpr float kSmallShownX = 164.0f;
    // The band colours, top band first.
    static const Color kBandColours[5];

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void Update() override;
    void OnDestroyed() override;

private:
    void RatingDisplay();
    void TitlePlate();
    void FullRedraw();
    void ShowPlate(int band, float alpha);
    [[nodiscard]] int DisplayWay() const;
    [[nodiscard]] float BurstNumber(const Label& label) const;
    Routine Slide(float fromAlpha, float toAlpha, float fromX, float toX);
    Routine ChangeRank(int fromBand, int toBand);
    Routine Boost(int fromRating, int toRating, bool smallRatingTextFly, glm::vec2 start);

    UserHeaderPorts ports_;
};

// Every live header, for the wallet and rating operations.
class LiveUserHeaders final : public UserHeadersPort {
public:
    void BurstDataParticles(int change) override;
    void BurstNavidata(int change) override;
    void BoostRating(int toRating) override;
    void Refresh() override;
};

// The header strip at the top right of `parent`.
CommonUserInfo& BuildUserHeader(kit::Node parent, UserHeaderPorts ports);

}  // namespace zv
