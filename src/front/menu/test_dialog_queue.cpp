/*
 * Start launches Run, which queues its dialogs with callbacks that go through Log into both the
 * log and `logged`. The celebration and the notices are started without being awaited; Run waits
 * on the question alone, and sets `returned` once that routine ends.
 */
#include "front/menu/test_dialog_queue.h"

#include "base/log.h"
#include "engine/scene/ref.h"
#include "front/title/front_text.h"
#include "progress/style_id.h"
#include "progress/style_texts.h"
#include "ui/dialogs/dialogs.h"

namespace zv {

void TestDialogQueue::Start() { StartRoutine(Run()); }

void TestDialogQueue::Log(std::string line) {
    log::Info("{}", line);
    logged.push_back(std::move(line));
}

Routine TestDialogQueue::Run() {
    Ref<TestDialogQueue> self = this;  // the answers may come after this scene has gone
    // Builds one callback per dialog, holding its own copy of the line. The test on `self` makes
    // an answer that comes after the component's end do nothing.
    auto log = [self](std::string line) {
        return [self, line] {
            if (self) self->Log(line);
        };
    };
    const AchievementStruct style(EAchievement::BGDefault);
    ui::UnlockAchievementInfo info;
    info.id = style.Id();
    info.name = FrontText(style.NameKey());
    info.unlockWay = FrontText(style.UnlockWayKey());
    info.picture = StylePictureKey(style);
    if (ui::Dialogs* dialogs = ui::Dialogs::Instance()) {
        dialogs->StartRoutine(ui::Dialogs::NewAchievementTitle(info, log("T1 callback")));
    }
    for (const char* n : {"2", "3", "4"}) {
        const std::string text = std::string("TEST ") + n;
        ui::Dialogs::ConfirmNormally(text, text, log(std::string("T") + n + " callback"));
    }
    Routine question = ui::Dialogs::YesOrNo("Yes or No", "Yes?", log("YES"), log("NO"), "", "");
    co_await question;
    Log("Yes or No returned");
    returned = true;
}

}  // namespace zv
