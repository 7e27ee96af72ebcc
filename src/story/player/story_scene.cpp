/*
 * Carries a story from the hand-over statics to the next scene. Start chooses a script and gives
 * it to the scripter, whose callbacks lead back here: a script error leaves the story unread, a
 * normal end goes through Ended, where EndStory returns the step to take. The scene changes all
 * pass through Leave. The scripter, save, chapters and other settings have to be filled in before
 * Start runs.
 */
#include "story/player/story_scene.h"

#include "base/log.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "core/scenes/scene_man.h"
#include "story/player/scripter.h"
#include "story/player/story_end.h"
#include "story/player/story_hand_over.h"
#include "story/player/story_translation.h"

namespace zv::story {

namespace {

constexpr const char* kStoryScene = "Scenes/Story";

// Empty both when there is no GlobalStaticInfo and when no section is selected.
std::optional<std::string> SelectedSection() {
    const GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    return info ? info->selectedSection : std::nullopt;
}

}  // namespace

bool StoryTransitionRunning() {
    const SceneMan* manager = SceneMan::Instance();
    // Without a manager there is no transition to wait for, so the story can run in a scene opened
    // on its own.
    return manager && !manager->isTransitionEnded;
}

void StoryScene::Start() {
    if (!scripter) {
        log::Error("The story scene has no story player.");
        return;
    }
    const std::string key = StoryHandOver::StoryIndex;
    const std::optional<std::string> section = SelectedSection();
    std::optional<StoryScriptAsset> sectionScript;
    if (section) {
        for (const Chapter* chapter : chapters) {
            for (const POI& poi : chapter->map) {
                // The first match is kept, so with a key present twice the order of `chapters`
                // decides.
                if (poi.section.key == *section && !sectionScript) {
                    sectionScript = StoryScriptAsset{poi.section.key, poi.section.storyScripter};
                }
            }
        }
    }
    std::string script;
    try {
        // An empty translation stands in when none is set, since ChooseScript is given a reference
        // and not a pointer.
        const StoryTranslation none({});
        script = ChooseScript({key, sectionScript, StoryHandOver::Script, {"test", testSource}, language},
                              translation ? *translation : none);
    } catch (const std::exception& error) {
        log::Error("The story {} has no script: {}", key, error.what());
        Leave(LeaveUnreadStory().scene);
        return;
    }
    StoryHandOver::Script = script;
    // The callbacks are set before Play, so that whatever it reports already has a handler.
    scripter->transitionRunning = [] { return StoryTransitionRunning(); };
    scripter->onEnd = [this] { Ended(); };
    scripter->onScriptError = [this](const std::string&) { Leave(LeaveUnreadStory().scene); };
    scripter->Play(script, key, StoryHandOver::StoryTitle);
}

// goTo takes precedence over the manager. With neither, the error is logged and the scene stays as
// it is.
void StoryScene::Leave(const std::string& scene) {
    if (goTo) {
        goTo(scene);
    } else if (SceneMan* manager = SceneMan::Instance()) {
        manager->IssueTransition(scene, false);
    } else {
        log::Error("No scene transition manager to leave the story for {}.", scene);
    }
}

void StoryScene::Ended() {
    if (!save) {
        log::Error("The story ended with no save to record it in.");
        Leave(LeaveUnreadStory().scene);
        return;
    }
    const StoryExit exit = EndStory({StoryHandOver::StoryIndex, SelectedSection(), chapters}, *save, ports);
    // Copied out of the scene because the answer may come after the scene is gone; the choice is
    // then still recorded, and just the scene change is skipped. The save must therefore outlive
    // the question.
    SaveState* progress = save;
    std::visit(
        [&](const auto& step) {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, GoToScene>) {
                Leave(step.scene);
            } else if constexpr (std::is_same_v<Step, ReloadStory>) {
                // Leaving for this same scene makes Start run again with whatever the hand-over
                // then holds.
                Leave(kStoryScene);
            } else if constexpr (std::is_same_v<Step, AskPupaChoice>) {
                const Ref<StoryScene> self(this);
                auto answer = [self, progress](bool yes) {
                    const GoToScene next = AnswerPupaChoice(yes, *progress);
                    if (self) self.Get()->Leave(next.scene);
                };
                if (askPupaChoice) {
                    askPupaChoice(answer);
                } else {
                    answer(false);
                }
            } else {
                const Ref<StoryScene> self(this);
                auto ok = [self] {
                    if (self) self.Get()->Leave(kChapterMapScene);
                };
                if (showDiscountHint) {
                    showDiscountHint(ok);
                } else {
                    ok();
                }
            }
        },
        exit);
}

}  // namespace zv::story
