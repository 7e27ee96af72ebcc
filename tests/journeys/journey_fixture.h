// The whole game on a headless host, signed in against a backend of its own, driven by touch: dialogs are
// answered with a finger on their buttons, and game time keeps to the wall clock only while the backend is asked.
#pragma once

#include "front/front_fixture.h"

#include "engine/assets/assets.h"
#include "engine/input/input_system.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/rect_transform.h"
#include "story/chapters/chapter_rules.h"

#include <cstdlib>

namespace zv::front_testing {

inline void Picture(Host& host, const std::string& name) {
    if (const char* folder = std::getenv("ZV_JOURNEY_PICTURES")) host.RequestScreenshot(std::filesystem::path(folder) / name);
}

class TouchGame : public FrontGame {
protected:
    void SetUp() override {
        // The story's process-wide values, for a run of several journeys in one process.
        story::ChapterSelection::InitStoryChapterKey = "prelude";
        story::ChapterSelection::AutoEnterStoryChapter = false;
        FrontGame::SetUp();
    }
    // One frame of game time; open dialogs are answered with a finger on their buttons.
    // While the backend is asked something, game time keeps to the wall clock, as request time-outs count on it.
    void Step(double dt = kFrame) {
        if (paced) {
            const auto now = std::chrono::steady_clock::now();
            const double wall = lastStep_ ? std::chrono::duration<double>(now - *lastStep_).count() : dt;
            if (wall < dt) std::this_thread::sleep_for(std::chrono::duration<double>(dt - wall));
            lastStep_ = std::chrono::steady_clock::now();
        } else {
            lastStep_.reset();
        }
        // Loads decode on workers in real time: the game waits for them in tiny frames, as a slow device would.
        if (Assets* assets = GameWorld().TryService<Assets>()) {
            for (int i = 0; i < 20000 && assets->Pending() > 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                host_->Frame(0.0001);
            }
        }
        gameSeconds += dt;
        host_->Frame(dt);
        AnswerDialogs(*this, Answering::ByFinger, [this](const ui::DialogView& view, std::size_t index) {
            if (index < view.buttons.size() && view.buttons[index].button) TapOn(view.buttons[index].button->GetObject());
        });
    }
    bool StepUntil(const std::function<bool()>& done, double gameBound) {
        const double until = gameSeconds + gameBound;
        while (!done() && gameSeconds < until) {
            Step();
            std::this_thread::yield();
        }
        return done();
    }
    // A finger down and up on the middle of the object, a frame apart.
    void TapOn(const Object& object) {
        if (object.GetComponent<RectTransform>() == nullptr) return;
        const glm::vec2 at = CentreOf(object);
        // As a player would, wait out what covers the target for a moment (a scene change's cover, a fading veil).
        WaitUncovered(GameWorld(), at, object, 1800, [this] {
            host_->Frame(kFrame);
            gameSeconds += kFrame;
        });
        const int id = ++finger_;
        Inject(*host_, TouchPhase::Began, id, at);
        host_->Frame(kFrame);
        gameSeconds += kFrame;
        Inject(*host_, TouchPhase::Ended, id, at);
    }
    // A finger drawn across the screen over a few frames, as a swipe. With `hold`, the finger rests at the end
    // before it lifts, so that what it dragged stops there instead of gliding on.
    void Swipe(glm::vec2 from, glm::vec2 to, bool hold = false) {
        const int id = ++finger_;
        Inject(*host_, TouchPhase::Began, id, from);
        Step();
        for (int i = 1; i <= 10; ++i) {
            Inject(*host_, TouchPhase::Moved, id, from + (to - from) * (float(i) / 10.0f));
            Step();
        }
        for (int i = 0; hold && i < 20; ++i) {
            Inject(*host_, TouchPhase::Moved, id, to);
            Step();
        }
        Inject(*host_, TouchPhase::Ended, id, to);
        Step();
    }
    // Swipes the map until the object stands in the middle part of the screen: sideways, and up or down where the
    // map is taller than the screen.
    void SwipeIntoView(const Object& object) {
        const float w = float(host_->ScreenWidth()), h = float(host_->ScreenHeight());
        for (int i = 0; i < 12; ++i) {
            const glm::vec2 at = CentreOf(object);
            const bool across = at.x > w * 0.15f && at.x < w * 0.85f;
            const bool down = at.y > h * 0.25f && at.y < h * 0.75f;
            if (across && down) return;
            const float dx = across ? 0.0f : std::clamp(w * 0.5f - at.x, -w * 0.4f, w * 0.4f);
            const float dy = down ? 0.0f : std::clamp(h * 0.5f - at.y, -h * 0.3f, h * 0.3f);
            // The finger goes down on the map itself, between its tiles, as a player's would.
            float row = 0.45f;
            for (const float y : {0.45f, 0.6f, 0.3f, 0.75f, 0.2f, 0.9f}) {
                const Object* hit = GameWorld().Service<EventSystem>().Hit({w * 0.5f - dx / 2, h * y - dy / 2});
                bool onButton = false;
                for (const Object* o = hit; o && !onButton; o = o->Parent()) onButton = o->GetComponent<Button>() != nullptr;
                if (!onButton) {
                    row = y;
                    break;
                }
            }
            Swipe({w * 0.5f - dx / 2, h * row - dy / 2}, {w * 0.5f + dx / 2, h * row + dy / 2}, true);
            StepUntil([] { return false; }, 1.0);
        }
    }
    // The first active object of that name in any loaded scene.
    Object* Named(const std::string& name) { return ActiveNamed(GameWorld(), name, true); }
    template <class T>
    T* Anywhere() {
        for (Scene* scene : GameWorld().Scenes().Loaded()) {
            for (Object* root : scene->Roots()) {
                if (T* found = root->GetComponentInChildren<T>(false)) return found;
            }
        }
        return nullptr;
    }
    // Taps the named object until `done`: a tap that lands while a scene change still covers the screen, or while
    // a dialog closes, is lost, and a player taps again.
    bool TapUntil(const std::string& name, const std::function<bool()>& done, int attempts = 6) {
        for (int i = 0; i < attempts && !done(); ++i) {
            StepUntil([&] { return DialogsQuiet(); }, 3.0);
            TapNamed(name, 3.0);
            StepUntil(done, 2.0);
        }
        return done();
    }
    // No dialog open or waiting to open.
    bool DialogsQuiet() { return !AnyDialogShown(); }
    bool TapNamed(const std::string& name, double bound = 20.0) {
        if (!StepUntil([&] { return Named(name) != nullptr; }, bound)) return false;
        TapOn(*Named(name));
        Step();
        return true;
    }

    bool paced = false;
    int finger_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastStep_;
};

}  // namespace zv::front_testing
