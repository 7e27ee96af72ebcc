// The small parts around the main menu: the carnival entrance (the special play of the Chaotic charts) with its
// lock hints and first-time introduction, the closing story of the first carnival, the challenge badge with the
// time left of the time-limited courses, and a season element that hides itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {

class Graphic;
class Image;
class Label;
class Object;
struct FrontServices;

// Which hint the closed entrance shows, and which notice a tap on it gives.
enum class CarnivalLock { None, StoryAndLevel, StoryOnly, LevelOnly };
// The fool flag counts on the side of the missing level here, unlike the entrance's own test.
[[nodiscard]] CarnivalLock CarnivalLockOf(int totalLevel, bool fool, bool viewed);
[[nodiscard]] bool CarnivalLegible(int totalLevel, bool fool, bool viewed);

class CarnivalButton : public ComponentOf<CarnivalButton> {
public:
    static constexpr int kLevel = 30;
    static constexpr Color kClosedTint{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr const char* kIntroScript = "story/DM-1";
    static constexpr const char* kSecondScript = "story/DM-3";

    Ref<Graphic> image;
    Ref<Object> unlockTips, unlockTips2, unlockTips3;

    [[nodiscard]] bool Legible();
    void Jump();
    // Opens the track list of every album under the carnival signal when the selection scene next starts.
    static void PrepareEntranceDataMiningUI();
    static void StartCarnivalIntro(FrontServices* services, std::string script, std::string storyIndex,
                                   std::string hijack);

protected:
    void Start() override;

private:
    FrontServices* Services();
};

class CarnivalOutroStory : public ComponentOf<CarnivalOutroStory> {
public:
    static constexpr const char* kOutroScript = "story/DM-4";
    void CarnivalNoticeStory();
};

// The time left of the soonest-ending time-limited course: (found, days, hours).
struct ChallengeTimeLeft {
    bool found = false;
    std::int64_t days = 0;
    std::int64_t hours = 0;
};
[[nodiscard]] ChallengeTimeLeft TimeLeftOf(const std::vector<std::pair<bool, std::int64_t>>& limits,
                                           std::int64_t now);

class ChallengeDisplay : public ComponentOf<ChallengeDisplay> {
public:
    static constexpr float kFadeIn = 1.0f;  // seconds
    std::vector<SpritePtr> sprites;
    Ref<Object> SpChallengeFrame;
    Ref<Label> SpChallengeTimeLeft;
    // The time-limited courses the server offers now: (isTimeLimited, untilTime); the app's challenge holder.
    inline static std::vector<std::pair<bool, std::int64_t>> activeLimits;

    [[nodiscard]] ChallengeTimeLeft GetSpChallengeTimeLeft() const;

protected:
    void OnEnabled() override;
    void Update() override;

private:
    float fade_ = -1.0f;
};

class RankSeason : public ComponentOf<RankSeason> {
protected:
    void Start() override;
};

}  // namespace zv
