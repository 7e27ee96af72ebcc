/*
 * Runs an action once and then, while the judge says it failed, again each time the player agrees,
 * up to a limit.
 */
#include "online/host/important_action.h"

#include "online/request/online_ui.h"

namespace zv {

Routine RetryableImportantAction(OnlineUi* ui, int retryTime, std::string retryDialogTitle,
                                 std::string retryDialogContent, std::function<Routine()> todo,
                                 std::function<bool()> successJudge, std::function<void(bool)> onResult,
                                 std::string yesTextOverride, std::string noTextOverride) {
    int repeats = 0;
    co_await todo();
    while (!successJudge()) {
        bool again = false;
        co_await ui->AskYesNo(retryDialogTitle, retryDialogContent, yesTextOverride, noTextOverride, &again);
        if (!again) break;
        ++repeats;
        co_await todo();
        // With a retryTime of 2 the action runs at most three times and the player is asked at
        // most twice.
        if (repeats >= retryTime) break;
    }
    // Judged afresh, so a last repeat that worked counts as success.
    if (onResult) onResult(successJudge());
}

}  // namespace zv
