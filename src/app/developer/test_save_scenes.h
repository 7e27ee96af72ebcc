// Developer scenes over the save: a panel of one-tap changes to the player dictionary and the device preferences
// with the play hand-over of one track, the old local save reconciled with its cloud copy (TestTitle, TestMain)
// and the first tracks' best records with a simulated play each (TestTracks).
#pragma once

#include "content/catalogue/difficulty.h"
#include "core/save/best_score.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv {

class Label;
class Object;
class Scene;

class TestScript : public Component {
public:
    static constexpr const char* kTrack = "s/zavarozize";

    void Test0();  // the three collaboration fragment counters = 1
    void Test1();  // = 0
    void Test2();  // "global_title_background" = 12
    void Test3() {}
    void Test4();  // "resource_check_all" = 0
    // Loads the track's chart and music into the play hand-over, under the scene manager's load lock; then
    // destroys `worker`.
    static Routine _load(Ref<Object> worker, EDifficulty difficulty);
    // Starts _load on a fresh worker object.
    void LoadInvaded();
};

class TestTitle : public Component {
public:
    bool finished = false;
    bool success = false;

    // Reconciles the old local save with its cloud copy and reports whether that succeeded.
    static Routine CloudSavingSync(std::function<void(bool)> onResult);
    void GoToMainTestScene();

protected:
    void Start() override;

private:
    Routine Boot();
};

class TestMain : public Component {
public:
    void ToTestTracks();
    void DeleteDb();
    void DeleteCloudSaving();
    void FetchCloudSaving();
};

class TestTracks : public Component {
public:
    static constexpr int kShownTracks = 5;
    struct Entry {
        std::string title;
        std::string chartAddress;  // the track's last chart
        Label* label = nullptr;
    };
    std::vector<Entry> entries;
    Object* list = nullptr;  // the buttons' column

    // "{0} ({1}/{2}/{3}/{4})": title, score, perfects, goods, misses.
    [[nodiscard]] static std::string Caption(const std::string& title, const BestScoreItem& record);
    // The stored best record of a chart, or a fresh one with score 0.
    [[nodiscard]] static BestScoreRecord ShownRecord(const std::string& chartAddress);
    // The yes answer: score + 1, play time, version stamp, merge, then the silent push.
    void SimulatePlay(std::size_t index);
    void Ask(std::size_t index);

protected:
    void Start() override;
};

namespace TestUtils {
// Waits `seconds` of engine time on `owner`, then runs `action`.
Routine Delay(std::function<void()> action, double seconds);
void DeleteDb();
void DeleteCloudSaving();
bool FetchIfCloudSavingIsExist(std::vector<std::uint8_t>& bytes);
}  // namespace TestUtils

void BuildTestScript(Scene& scene);
void BuildTestTitle(Scene& scene);
void BuildTestMain(Scene& scene);
void BuildTestTracks(Scene& scene);

}  // namespace zv
