// The dialog queue's developer scene: five dialogs, one after another in the order queued, each answer logged,
// and the routine resumes only after the last.
#include <gtest/gtest.h>

#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "front/menu/test_dialog_queue.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dialogs_layout.h"

namespace zv {
namespace {

// Runs TestDialogQueue beside the dialog scene and plays the user: on every frame it looks at the
// three dialog views and presses the first button of one that is open and unanswered. The name of
// each view whose press is accepted goes into a list, which gives the order of appearance. The
// queue keeps its own log of the callbacks, and its returned flag ends the loop.
TEST(DialogQueueScene, DialogsComeInTheOrderQueuedAndTheRoutineWaitsForTheLast) {
    ui::SetTextLookup([](std::string_view) { return std::string(); });
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = 320;
    options.height = 180;
    std::string error;
    auto host = Host::Create(options, error);
    ASSERT_TRUE(host) << error;
    TestDialogQueue* queue = nullptr;
    host->GetWorld().Scenes().Define("Dialogs", ui::BuildDialogsScene);
    host->GetWorld().Scenes().Define("Test", [&](Scene& scene) {
        queue = &scene.CreateRoot("Queue").AddComponent<TestDialogQueue>();
    });
    host->GetWorld().Scenes().Load("Dialogs");
    // Additive, so that the dialog scene stays loaded beside the one that queues the dialogs.
    host->GetWorld().Scenes().Load("Test", LoadMode::Additive);
    std::vector<std::string> shown;
    // At most 600 frames, ten seconds of game time, so a stuck queue fails the assertion below
    // instead of hanging.
    for (int frame = 0; frame < 600 && !(queue && queue->returned); ++frame) {
        host->Frame(1.0 / 60);
        ui::Dialogs* dialogs = ui::Dialogs::Instance();
        for (auto [name, view] : {std::pair{"title", &dialogs->unlockTitle}, std::pair{"confirm", &dialogs->confirm},
                                  std::pair{"question", &dialogs->yesOrNo}}) {
            if (!view->root || !view->root->ActiveSelf() || view->answered || view->buttons.empty()) continue;
            view->buttons.front().button->Press();
            // A press may not be taken; the view is then tried again next frame and recorded once.
            if (view->answered) shown.push_back(name);
        }
    }
    ASSERT_TRUE(queue && queue->returned);
    EXPECT_EQ(shown, (std::vector<std::string>{"title", "confirm", "confirm", "confirm", "question"}));
    // Five answers, then the line from the resumed routine, which must come last.
    EXPECT_EQ(queue->logged, (std::vector<std::string>{"T1 callback", "T2 callback", "T3 callback", "T4 callback", "YES",
                                                       "Yes or No returned"}));
    host.reset();
    ui::SetTextLookup(nullptr);
}

}  // namespace
}  // namespace zv
