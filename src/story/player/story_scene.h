// Runs one story in the story scene: picks the script for the handed-over key, plays it, and at the end applies
// the story's rules and leaves for the scene they name.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "story/player/bus_story_end_ports.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {
struct Chapter;
struct SaveState;
}  // namespace zv

namespace zv::story {

class Scripter;
class StoryTranslation;

class StoryScene : public ComponentOf<StoryScene> {
public:
    Ref<Scripter> scripter;
    const StoryTranslation* translation = nullptr;  // outlives the scene
    SaveState* save = nullptr;
    std::vector<const Chapter*> chapters;  // main chapters first
    std::string language = "zh";           // the "language" preference
    std::string testSource;                // read when no script was handed over
    BusStoryEndPorts ports;

    // Scene changes; by default through the scene transition manager, without waiting for a ready signal.
    std::function<void(const std::string& scene)> goTo;
    // The butterfly chapter's two-choice question and the one-button discount hint; without them the answer is
    // no and the hint is skipped.
    std::function<void(std::function<void(bool yes)>)> askPupaChoice;
    std::function<void(std::function<void()> ok)> showDiscountHint;

    void Start() override;

private:
    void Leave(const std::string& scene);
    void Ended();
};

// Whether the scene transition manager is still covering the screen.
[[nodiscard]] bool StoryTransitionRunning();

}  // namespace zv::story
