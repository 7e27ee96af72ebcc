/*
 * Holds two small menu components: a one-time question for a review and a label with the story
 * progress. The review controller goes through replaceable ports, starts its routine only when the
 * conditions in Start hold, and sets done_ on every path that finishes. The progress report sets
 * its label once, at its start.
 */
#include "front/menu_widgets/small_widgets.h"

#include "base/log.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "engine/platform/open_address.h"
#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"

namespace zv {

using namespace kit;

AskForReviewController::AskForReviewController(ReviewPromptPorts ports) : ports_(std::move(ports)) {
    if (!ports_.text) ports_.text = [](const std::string& key) { return ui::UiText(key); };
    if (!ports_.askYesNo) {
        // The dialog writes through a pointer to a local of Ask, which stays valid because Ask
        // awaits the dialog. Any outcome but yes leaves it false.
        ports_.askYesNo = [](std::string title, std::string body, bool* yes) {
            return ui::Dialogs::YesOrNo(std::move(title), std::move(body), [yes] { *yes = true; }, {}, {}, {});
        };
    }
    if (!ports_.openStorePage) {
        ports_.openStorePage = [address = ports_.storePageAddress] {
            if (address.empty() || !OpenWebAddress(address)) log::Warning("No store page to open");
        };
    }
}

void AskForReviewController::Start() {
    const GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    // The save pointer is tested first because the last condition dereferences it.
    if (!ports_.save || !info || info->playFromScene != "ED" ||
        DictStorage(*ports_.save).HasKey(kAnsweredKey)) {
        done_ = true;
        return;
    }
    StartRoutine(Ask());
}

Routine AskForReviewController::Ask() {
    co_await RealSeconds(1.0);
    bool yes = false;
    Routine dialog = ports_.askYesNo(ports_.text("dialog_title_ask_for_review"),
                                     ports_.text("dialog_body_ask_for_review"), &yes);
    co_await dialog;
    if (yes) ports_.openStorePage();
    // Recorded for yes and no alike, so the question is not repeated; a routine stopped before
    // this point leaves it open.
    DictStorage(*ports_.save).SetInt(kAnsweredKey, 1);
    done_ = true;
}

void MenuProgressReport::Start() {
    if (!storyMeta || !storyText) return;
    StoryUnlockStorage unlocks(*save_);
    for (const Chapter& chapter : storyMeta->mainChapters) {
        for (const POI& point : chapter.map) {
            // Later matches overwrite earlier ones, so the label ends on the last viewed section
            // in catalogue order, not the one viewed most recently. With none viewed, the caption
            // from BuildProgressReport stays.
            if (unlocks.HasViewed(point.section.key)) storyText->SetText(point.section.key);
        }
    }
}

AskForReviewController& BuildReviewPrompt(Node parent, ReviewPromptPorts ports) {
    return parent.Add("ReviewPrompt", Box{}).Get().AddComponent<AskForReviewController>(std::move(ports));
}

MenuProgressReport& BuildProgressReport(Node parent, SaveState& save, const StoryMeta* storyMeta, glm::vec2 offset,
                                        Anchor anchor) {
    Node label = parent.Add("Progress", Caption{.text = "menu_progress_none", .anchor = anchor, .offset = offset,
                                                .size = {400, 40}, .color = theme::kDimText});
    auto& report = label.Get().AddComponent<MenuProgressReport>(save, storyMeta);
    // Must be set before the component's Start runs, which otherwise returns without doing
    // anything.
    report.storyText = label.TextLabel();
    return report;
}

}  // namespace zv
