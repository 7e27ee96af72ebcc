// The story road over the game's own services: the scene transition manager, the dialogs, the backend's save
// upload and the translation tables. One lives on each story scene.
#pragma once

#include "engine/scene/component.h"
#include "story/chapters/story_road.h"

#include <memory>

namespace zv {
class CheckRewardInvariance;
class Preferences;
struct SaveState;
}  // namespace zv

namespace zv::story {

class GameRoad final : public ComponentOf<GameRoad>, public StoryRoad {
public:
    void GoTo(const std::string& scene) override;
    void LoadOnTop(const std::string& scene) override;
    void Notice(const std::string& title, const std::string& body, Action ok) override;
    void Ask(const std::string& title, const std::string& body, Action yes, Action no) override;
    void AskPupa(const std::string& yesText, const std::string& noText, Action yes, Action no) override;
    void OfferStoryChoices(const std::vector<std::string>& options, const std::string& speakerKey) override;
    void AnnounceTrack(const std::string& address, Action closed) override;
    void AnnounceSkin(const std::string& skinId, bool firstOfCharacter, Action closed) override;
    void Sync(int navi, int dataParticles, bool secondStash, std::function<void(bool ok)> done) override;
    void StartSync(bool quiet) override;
    [[nodiscard]] std::string Text(std::string_view key) override;
};

// What the story scenes share from the world: the save, the device preferences and the reward reconciliation.
struct StoryWorld {
    SaveState* save = nullptr;
    Preferences* preferences = nullptr;
    CheckRewardInvariance* rewards = nullptr;
};
[[nodiscard]] StoryWorld StoryWorldOf(World& world);

}  // namespace zv::story
