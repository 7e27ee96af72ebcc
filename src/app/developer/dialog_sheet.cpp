/*
 * Builds scenes that each open one or more dialogs over the same backdrop and title. Every builder
 * hands its request to BuildSheet as a function, or attaches it afterwards, and a DialogAsker on
 * the canvas runs it at Start. By then the text lookup is installed, so the keys inside the
 * request resolve to words. Destroying the canvas closes the dialogs again.
 */
#include "app/developer/dialog_sheet.h"

#include "app/developer/developer_texts.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "progress/style_id.h"
#include "progress/style_texts.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/common_dialog.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dialogs_layout.h"
#include "ui/widgets/node.h"

#include <functional>

namespace zv {
namespace {

// Asks once the scene has started (the host may have been built in the same batch) and cancels on leaving.
class DialogAsker : public Component {
public:
    // May be empty; Start then asks nothing, but leaving the scene still closes the dialogs.
    std::function<void()> ask;

protected:
    void Start() override {
        if (ask) ask();
    }
    void OnDestroyed() override {
        // The host is looked up again here because it may already be gone. The call covers all of
        // the host's dialogs, not just those this asker opened.
        if (ui::Dialogs* host = ui::Dialogs::Instance()) host->CloseAllDialog();
    }
};

void BuildSheet(Scene& scene, std::function<void()> ask) {
    // An existing host is reused, so a second one is not built when the run already has its own.
    if (!ui::Dialogs::Instance()) ui::BuildDialogsScene(scene);
    Object& canvasObject = scene.CreateRoot("Canvas");
    // Comes before the nodes below because the title is given as a key, "kit_title", and not as
    // raw text.
    UseDeveloperTexts(canvasObject);
    kit::Node root = kit::MakeCanvas(canvasObject);
    root.Add("Backdrop", kit::Backdrop{});
    root.Add("Title", kit::Text{.text = "kit_title", .anchor = kit::Anchor::TopLeft, .offset = {176, -32},
                                .size = {900, 112}, .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    canvasObject.AddComponent<DialogAsker>().ask = std::move(ask);
}

}  // namespace

void BuildDialogQuestionSheet(Scene& scene) {
    BuildSheet(scene, [] {
        // Both dialogs are requested in the same Start, and the second does not wait for an answer
        // to the first.
        ui::Dialogs::YesOrNoNormally(ui::UiText("dialog_title_network_error"), ui::UiText("dialog_body_network_error"),
                                     {}, {}, ui::UiText("kit_retry"), {});
        ui::Dialogs::ConfirmNormally(ui::UiText("dialog_title_hint"), "", {});
    });
}

void BuildDialogUnlockSheet(Scene& scene) {
    BuildSheet(scene, [] {
        if (ui::Dialogs* host = ui::Dialogs::Instance()) {
            // The dialog is a routine, so it has to be started on an object; the host runs it, and
            // without a host nothing is asked.
            host->StartRoutine(ui::Dialogs::UnlockTrack(
                {.address = "s/glassmeridian", .title = "Glass Meridian", .musician = "Ninth Antenna", .genre = "Breaks", .comment = "",
                 .illustrator = "Oriel Static"},
                {}));
        }
    });
}

void BuildDialogTitleSheet(Scene& scene) {
    BuildSheet(scene, [] {
        if (ui::Dialogs* host = ui::Dialogs::Instance()) {
            // Id, level and picture all come from this one value, so they cannot disagree. The
            // name and the unlock text are written by hand and must be changed along with it.
            const AchievementStruct style(EAchievement::RPlaytime4);
            host->StartRoutine(ui::Dialogs::NewAchievementTitle(
                {.id = style.Id(), .name = "Three Hundred Hours In", .unlockWay = "Play for three hundred hours in all",
                 .level = int(style.Level()), .picture = StylePictureKey(style)},
                {}));
        }
    });
}

void BuildDialogFrameSheet(Scene& scene) {
    BuildSheet(scene, [] {
        if (ui::Dialogs* host = ui::Dialogs::Instance()) {
            const AchievementStruct style(EAchievement::BGLanternWings);
            host->StartRoutine(ui::Dialogs::NewAchievementFrame(
                {.id = style.Id(), .name = "Lantern Wings", .unlockWay = "Clear the lantern festival chapter",
                 .level = int(style.Level()), .picture = StylePictureKey(style)},
                {}));
        }
    });
}

void BuildDialogSaveSheet(Scene& scene) {
    BuildSheet(scene, [] {
        if (ui::Dialogs* host = ui::Dialogs::Instance()) {
            // The first four texts describe one save and the next four the other, in the same
            // order.
            host->StartRoutine(ui::Dialogs::SaveConflict("2026-12-27 21:04", "41 h 12 min", "Pixel 9", "a41f…93",
                                                         "2026-12-28 08:30", "39 h 50 min", "Tab S9", "77c0…1e", {},
                                                         {}));
        }
    });
}

void BuildMessageBoxSheet(Scene& scene) {
    BuildSheet(scene, {});
    // BuildSheet creates the canvas after any dialog host, and the last root is taken here as that
    // canvas; a root added later in BuildSheet would break this.
    Object& asker = *scene.Roots().back();
    // A second asker on the same canvas, since the request needs the canvas object to reach its
    // world. The captured reference stays good because the object owns the component that holds
    // the function.
    asker.AddComponent<DialogAsker>().ask = [&asker] {
        ui::ZorvaneCommonDialog::Create(asker.GetWorld())
            .SetTitle(ui::UiText("kit_report_title"))
            .ShowText(ui::UiText("kit_report_body"))
            .ShowProgress(0.62f)
            .ShowCopyButton()
            .AddActionButton(ui::UiText("kit_retry"), [] {}, true);
    };
}

}  // namespace zv
