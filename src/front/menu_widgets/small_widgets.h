// The small components of the menu-side screens: the one-time review prompt after the story's ending, the story
// progress label, the web page entry, the mission model and the rate-prompt controller.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "ui/widgets/node.h"

namespace zv {

class Label;
class StoryMeta;
struct SaveState;

struct ReviewPromptPorts {
    SaveState* save = nullptr;
    // The two-button question; the routine ends when it closed, with *yes set. Default: the dialog host.
    std::function<Routine(std::string title, std::string body, bool* yes)> askYesNo;
    std::function<std::string(const std::string&)> text;  // default: the interface texts
    // Opens the game's page in the platform's store. Default: the given address in the browser.
    std::function<void()> openStorePage;
    std::string storePageAddress;
};

class AskForReviewController : public Component {
public:
    static constexpr const char* kAnsweredKey = "end_of_chapter_2_ask_for_review";
    explicit AskForReviewController(ReviewPromptPorts ports);
    [[nodiscard]] bool Done() const { return done_; }

protected:
    void Start() override;

private:
    Routine Ask();
    ReviewPromptPorts ports_;
    bool done_ = false;
};

class MenuProgressReport : public Component {
public:
    MenuProgressReport(SaveState& save, const StoryMeta* meta) : storyMeta(meta), save_(&save) {}
    const StoryMeta* storyMeta;
    Ref<Label> storyText;

protected:
    void Start() override;

private:
    SaveState* save_;
};

// The web page entry: a "new" badge and no behaviour.
class MenuWebUI : public Component {
public:
    Ref<Object> newUI;
};

// The mission model: records only.
struct MissionManager {
    enum class Link { None = 0, And = 1, Or = 2 };
    enum class RequirementType { LevelReach = 0, StoryRead = 1 };
    enum class RewardType { TrackUnlock = 0, RelicUnlock = 1, CharacterUnlock = 2, DataParticle = 3, Navidata = 4 };

    struct Requirement {
        RequirementType type = RequirementType::LevelReach;
        std::vector<std::string> parameters;
    };
    struct RequirementBlock {
        std::vector<RequirementBlock> requirementBlock;  // the nested block, when there is one
        Link link = Link::None;
        bool isBlanket = false;
    };
    struct Mission {
        bool isLocalMission = false;
        std::string key;
        [[nodiscard]] std::string DisplayName(const std::function<std::string(const std::string&)>& text) const {
            return text("mission_name_" + key);
        }
        [[nodiscard]] std::string DisplayRequirement() const { return ""; }
        [[nodiscard]] std::string GetDisplayRequirement() const { return ""; }
    };
};

// The rate-this-app prompt's controller: every hook reports that it is not implemented; the review prompt above is
// the one the game shows.
class MyRateMyAppController {
public:
    struct NotImplemented : std::logic_error {
        NotImplemented() : std::logic_error("The method or operation is not implemented.") {}
    };
    [[nodiscard]] bool CanShowPrompt() const { throw NotImplemented(); }
    void OnRemindLaterPressed() { throw NotImplemented(); }
    void OnCancelPressed() { throw NotImplemented(); }
    void OnOkPressed() { throw NotImplemented(); }
};

// The review prompt on `parent` (it shows nothing of its own); the progress label as a caption.
AskForReviewController& BuildReviewPrompt(kit::Node parent, ReviewPromptPorts ports);
MenuProgressReport& BuildProgressReport(kit::Node parent, SaveState& save, const StoryMeta* storyMeta,
                                        glm::vec2 offset = {0.0f, 0.0f}, kit::Anchor anchor = kit::Anchor::Centre);

}  // namespace zv
