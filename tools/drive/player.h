// What the drive tool and the tests do as a player of the whole game on a headless host: find the title's tap
// area, answer the game's dialogs as a player does, and keep game time to the wall clock while a backend answers
// in real time.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/scenes/scene_man.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "ui/dialogs/dialogs.h"

namespace zv {

inline constexpr double kPlayerFrame = 1.0 / 60;  // a frame at 60 a second

// Game seconds for the next frame: at most `most`, and never more than the wall clock has run since the last one
// (the backend answers in real time, and a request's time-out counts on the game's clock).
inline double WallPacedStep(std::optional<std::chrono::steady_clock::time_point>& last, double most) {
    const auto now = std::chrono::steady_clock::now();
    const double wall = last ? std::chrono::duration<double>(now - *last).count() : kPlayerFrame;
    last = now;
    return std::min(most, wall);
}

// The cover the scene manager holds while a scene change runs, or null.
inline Object* TransitionCoverShown() {
    SceneMan* manager = SceneMan::Instance();
    if (!manager) return nullptr;
    for (const auto& child : manager->GetObject().Children()) {
        if (child->Name() == "TransitionCover") return child.get();
    }
    return nullptr;
}

// Whether a scene change is still under way: its cover is up, or the manager has not finished it.
inline bool SceneChangeRunning() { return SceneMan::IsOnTransition || TransitionCoverShown() != nullptr; }

// The title's tap area in the active screen; none elsewhere.
inline Object* TitleTapArea(World& world) {
    const Scene* scene = world.Scenes().Active();
    if (!scene) return nullptr;
    for (Object* root : scene->Roots()) {
        if (Object* found = root->FindChild("Tap Area")) return found;
    }
    return nullptr;
}

// What a player says to the game's dialogs, and what the dialogs said.
struct DialogAnswers {
    std::vector<std::string> notices;    // title|body of each notice dismissed
    std::vector<std::string> questions;  // bodies of the questions answered
    bool answerYes = true;               // the download of missing packs is confirmed
    // How many times running one question is answered yes before the player gives up and says no (a retry
    // offered again and again); 0 for always yes.
    int patience = 0;
    std::string lastQuestion;  // the question last seen, and how many showings of it ran
    int showingsInARow = 0;
    bool questionShowing = false;
    int namePrompts = 0;
    int celebrations = 0;
    std::string nameToEnter = "Tester";
};

// How a dialog's button is pressed: at once through the button, or by a finger that lands a frame or more later.
enum class Answering { AtOnce, ByFinger };

inline std::string NoticeText(const ui::DialogView& view) {
    return (view.title ? view.title->Text() : std::string()) + "|" + (view.body ? view.body->Text() : std::string());
}

// Answers the dialogs open now as a player does: a notice is read and dismissed, the terms accepted, a
// celebration closed, the name entered, a question answered. `press(view, index)` presses a button. A press at
// once is recorded once it took (a press before the dialog is ready does not count); a finger's is recorded when
// the dialog is first seen.
template <class Press>
void AnswerDialogs(DialogAnswers& answers, Answering how, Press&& press) {
    ui::Dialogs* dialogs = ui::Dialogs::Instance();
    if (!dialogs) return;
    const bool finger = how == Answering::ByFinger;
    const auto open = [finger](const ui::DialogView& view) {
        return view.root && (finger ? view.root->ActiveInHierarchy() : view.root->ActiveSelf()) && !view.answered;
    };
    // Presses the button and tells whether the answer is to be recorded now.
    const auto answer = [&](ui::DialogView& view, std::size_t index, const std::vector<std::string>* seen,
                            const std::string& text) {
        if (finger) {
            press(view, index);
            return seen == nullptr || seen->empty() || seen->back() != text;
        }
        press(view, index);
        return view.answered;
    };
    if (open(dialogs->privacy)) press(dialogs->privacy, 0);
    if (open(dialogs->confirm)) {
        const std::string text = NoticeText(dialogs->confirm);
        if (answer(dialogs->confirm, 0, &answers.notices, text)) answers.notices.push_back(text);
    }
    for (ui::DialogView* view : {&dialogs->unlockTrack, &dialogs->charUnlock, &dialogs->unlockTitle,
                                 &dialogs->unlockFrame}) {
        if (!open(*view) || view->buttons.empty()) continue;
        // A character's dialog offers a visit to the collection first; the celebration's close is the last.
        const std::size_t close = view == &dialogs->charUnlock ? view->buttons.size() - 1 : 0;
        if (answer(*view, close, nullptr, {}) && !finger) ++answers.celebrations;
    }
    if (open(dialogs->username) && dialogs->username.input) {
        if (dialogs->username.input->Text() != answers.nameToEnter) dialogs->username.input->SetText(answers.nameToEnter);
        if (answer(dialogs->username, 0, nullptr, {}) && !finger) ++answers.namePrompts;
    }
    if (open(dialogs->yesOrNo)) {
        const std::string text = dialogs->yesOrNo.body ? dialogs->yesOrNo.body->Text() : std::string();
        if (!answers.questionShowing) {
            answers.questionShowing = true;
            answers.showingsInARow = text == answers.lastQuestion ? answers.showingsInARow + 1 : 1;
            answers.lastQuestion = text;
        }
        const bool yes = answers.answerYes && (answers.patience <= 0 || answers.showingsInARow <= answers.patience);
        if (answer(dialogs->yesOrNo, yes ? 0 : 1, &answers.questions, text)) answers.questions.push_back(text);
    } else {
        answers.questionShowing = false;
    }
    // A story's own questions: the butterfly chapter's choice is answered as the others are, a story's lines
    // by their first.
    if (open(dialogs->yesOrNoPupa) && dialogs->yesOrNoPupa.buttons.size() > 1) {
        const std::string text = dialogs->yesOrNoPupa.body ? dialogs->yesOrNoPupa.body->Text() : std::string();
        if (answer(dialogs->yesOrNoPupa, answers.answerYes ? 0 : 1, &answers.questions, text))
            answers.questions.push_back(text);
    }
    if (open(dialogs->storySelectText) && !dialogs->storySelectText.buttons.empty()) {
        (void)answer(dialogs->storySelectText, 0, nullptr, {});
    }
}

// Whether any of the game's dialogs is on screen.
inline bool AnyDialogShown() {
    ui::Dialogs* dialogs = ui::Dialogs::Instance();
    if (!dialogs) return false;
    for (const ui::DialogView* view : {&dialogs->privacy, &dialogs->confirm, &dialogs->unlockTrack, &dialogs->charUnlock,
                                       &dialogs->unlockTitle, &dialogs->unlockFrame, &dialogs->username,
                                       &dialogs->yesOrNo, &dialogs->yesOrNoPupa, &dialogs->storySelectText}) {
        if (view->root && view->root->ActiveInHierarchy()) return true;
    }
    return false;
}

// A press at once, through the button itself.
inline void PressAtOnce(ui::DialogView& view, std::size_t index) { view.buttons.at(index).button->Press(); }

}  // namespace zv
