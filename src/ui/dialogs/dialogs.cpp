/*
 * Shows the game's modal dialogs one at a time on prepared, reused views. An entry point such as
 * Confirm captures its arguments in a closure and gives it to the host's DialogQueue. Update steps
 * the queue, which runs the closure at its turn; that opens the view, fills its labels and binds
 * its buttons. A press takes the view's answer gate, runs the caller's action and usually calls
 * Close, which fades the view and schedules its hide and the queue's advance. The awaitable
 * variants end when their ticket leaves the queue.
 */
#include "ui/dialogs/dialogs.h"

#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/logs/user_log.h"
#include "base/text_format.h"
#include "engine/assets/assets.h"
#include "engine/platform/preferences.h"
#include "engine/widgets/image.h"
#include "ui/widgets/cover_art.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/rect_transform.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "ui/dialogs/username_validator.h"
#include "engine/widgets/label.h"
#include "ui/common/ui_sound.h"
#include "ui/common/track_cover_look.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/unlock_burst.h"
#include "ui/effects/sprite_loader.h"
#include "ui/widgets/text_key.h"

#include <fmt/format.h>

namespace zv::ui {
namespace {

// The one host the entry points reach. It is held as a Ref, so it can be tested before use instead
// of being followed blindly.
Ref<Dialogs>& Registered() {
    static Ref<Dialogs> host;
    return host;
}

// While this is empty, no story choice is greyed.
std::function<bool(const std::string&)>& StoryUnlocked() {
    static std::function<bool(const std::string&)> query;
    return query;
}

// While this is empty, the dialogs that change the scene fall back to a plain LoadAsync.
std::function<void(const std::string&)>& SceneTransition() {
    static std::function<void(const std::string&)> transition;
    return transition;
}

constexpr uint32_t kStoryChoiceTaken = 0x4B4B4B;  // a story choice already made is greyed
constexpr uint32_t kStoryChoiceOpen = 0x00D7FF;
constexpr const char* kNewSongQuestion = "\n现在前往歌曲列表？";
constexpr float kStoryYesSolo = 0.0f;  // the yes button's height when it stands alone
constexpr float kStoryYesPaired = 12.0f;

// Splits 0xRRGGBB into channels with full alpha: 0x00D7FF gives red 0, green 215/255 = 0.84 and
// blue 1.
Color Rgb(uint32_t c) {
    return {float((c >> 16) & 0xffu) / 255.0f, float((c >> 8) & 0xffu) / 255.0f, float(c & 0xffu) / 255.0f, 1.0f};
}

// The coloured mark of a story choice button.
void SetChoiceColour(DialogButton& button, uint32_t colour) {
    zv::Button* widget = button.button.TryGet();
    if (!widget) return;
    if (Object* mark = widget->GetObject().FindChild("Mark")) {
        if (auto* graphic = mark->GetComponent<Graphic>()) graphic->color = Rgb(colour);
    }
}

Dialogs::Action& QuitHandler() {
    static Dialogs::Action quit;
    return quit;
}

void SetLabel(const Ref<zv::Label>& label, const std::string& text) {
    if (zv::Label* target = label.TryGet()) target->SetText(text);
}

// The buttons' own labels come back from their keys when a showing that overrode them ends.
void RefreshButtonLabels(DialogView& view) {
    for (DialogButton& button : view.buttons) {
        if (zv::Label* label = button.label.TryGet()) {
            if (auto* key = label->GetObject().GetComponent<kit::TextKey>()) key->Refresh();
        }
    }
}

// Runs a callback that may be empty.
void Run(const Dialogs::Action& action) {
    if (action) action();
}

constexpr const char* kTitleLevelNames[] = {"Normal", "Bronze", "Silver", "Gold", "Rainbow"};
constexpr int kRainbowLevel = 4;

}  // namespace

// Null until a host has registered and again after it is destroyed, so callers must check.
Dialogs* Dialogs::Instance() { return Registered().TryGet(); }

void Dialogs::SetQuitHandler(Action quit) { QuitHandler() = std::move(quit); }

// The first host registers itself, and a later one leaves that registration alone. The topmost
// parent is the object kept across loads, because the host may sit deeper in a hierarchy.
void Dialogs::OnCreated() {
    if (!Registered()) {
        Object* root = &GetObject();
        while (root->Parent()) root = root->Parent();
        GetWorld().KeepAcrossLoads(*root);
        Registered() = Ref<Dialogs>(this);
    }
    queue = DialogQueue([](const std::string& line) { log::Info("{}", line); });
}

void Dialogs::Start() {
    // CheckResource uses the pointer without a test, so it must not start when there are no
    // preferences.
    if (preferences) StartRoutine(CheckResource());
}

// Looks at the preference once a second until it holds the failed value. The next state is written
// and saved before the dialog is asked for, so it is stored even if the game quits soon after.
Routine Dialogs::CheckResource() {
    while (preferences->GetInt(kResourceCheckKey, 0) != kResourceLoadFailed) co_await Seconds{1.0};
    preferences->SetInt(kResourceCheckKey, kResourceCheckNext);
    if (auto error = preferences->Save()) log::Error("The preferences cannot be saved: {}", *error);
    // Started beside the dialog, not after it: the game quits after kQuitDelay even when the
    // player leaves the dialog unanswered or it still waits in the queue.
    StartRoutine(QuitGame());
    co_await Confirm(UiText("dialog_title_error"), UiText("dialog_body_resource_error_quit_game"),
                     [] { Run(QuitHandler()); }, {});
}

Routine Dialogs::QuitGame() {
    co_await Seconds{kQuitDelay};
    Run(QuitHandler());
}

void Dialogs::OnDestroyed() {
    // A second host that goes away must not clear the registration of the first.
    if (Registered().Address() == this) Registered() = nullptr;
}

std::function<std::optional<std::string>()>& CurrentUsername() {
    static std::function<std::optional<std::string>()> query;
    return query;
}

void Dialogs::SetCurrentUsernameQuery(std::function<std::optional<std::string>()> query) {
    CurrentUsername() = std::move(query);
}

void Dialogs::Update() {
    // The step comes first, so a typed dialog it opens gets its confirm button set in the same
    // frame, before an empty field could be confirmed.
    queue.Step(RealNow());
    // The confirm buttons of the typed kinds follow what has been typed, also while the dialog closes.
    auto shown = [](const DialogView& view) { return view.root && view.root->ActiveSelf() && view.input; };
    if (shown(deleteAccount) && !deleteAccount.buttons.empty()) {
        // Recomputed from the text each frame, which overrides what Open and the press handler
        // set. A second press is therefore stopped by the answer gate, not by the button's state.
        deleteAccount.buttons[0].button->SetInteractable(deleteAccount.input->Text() == kDeleteAccountWord);
    }
    if (shown(username) && !username.buttons.empty()) {
        // Without a query the current name is passed on as nullopt.
        const std::optional<std::string> current = CurrentUsername() ? CurrentUsername()() : std::nullopt;
        username.buttons[0].button->SetInteractable(UsernameConfirmAllowed(username.input->Text(), current));
    }
}

// Unscaled time, so that closes fall due even while the time scale is 0.
double Dialogs::RealNow() const { return GetWorld().Time().unscaledTime; }

// Queues a showing that nobody waits for. Without a host the request is logged and dropped, not
// kept for later.
void Dialogs::Enqueue(std::function<void(Dialogs&)> show) {
    Dialogs* host = Instance();
    if (!host) {
        log::Error("A dialog was asked for before the dialog host exists");
        return;
    }
    // The closure may run many frames later, so it carries a watch and touches the host pointer
    // only if the host is still alive.
    host->queue.Request([watch = host->Watch(), host, show = std::move(show)] {
        if (watch.Alive()) show(*host);
    });
}

// The awaitable form of Enqueue. It ends when the ticket is no longer live: after an answer and
// its close delay, but also after CloseAllDialog or the host's destruction, so its end does not
// prove that an answer was given. Without a host it ends at once.
Routine Dialogs::Queued(std::function<void(Dialogs&)> show) {
    Dialogs* host = Instance();
    if (!host) {
        log::Error("A dialog was asked for before the dialog host exists");
        co_return;
    }
    const LifeWatch watch = host->Watch();
    const int key = host->queue.Request([watch, host, show = std::move(show)] {
        if (watch.Alive()) show(*host);
    });
    auto ended = [watch, host, key] { return !watch.Alive() || !host->queue.Live(key); };  // named: see Until
    co_await Until(ended);
}

// Readies a reused view: the last showing left the answer gate shut and perhaps a button disabled.
// A caller that wants a button disabled must do so after this call. Making the root the last
// sibling puts it above the other dialogs.
void Dialogs::Open(DialogView& view) {
    view.answered = false;
    for (DialogButton& button : view.buttons) {
        if (zv::Button* widget = button.button.TryGet()) widget->SetInteractable(true);
    }
    if (Object* root = view.root.TryGet()) {
        root->SetActive(true);
        root->SetAsLastSibling();
    }
}

void Dialogs::Bind(DialogButton& button, std::function<void()> handler) {
    zv::Button* widget = button.button.TryGet();
    if (!widget) return;
    // The view is reused, so without this the previous caller's action would run on the same
    // press.
    widget->onClick.Clear();
    widget->onClick.Connect(Watch(), std::move(handler));
}

void Dialogs::Close(DialogView& view, Action onEnd) {
    // While the signal is set the queue would refuse the close, so the view must not start to fade
    // and the time scale stays as it is.
    if (queue.CloseTriggered()) return;
    GetWorld().MutableTime().timeScale = 1.0f;
    if (Object* root = view.root.TryGet()) {
        // The fade takes 0.3 seconds and the hide comes after 0.5, so the view is invisible before
        // it is deactivated.
        if (auto* motion = root->GetComponent<DialogMotion>()) motion->Die();
    }
    queue.Close(
        RealNow(),
        [root = view.root] {
            if (Object* target = root.TryGet()) target->SetActive(false);
        },
        std::move(onEnd));
}

// Drops the open and the waiting dialogs at once, without a fade and without running their
// answers. Closes already scheduled stay in the queue: their end actions still run, but their hide
// is skipped because the ticket has moved. The age notice is not in the list, as it draws no
// ticket.
void Dialogs::CloseAllDialog() {
    // With no live entry the views, the burst and the time scale are left as they are.
    if (queue.CancelAll() == 0) return;
    ++unlockCoverSerial_;  // a track unlock still waiting for its cover no longer opens
    for (DialogView* view : {&confirm, &yesOrNo, &yesOrNoMigrate, &saveConflict, &privacy, &unlockTrack, &unlockTitle,
                             &unlockFrame, &yesOrNoPupa, &storySelectText, &newSong, &deleteAccount, &username,
                             &gift, &charUnlock}) {
        if (Object* root = view->root.TryGet(); root && root->ActiveSelf()) root->SetActive(false);
    }
    if (UnlockBurst* effect = burst.TryGet()) effect->Stop();
    log::Info("Close All Dialog Success");
    GetWorld().MutableTime().timeScale = 1.0f;
}

// Typed kinds.

Routine Dialogs::DeleteAccount(Action yes, Action no) {
    return Queued([=](Dialogs& host) { host.DeleteAccountDialog(yes, no); });
}

void Dialogs::DeleteAccountDialog(Action yes, Action no) {
    DialogView& view = deleteAccount;
    if (view.buttons.size() < 2 || !view.input) return;
    Open(view);
    // Cleared so that the word typed in an earlier showing does not enable the confirm button
    // again.
    view.input->SetText("");
    view.input->SetInteractable(true);
    // The pattern of the answers below: the gate comes first, so a second press, or one on the
    // other button during the fade, does nothing. The action runs before Close, and a dialog it
    // asks for gets a later ticket and waits behind this one.
    Bind(view.buttons[0], [this, &view, yes] {
        if (!view.TakeAnswer()) return;
        view.buttons[0].button->SetInteractable(false);
        Run(yes);
        Close(view);
    });
    Bind(view.buttons[1], [this, &view, no] {
        if (!view.TakeAnswer()) return;
        view.buttons[1].button->SetInteractable(false);
        Run(no);
        Close(view);
    });
}

Routine Dialogs::Username(std::function<void(std::string)> yes) {
    return Queued([=](Dialogs& host) { host.UsernameDialog(yes); });
}

// Binds one button and offers no refusal, so the queue is held until a name is confirmed or the
// dialogs are cancelled.
void Dialogs::UsernameDialog(std::function<void(std::string)> yes) {
    DialogView& view = username;
    if (view.buttons.empty() || !view.input) return;
    Open(view);
    if (!view.fields.empty()) SetLabel(view.fields[0], UiText("username_format_rule_china"));
    // Judges one typed character at a time, and nullopt drops it. The whole name is judged
    // separately, in Update.
    view.input->onValidateInput = [](char32_t c, const std::string&, size_t) -> std::optional<char32_t> {
        if (UsernameValidator::AcceptsTypedCharacter(c)) return c;
        return std::nullopt;
    };
    Bind(view.buttons[0], [this, &view, yes] {
        if (!view.TakeAnswer()) return;
        view.buttons[0].button->SetInteractable(false);
        if (yes) yes(view.input->Text());
        Close(view);
    });
}

Routine Dialogs::Gift(std::function<void(std::string)> yes) {
    return Queued([=](Dialogs& host) { host.GiftDialog(yes); });
}

// The confirm button does not follow the text as it does in the other typed kinds, so the callback
// may receive an empty string.
void Dialogs::GiftDialog(std::function<void(std::string)> yes) {
    DialogView& view = gift;
    if (view.buttons.size() < 2 || !view.input) return;
    Open(view);
    view.input->SetText("");
    Bind(view.buttons[0], [this, &view, yes] {
        if (!view.TakeAnswer()) return;
        view.buttons[0].button->SetInteractable(false);
        if (yes) yes(view.input->Text());
        Close(view);
    });
    // Declining runs no callback; a caller that awaits Gift just sees the routine end.
    Bind(view.buttons[1], [this, &view] {
        if (!view.TakeAnswer()) return;
        view.buttons[1].button->SetInteractable(false);
        Close(view);
    });
}

// Confirm.

void Dialogs::ConfirmNormally(std::string title, std::string body, Action yes) {
    Enqueue([=](Dialogs& host) { host.ConfirmDialog(title, body, yes, {}); });
}

Routine Dialogs::Confirm(std::string title, std::string body, Action yes, std::string yesTextOverride) {
    return Queued([=](Dialogs& host) { host.ConfirmDialog(title, body, yes, yesTextOverride); });
}

void Dialogs::ConfirmDialog(std::string title, std::string body, Action yes, std::string yesTextOverride) {
    DialogView& view = confirm;
    Open(view);  // first: the labels read their keys as they are enabled, and the show fills them after
    SetLabel(view.title, title);
    SetLabel(view.body, body);
    if (!view.buttons.empty()) {
        // An empty override means the standard caption. The label is written on each showing, so
        // an earlier override does not linger and no restore is needed at the end.
        SetLabel(view.buttons[0].label,
                 kit::UpperAscii(yesTextOverride.empty() ? UiText("dialog_button_ok") : yesTextOverride));
        Bind(view.buttons[0], [this, &view, yes] {
            if (!view.TakeAnswer()) return;
            view.buttons[0].button->SetInteractable(false);
            Run(yes);
            Close(view);
        });
    }
}

// Yes or no, and the migration question on its own objects.

void Dialogs::YesOrNoNormally(std::string title, std::string body, Action yes, Action no, std::string yesTextOverride,
                              std::string noTextOverride) {
    Enqueue([=](Dialogs& host) { host.YesOrNoDialog(host.yesOrNo, title, body, yes, no, yesTextOverride, noTextOverride); });
}

Routine Dialogs::YesOrNo(std::string title, std::string body, Action yes, Action no, std::string yesTextOverride,
                         std::string noTextOverride) {
    return Queued([=](Dialogs& host) {
        host.YesOrNoDialog(host.yesOrNo, title, body, yes, no, yesTextOverride, noTextOverride);
    });
}

// Works on its own view, so disabling its yes button leaves the ordinary question untouched. That
// happens after YesOrNoDialog, because Open enables the buttons.
Routine Dialogs::YesOrNoMigrate(std::string title, std::string body, Action yes, Action no,
                                std::string yesTextOverride, std::string noTextOverride) {
    return Queued([=](Dialogs& host) {
        host.YesOrNoDialog(host.yesOrNoMigrate, title, body, yes, no, yesTextOverride, noTextOverride);
        // Migration can only be declined until something outside the host allows it.
        if (zv::Button* yesButton = host.yesOrNoMigrate.buttons[0].button.TryGet()) yesButton->SetInteractable(false);
    });
}

// The handlers keep a reference to `view` until the close has ended, so it must be one of the
// host's own views and not a local.
void Dialogs::YesOrNoDialog(DialogView& view, std::string title, std::string body, Action yes, Action no,
                            std::string yesTextOverride, std::string noTextOverride) {
    if (view.buttons.size() < 2) return;
    Open(view);
    SetLabel(view.title, title);
    SetLabel(view.body, body);
    // The buttons' own labels come back from their keys when the showing ends.
    auto restore = [&view] { RefreshButtonLabels(view); };
    BindYesNo(view, yes, no, restore, yesTextOverride, noTextOverride);
}

// Binds both answers of a question. The view must have two buttons, which the callers check first.
// An empty override leaves the caption as it is.
void Dialogs::BindYesNo(DialogView& view, Action yes, Action no, Action restore, const std::string& yesTextOverride,
                        const std::string& noTextOverride) {
    if (!yesTextOverride.empty()) SetLabel(view.buttons[0].label, kit::UpperAscii(yesTextOverride));
    if (!noTextOverride.empty()) SetLabel(view.buttons[1].label, kit::UpperAscii(noTextOverride));
    Bind(view.buttons[0], [this, &view, yes, restore] {
        if (!view.TakeAnswer()) return;
        view.buttons[0].button->SetInteractable(false);
        Run(yes);
        // On yes the captions come back as the end action of the close, half a second later, so
        // they do not change during the fade.
        Close(view, restore);
    });
    Bind(view.buttons[1], [this, &view, no, restore] {
        if (!view.TakeAnswer()) return;
        view.buttons[1].button->SetInteractable(false);
        // On no they come back before the action runs, and once more when the close ends, so
        // `restore` must bear being called twice.
        restore();
        Run(no);
        Close(view, restore);
    });
}

// Save conflict.

Routine Dialogs::SaveConflict(std::string updateTimeCloud, std::string playTimeCloud, std::string deviceModelCloud,
                              std::string deviceIdCloud, std::string updateTimeLocal, std::string playTimeLocal,
                              std::string deviceModelLocal, std::string deviceIdLocal, Action onLocal,
                              Action onCloud) {
    // Cloud and local values alternate to match the view's fields: 0 is the cloud update time, 1
    // the local one, 2 the cloud play time, and so on up to 7.
    std::vector<std::string> texts = {updateTimeCloud, updateTimeLocal, playTimeCloud,   playTimeLocal,
                                      deviceModelCloud, deviceModelLocal, deviceIdCloud, deviceIdLocal};
    return Queued([=](Dialogs& host) { host.SaveConflictDialog(texts, onLocal, onCloud); });
}

void Dialogs::SaveConflictDialog(std::vector<std::string> texts, Action onLocal, Action onCloud) {
    DialogView& view = saveConflict;
    if (view.buttons.size() < 2) return;
    Open(view);
    // Stops at the shorter of the two lists, so a view with fewer fields is not overrun.
    for (size_t i = 0; i < texts.size() && i < view.fields.size(); ++i) SetLabel(view.fields[i], texts[i]);
    // Button 0 answers for the local side, although each pair of fields begins with the cloud
    // value.
    Bind(view.buttons[0], [this, &view, onLocal] {
        if (!view.TakeAnswer()) return;
        view.buttons[0].button->SetInteractable(false);
        Run(onLocal);
        Close(view);
    });
    Bind(view.buttons[1], [this, &view, onCloud] {
        if (!view.TakeAnswer()) return;
        view.buttons[1].button->SetInteractable(false);
        Run(onCloud);
        Close(view);
    });
}

// Privacy.

Routine Dialogs::Privacy(Action yes) {
    return Queued([=](Dialogs& host) { host.PrivacyDialog(yes); });
}

void Dialogs::PrivacyDialog(Action yes) {
    DialogView& view = privacy;
    if (view.buttons.size() < 2) return;
    Open(view);
    Bind(view.buttons[0], [this, &view, yes] {
        if (!view.TakeAnswer()) return;
        view.buttons[0].button->SetInteractable(false);
        Run(yes);
        Close(view);
    });
    // Refusing does not call Close: the dialog stays up and holds the queue while the quit handler
    // runs.
    Bind(view.buttons[1], [&view] {
        if (!view.TakeAnswer()) return;
        Run(QuitHandler());
    });
}

// Unlock celebrations: the dialog over the shared burst.

Routine Dialogs::UnlockTrack(UnlockTrackInfo track, Action onConfirm) {
    // Logged before the request is queued, so the entry is written even if the dialog is cancelled
    // before its turn.
    logs::UserLog::Add("newtrk", {track.address});
    // Made first and then awaited: a temporary with captures inside co_await is destroyed twice (see Until).
    Routine inner = Queued([=](Dialogs& host) { host.UnlockTrackDialog(track, onConfirm); });
    co_await inner;
}

// Fills and binds the view but does not open it. ShowUnlockCover does that later, and with it come
// the reset of the answer gate and of the buttons.
void Dialogs::UnlockTrackDialog(UnlockTrackInfo track, Action onConfirm) {
    DialogView& view = unlockTrack;
    if (view.buttons.empty()) return;
    // The dialog opens with the burst, once its cover has arrived or a moment has passed (ShowUnlockCover).
    SetLabel(view.title, track.title);
    // A comment "Live", genre "pop" and musician "M" give "Live / POP" on the first line and a
    // bold M at size 48 on the second. Without a comment the first line is the genre alone.
    std::string content;
    if (!track.comment.empty()) content = track.comment + " / ";
    std::string genre = track.genre;
    for (char& c : genre) {
        // Changes ASCII letters only; the bytes of multi-byte UTF-8 characters lie outside a to z
        // and pass through.
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    content += genre + "\n<b><size=48>" + track.musician + "</size></b>";
    SetLabel(view.body, content);
    if (!view.fields.empty()) {
        SetLabel(view.fields[0], UiText("illustration") + UiText("colon_with_blank") + track.illustrator);
    }
    Bind(view.buttons[0], [this, &view, onConfirm] {
        if (!view.TakeAnswer()) return;
        // Ends the looping without calling Stop, which CloseAllDialog uses to end the burst along
        // with the dialogs.
        if (UnlockBurst* effect = burst.TryGet()) effect->looping = false;
        Run(onConfirm);
        Close(view);
    });
    // The track's own cover: its drawn art at once, its picture over it when the content has one.
    if (kit::CoverArt* art = unlockCoverArt.TryGet()) art->look = kit::TrackCoverLook(track.address);
    // Emptied and made transparent, so the previous track's picture does not lie over the drawn
    // art while this one loads.
    if (Image* image = unlockImage.TryGet()) {
        image->SetSprite(nullptr);
        image->color = kClear;
    }
    // Let go before the new cover is looked up. If the content has none, the handle stays empty
    // and ShowUnlockCover opens the dialog without waiting.
    unlockCover_.Release();
    if (Assets* assets = GetWorld().TryService<Assets>(); assets && assets->Has(Paddr::Cover(track.address))) {
        unlockCover_ = assets->LoadSprite(Paddr::Cover(track.address));
    }
    // Raising the serial makes a routine that still waits for an earlier cover give up.
    StartRoutine(ShowUnlockCover(++unlockCoverSerial_));
}

// Opens the track unlock once its cover is done or kCoverWait has passed, whichever comes first,
// and puts a late cover in place afterwards. The serial is compared after each wait, because a
// newer unlock or CloseAllDialog may have raised it meanwhile.
Routine Dialogs::ShowUnlockCover(int serial) {
    // The burst waits a moment for the picture, so that both arrive together on a quick load.
    const SpriteHandle cover = unlockCover_;
    if (cover.Valid()) {
        const double until = RealNow() + kCoverWait;
        // The condition captures plain pointers and so owns nothing. `cover` lives in the
        // coroutine's frame and outlasts the wait.
        const SpriteHandle* waited = &cover;
        const Dialogs* self = this;
        co_await Until([waited, self, until] { return waited->Done() || self->RealNow() >= until; });
    }
    if (serial != unlockCoverSerial_) co_return;
    Open(unlockTrack);
    // A cover can be done without being ready; in that case the drawn art stays visible.
    if (cover.Ready()) ShowCover(cover);
    ShowBurstBehind(unlockTrack);
    if (!cover.Valid()) co_return;
    const SpriteHandle* waited = &cover;
    co_await Until([waited] { return waited->Done(); });
    // A later unlock may have taken the dialog meanwhile.
    if (serial != unlockCoverSerial_ || !cover.Ready()) co_return;
    // After a quick load this repeats the call above with the same sprite, which changes nothing
    // on screen.
    ShowCover(cover);
}

void Dialogs::ShowCover(const SpriteHandle& cover) {
    if (Image* image = unlockImage.TryGet()) {
        image->SetSprite(cover.Get());
        // Takes away the transparent colour set when the unlock began; without it the new sprite
        // would stay invisible.
        image->color = kWhite;
    }
}

// There is one burst for the unlock dialogs, so it is moved under the view that needs it now.
void Dialogs::ShowBurstBehind(DialogView& view) {
    UnlockBurst* effect = burst.TryGet();
    Object* root = view.root.TryGet();
    if (effect && root) {
        // Over the dialog's veil and under its panel, so the celebration is not dimmed.
        effect->GetObject().SetParent(root);
        effect->GetObject().SetSiblingIndex(1);  // after the veil
        effect->Fire();
    }
    // Outside the condition, so the cue is played even when the burst or the root is missing.
    PlayCue(kCueReward);
}

Routine Dialogs::NewAchievementTitle(UnlockAchievementInfo achv, Action onConfirm) {
    logs::UserLog::Add("newachvtitle", {achv.id});
    // Made first and then awaited: a temporary with captures inside co_await is destroyed twice (see Until).
    Routine inner = Queued([=](Dialogs& host) { host.NewAchievementTitleDialog(achv, onConfirm); });
    co_await inner;
}

void Dialogs::NewAchievementTitleDialog(UnlockAchievementInfo achv, Action onConfirm) {
    DialogView& view = unlockTitle;
    // Copies of the refs let the closure test for objects that were destroyed before the answer,
    // without holding the host.
    const Ref<Object> rainbow = unlockTitleRainbow;
    const Ref<ImageAtlasedSpriteLoader> upper = unlockTitleNormalUpper;
    // Hiding the shine and the plate travels with the caller's action, so it happens at the press,
    // before the fade has run.
    auto continued = [rainbow, upper, onConfirm] {
        if (Object* shine = rainbow.TryGet()) shine->SetActive(false);
        if (ImageAtlasedSpriteLoader* plate = upper.TryGet()) plate->GetObject().SetActive(false);
        Run(onConfirm);
    };
    if (!OpenAchievement(view, achv, std::move(continued))) return;
    // Keeps the index inside the five names: -1 reads as Normal and 9 as Rainbow.
    const int level = std::clamp(achv.level, 0, 4);
    if (!view.fields.empty()) SetLabel(view.fields[0], kTitleLevelNames[level]);
    ShowPicture(unlockTitleBackground, achv.picture);
    const bool top = level == kRainbowLevel;
    if (Object* shine = unlockTitleRainbow.TryGet()) shine->SetActive(top);
    if (top) {
        ShowPicture(unlockTitleRainbowPlate, achv.picture);
        // The empty key hides the ordinary plate, so one left from an earlier showing does not
        // appear beside the rainbow plate.
        ShowPicture(unlockTitleNormalUpper, {});
    } else {
        ShowPicture(unlockTitleNormalUpper, achv.picture);
    }
    ShowBurstBehind(view);
}

// Shows the picture named by `key`, or hides the loader's object when the key is empty. A missing
// loader is skipped, so a view may lack the picture.
void Dialogs::ShowPicture(const Ref<ImageAtlasedSpriteLoader>& loader, const std::string& key) {
    ImageAtlasedSpriteLoader* found = loader.TryGet();
    if (!found) return;
    Object& object = found->GetObject();
    if (key.empty()) {
        object.SetActive(false);
        return;
    }
    // Hidden until this showing's picture has arrived, so that an earlier one never shows in its place.
    if (auto* image = object.GetComponent<Image>()) image->SetEnabled(false);
    // Set before the object is activated, so the loader is not switched on with the key of an
    // earlier showing.
    found->currentImage.key = key;
    object.SetActive(true);
    found->ReloadImage();
}

// The common part of the title and frame unlocks. False means that the view has no button and was
// not opened; the callers then stop before they load pictures or fire the burst.
bool Dialogs::OpenAchievement(DialogView& view, const UnlockAchievementInfo& achv, Action onConfirm) {
    if (view.buttons.empty()) return false;
    Open(view);
    SetLabel(view.title, achv.name);
    SetLabel(view.body, achv.unlockWay);
    Bind(view.buttons[0], [this, &view, onConfirm] {
        if (!view.TakeAnswer()) return;
        if (UnlockBurst* effect = burst.TryGet()) effect->looping = false;
        Run(onConfirm);
        Close(view);
    });
    return true;
}

// Lists tracks in catalogue order, whatever the order of songAddrs. An address the catalogue lacks
// adds no line, and one repeated in songAddrs adds no second. Tracks A by X and B by Y give "A -
// X", a line break, "B - Y" and then the question, which begins with its own line break.
std::string NewSongBody(const std::vector<NewSongEntry>& catalogue, const std::vector<std::string>& songAddrs) {
    std::string body;
    bool first = true;
    for (const NewSongEntry& track : catalogue) {
        if (std::find(songAddrs.begin(), songAddrs.end(), track.address) == songAddrs.end()) continue;
        if (!first) body += "\n";
        body += track.title + " - " + track.musician;
        first = false;
    }
    return body + kNewSongQuestion;
}

void Dialogs::SetStoryUnlockedQuery(std::function<bool(const std::string&)> query) { StoryUnlocked() = std::move(query); }

// Setting an empty function brings back the plain scene load.
void Dialogs::SetSceneTransition(std::function<void(const std::string&)> transition) {
    SceneTransition() = std::move(transition);
}

// Story two-choice: the answers a story has already taken are greyed.

void Dialogs::YesOrNoDialog_Pupa(Action yes, Action no, std::string yesTextOverride, std::string noTextOverride) {
    Enqueue([=](Dialogs& host) { host.YesOrNoDialogPupa(yes, no, yesTextOverride, noTextOverride); });
}

void Dialogs::YesOrNoDialogPupa(Action yes, Action no, std::string yesTextOverride, std::string noTextOverride) {
    DialogView& view = yesOrNoPupa;
    if (view.buttons.size() < 2) return;
    Open(view);
    if (const auto& unlocked = StoryUnlocked()) {
        // Button 1 is greyed by P-3, button 0 by either P-4 or P-5. The grey is just a mark; the
        // button still answers.
        if (unlocked("P-3")) SetChoiceColour(view.buttons[1], kStoryChoiceTaken);
        if (unlocked("P-4") || unlocked("P-5")) SetChoiceColour(view.buttons[0], kStoryChoiceTaken);
    }
    // Both marks return to the open colour, so the next showing starts unmarked and greys what the
    // query reports then.
    auto restore = [&view] {
        RefreshButtonLabels(view);
        for (DialogButton& button : view.buttons) SetChoiceColour(button, kStoryChoiceOpen);
    };
    BindYesNo(view, yes, no, restore, yesTextOverride, noTextOverride);
}

void Dialogs::StorySelectText(int option, Action yes, Action no, std::string yesTextOverride,
                              std::string noTextOverride, std::string title) {
    Enqueue([=](Dialogs& host) {
        host._StorySelectTextDialog(option, yes, no, yesTextOverride, noTextOverride, title);
    });
}

void Dialogs::_StorySelectTextDialog(int option, Action yes, Action no, std::string yesTextOverride,
                                     std::string noTextOverride, std::string title) {
    DialogView& view = storySelectText;
    if (view.buttons.size() < 2) return;
    Open(view);
    // `title` is a text key, not a text; an empty one leaves the label alone.
    if (!title.empty()) SetLabel(view.title, UiText(title) + ": ");
    zv::Button* yesButton = view.buttons[0].button.TryGet();
    zv::Button* noButton = view.buttons[1].button.TryGet();
    if (yesButton && noButton) {
        // Option 1 shows yes alone at height 0; another value shows both buttons with yes at 12.
        // Both cases set the state in full, because the view keeps it from the last showing.
        const bool solo = option == 1;
        noButton->GetObject().SetActive(!solo);
        if (auto* rect = yesButton->GetObject().GetComponent<RectTransform>()) {
            rect->anchoredPosition.y = solo ? kStoryYesSolo : kStoryYesPaired;
        }
    }
    auto restore = [&view] {
        RefreshButtonLabels(view);
        // Without this, a later showing with an empty title would still carry this one.
        SetLabel(view.title, "");
    };
    BindYesNo(view, yes, no, restore, yesTextOverride, noTextOverride);
}

// New songs.

Routine Dialogs::NewSong(std::vector<std::string> songAddrs) {
    return Queued([=](Dialogs& host) { host.NewSongDialog(songAddrs); });
}

void Dialogs::NewSongDialog(std::vector<std::string> songAddrs) {
    DialogView& view = newSong;
    if (view.buttons.size() < 2) return;
    Open(view);
    std::vector<NewSongEntry> catalogue;
    // Without song data the catalogue stays empty and the body is the question alone.
    if (SongMeta::CommonInstance()) {
        for (const SongMeta::Item& track : SongMeta::AllMeta()) {
            catalogue.push_back({track.address, track.title, track.musician});
        }
    }
    SetLabel(view.body, NewSongBody(catalogue, songAddrs));
    Bind(view.buttons[0], [this, &view] {
        if (!view.TakeAnswer()) return;
        view.buttons[0].button->SetInteractable(false);
        // Set before the scene change begins, so the arriving scene finds None.
        GlobalStaticInfo::Current().carnivalSignal = ECarnivalSignal::None;
        if (const auto& transition = SceneTransition()) {
            transition("Scenes/UI");
        } else {
            GetWorld().Scenes().LoadAsync("Scenes/UI");
        }
        // The registered host is kept across loads, so the close still falls due after the scene
        // has changed.
        Close(view);
    });
    Bind(view.buttons[1], [this, &view] {
        if (!view.TakeAnswer()) return;
        view.buttons[1].button->SetInteractable(false);
        Close(view);
    });
}

Routine Dialogs::NewAchievementFrame(UnlockAchievementInfo achv, Action onConfirm) {
    logs::UserLog::Add("newachvframe", {achv.id});
    // Made first and then awaited: a temporary with captures inside co_await is destroyed twice (see Until).
    Routine inner = Queued([=](Dialogs& host) { host.NewAchievementFrameDialog(achv, onConfirm); });
    co_await inner;
}

// Has one picture and no levels, so the caller's action is passed on as it is, with nothing to
// hide at the answer.
void Dialogs::NewAchievementFrameDialog(UnlockAchievementInfo achv, Action onConfirm) {
    DialogView& view = unlockFrame;
    if (!OpenAchievement(view, achv, std::move(onConfirm))) return;
    ShowPicture(unlockFramePicture, achv.picture);
    ShowBurstBehind(view);
}

// Character or skin unlock.

namespace {

// A borrowed pointer that the dialogs do not delete. Whoever sets it must set null before the port
// goes away.
SkinPort*& Skins() {
    static SkinPort* port = nullptr;
    return port;
}

}  // namespace

void Dialogs::SetSkinPort(SkinPort* port) { Skins() = port; }

// The two actions run at different times: selectNoCallBack at the press of button 1, `callback`
// after the dialog has left the queue, whichever button was pressed and also after a cancel.
Routine Dialogs::UnlockChar(UnlockSkinInfo skin, bool isFirst, Action callback, Action selectNoCallBack) {
    if (isFirst) logs::UserLog::Add("newch", {skin.characterId});
    logs::UserLog::Add("newskin", {skin.name});
    // Made first and then awaited: a temporary with captures inside co_await is destroyed twice (see Until).
    Routine inner = Queued([=](Dialogs& host) { host.UnlockCharDialog(skin, isFirst, selectNoCallBack); });
    co_await inner;
    Run(callback);
}

// `callBack` here is the selectNoCallBack of UnlockChar, not its `callback`.
void Dialogs::UnlockCharDialog(UnlockSkinInfo skin, bool isFirst, Action callBack) {
    DialogView& view = charUnlock;
    if (view.buttons.size() < 2) return;
    // Asked for before the dialog opens, ahead of the Show at the end.
    if (SkinPort* port = Skins()) port->Preload(skin);
    Open(view);
    // A skin whose name ends in "default" stands for the character itself, so "x_default" gets the
    // character text even when isFirst is false.
    const bool character = isFirst || skin.name.ends_with("default");
    if (character) {
        SetLabel(view.body, FormatText(UiText("dialog_body_chatacter_unlock"), skin.characterName));
        SetLabel(view.title, "Character Unlocked");
    } else {
        SetLabel(view.body, FormatText(UiText("skin_unlock_dialog_body"), skin.displayName + " - " + skin.characterName));
        SetLabel(view.title, "Skin Unlocked");
    }
    Bind(view.buttons[1], [this, &view, callBack] {
        if (!view.TakeAnswer()) return;
        if (UnlockBurst* effect = burst.TryGet()) effect->looping = false;
        Run(callBack);
        // Comes after the action, so a skin choice made there is already in force when the others
        // are unloaded.
        if (SkinPort* port = Skins()) port->UnloadAllButCurrent();
        Close(view);
    });
    Bind(view.buttons[0], [this, &view] {
        if (!view.TakeAnswer()) return;
        if (UnlockBurst* effect = burst.TryGet()) effect->looping = false;
        // Stored before the scene change, so the collection scene can read which tab to begin
        // with. This answer does not run `callBack`.
        GlobalStaticInfo::Current().initTabInCollectionScene = CollectionSceneTab::Character;
        if (const auto& transition = SceneTransition()) {
            transition("Scenes/Collection");
        } else {
            GetWorld().Scenes().LoadAsync("Scenes/Collection");
        }
        if (SkinPort* port = Skins()) port->UnloadAllButCurrent();
        Close(view);
    });
    ShowBurstBehind(view);
    // Comes last, when the view is active, and needs both a port and a root to put the skin under.
    if (SkinPort* port = Skins(); port && charTachieRoot) port->Show(skin, *charTachieRoot);
}

// The age notice: shown and closed by its own button, outside the queue.

void Dialogs::AgeNotice() {
    // Draws no ticket, so it can appear over a queued dialog and does not hold the queue back.
    if (Object* root = ageNotice.root.TryGet()) {
        root->SetActive(true);
        root->SetAsLastSibling();
    }
}

// Does by hand what Close does for queued dialogs: time scale back to 1, fade, delayed hide. The
// queue's current key and close signal are not touched.
void Dialogs::AgeNoticeClose() {
    GetWorld().MutableTime().timeScale = 1.0f;
    Object* root = ageNotice.root.TryGet();
    if (!root) return;
    if (auto* motion = root->GetComponent<DialogMotion>()) motion->Die();
    // A static function copies its arguments into the coroutine's frame. A lambda with captures
    // would itself have to outlive the wait.
    struct Hide {
        static Routine After(Ref<Object> target, double seconds) {
            co_await RealSeconds{seconds};
            if (Object* o = target.TryGet()) o->SetActive(false);
        }
    };
    // The same half second as for queued dialogs, so the 0.3 second fade has finished before the
    // root is hidden.
    StartRoutine(Hide::After(Ref<Object>(root), DialogQueue::kCloseDelay));
}

}  // namespace zv::ui
