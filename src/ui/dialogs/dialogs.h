// The dialog host: the one object that shows every modal dialog of the game, one at a time through its queue. It
// is built before any scene that may ask for a dialog, lives across scene loads, and draws and takes input above
// everything else, the busy overlay's mask included (a failed request waits on its dialog while it still holds the
// overlay). Requests come in two forms: immediate ones return nothing; routine ones return a routine that takes its
// ticket when it first runs and ends once the dialog was hidden.
#pragma once

#include "engine/assets/assets.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "ui/dialogs/dialog_queue.h"
#include "ui/dialogs/dialog_view.h"

#include <functional>
#include <optional>
#include <string>

namespace zv {
class Object;
class Preferences;
class Image;
}

namespace zv::kit {
class CoverArt;
}

namespace zv::ui {

class UnlockBurst;
class ImageAtlasedSpriteLoader;

// The new-songs dialog's body: "title - musician" for each catalogue track among the addresses, in catalogue
// order, one a line, then the question.
struct NewSongEntry {
    std::string address, title, musician;
};
[[nodiscard]] std::string NewSongBody(const std::vector<NewSongEntry>& catalogue,
                                      const std::vector<std::string>& songAddrs);

// What the track unlock shows of a track.
struct UnlockTrackInfo {
    std::string address;
    std::string title;
    std::string musician;
    std::string genre;
    std::string comment;
    std::string illustrator;
};

// What the character unlock shows of a skin: `name` is the character id, "/" and the skin's own name.
struct UnlockSkinInfo {
    std::string name;
    std::string characterId;
    std::string characterName;
    std::string displayName;
};

// The skins the character unlock needs: preloading, drawing under the dialog's picture root, and letting go of
// every skin but the current one. The collection connects it.
class SkinPort {
public:
    virtual ~SkinPort() = default;
    virtual void Preload(const UnlockSkinInfo& skin) = 0;
    virtual void Show(const UnlockSkinInfo& skin, Object& pictureRoot) = 0;
    virtual void UnloadAllButCurrent() = 0;
};

// What the title and frame unlocks show of an achievement.
struct UnlockAchievementInfo {
    std::string id;
    std::string name;
    std::string unlockWay;
    int level = 0;  // Normal 0 .. Rainbow 4
    std::string picture;  // asset key: the title's level plate, or the background itself
};

class Dialogs : public ComponentOf<Dialogs> {
public:
    using Action = std::function<void()>;

    // The registered host, or null when none is alive.
    [[nodiscard]] static Dialogs* Instance();

    DialogQueue queue;

    static void ConfirmNormally(std::string title, std::string body, Action yes);
    static Routine Confirm(std::string title, std::string body, Action yes, std::string yesTextOverride);
    static void YesOrNoNormally(std::string title, std::string body, Action yes, Action no,
                                std::string yesTextOverride = {}, std::string noTextOverride = {});
    static Routine YesOrNo(std::string title, std::string body, Action yes, Action no, std::string yesTextOverride,
                           std::string noTextOverride);
    static Routine YesOrNoMigrate(std::string title, std::string body, Action yes, Action no,
                                  std::string yesTextOverride, std::string noTextOverride);
    static Routine SaveConflict(std::string updateTimeCloud, std::string playTimeCloud, std::string deviceModelCloud,
                                std::string deviceIdCloud, std::string updateTimeLocal, std::string playTimeLocal,
                                std::string deviceModelLocal, std::string deviceIdLocal, Action onLocal,
                                Action onCloud);
    static Routine Privacy(Action yes);
    static Routine DeleteAccount(Action yes, Action no);
    static Routine Username(std::function<void(std::string)> yes);
    static Routine Gift(std::function<void(std::string)> yes);
    // The player's current name, for the name dialog; the game connects the account.
    static void SetCurrentUsernameQuery(std::function<std::optional<std::string>()> query);
    static void YesOrNoDialog_Pupa(Action yes, Action no, std::string yesTextOverride = {},
                                   std::string noTextOverride = {});
    // `option` 1: the yes button alone, centred.
    static void StorySelectText(int option, Action yes, Action no, std::string yesTextOverride,
                                std::string noTextOverride, std::string title);
    // The tracks of the catalogue among `songAddrs`, then the question whether to go to the song lists.
    static Routine NewSong(std::vector<std::string> songAddrs);
    static Routine UnlockTrack(UnlockTrackInfo track, Action onConfirm);
    static Routine NewAchievementFrame(UnlockAchievementInfo achv, Action onConfirm);
    // `callback` runs after the dialog has gone, whichever answer; `selectNoCallBack` on no.
    static Routine UnlockChar(UnlockSkinInfo skin, bool isFirst, Action callback, Action selectNoCallBack);
    static void SetSkinPort(SkinPort* port);
    // The age notice stands apart from the queue.
    void AgeNotice();
    void AgeNoticeClose();
    // Whether a story section is unlocked (the story colours of the two-choice); the game connects the story store.
    static void SetStoryUnlockedQuery(std::function<bool(const std::string& section)> query);
    // Goes to a scene without waiting for a ready signal; the game connects its scene manager. Unset: the engine's
    // scene manager loads the scene.
    static void SetSceneTransition(std::function<void(const std::string& scene)> transition);
    static Routine NewAchievementTitle(UnlockAchievementInfo achv, Action onConfirm);

    // Starts closing a shown dialog (see DialogQueue::Close); sets the time scale to 1.
    void Close(DialogView& view, Action onEnd = {});
    // Cancels everything waiting or open and hides every dialog.
    void CloseAllDialog();
    // Called when the player declines the privacy agreement or a broken content load ends the game; the game
    // connects its quit here.
    static void SetQuitHandler(Action quit);
    // The device preferences, where the content system marks a failed load; none: the check does not run.
    Preferences* preferences = nullptr;
    static constexpr const char* kResourceCheckKey = "resource_check_all";
    static constexpr int kResourceLoadFailed = 2;  // written by the content system
    static constexpr int kResourceCheckNext = 1;   // makes the next start verify every pack
    static constexpr double kQuitDelay = 10.0;     // game seconds between the error and the end

    // The prepared dialogs, filled in by the dialog layout.
    DialogView confirm;
    DialogView yesOrNo;
    DialogView yesOrNoMigrate;
    DialogView saveConflict;
    DialogView privacy;
    DialogView unlockTrack;
    DialogView unlockTitle;
    DialogView unlockFrame;
    DialogView yesOrNoPupa;
    DialogView storySelectText;
    DialogView newSong;
    DialogView ageNotice;
    DialogView deleteAccount;
    DialogView username;
    DialogView gift;
    DialogView charUnlock;
    Ref<Image> unlockImage;             // the track's cover, when its pack has one
    Ref<kit::CoverArt> unlockCoverArt;  // drawn from the address otherwise
    Ref<Object> charTachieRoot;
    // The title unlock: the level's plate behind the panel and under the name, or the top level's own frame.
    Ref<ImageAtlasedSpriteLoader> unlockTitleBackground;
    Ref<ImageAtlasedSpriteLoader> unlockTitleNormalUpper;
    Ref<Object> unlockTitleRainbow;
    Ref<ImageAtlasedSpriteLoader> unlockTitleRainbowPlate;
    Ref<ImageAtlasedSpriteLoader> unlockFramePicture;  // the background that was won
    Ref<UnlockBurst> burst;

    // The show steps: run only as the show step of their queue entry.
    void ConfirmDialog(std::string title, std::string body, Action yes, std::string yesTextOverride);
    void YesOrNoDialog(DialogView& view, std::string title, std::string body, Action yes, Action no,
                       std::string yesTextOverride, std::string noTextOverride);
    void SaveConflictDialog(std::vector<std::string> texts, Action onLocal, Action onCloud);
    void PrivacyDialog(Action yes);
    void UnlockTrackDialog(UnlockTrackInfo track, Action onConfirm);
    // The cover waits at most this long before the dialog shows without it; it is set when it arrives.
    static constexpr double kCoverWait = 0.15;
    void NewAchievementTitleDialog(UnlockAchievementInfo achv, Action onConfirm);
    void NewAchievementFrameDialog(UnlockAchievementInfo achv, Action onConfirm);
    // Opens an achievement's dialog with its name, how it was won and the one button; false when it has no button.
    // A two-button showing: the labels overridden for it, yes or no taken once, and `restore` when it ends.
    void BindYesNo(DialogView& view, Action yes, Action no, Action restore, const std::string& yesTextOverride,
                   const std::string& noTextOverride);
    bool OpenAchievement(DialogView& view, const UnlockAchievementInfo& achv, Action onConfirm);
    // Points a picture of a dialog at an asset key and loads it; no key hides the picture.
    void ShowPicture(const Ref<ImageAtlasedSpriteLoader>& loader, const std::string& key);
    void YesOrNoDialogPupa(Action yes, Action no, std::string yesTextOverride, std::string noTextOverride);
    void _StorySelectTextDialog(int option, Action yes, Action no, std::string yesTextOverride,
                                std::string noTextOverride, std::string title);
    void NewSongDialog(std::vector<std::string> songAddrs);
    void DeleteAccountDialog(Action yes, Action no);
    void UsernameDialog(std::function<void(std::string)> yes);
    void GiftDialog(std::function<void(std::string)> yes);
    void UnlockCharDialog(UnlockSkinInfo skin, bool isFirst, Action callBack);

protected:
    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;
    void Update() override;

private:
    // Queues `show` and ends when its entry has ended (shown and hidden, or cancelled).
    static Routine Queued(std::function<void(Dialogs&)> show);
    static void Enqueue(std::function<void(Dialogs&)> show);
    void Open(DialogView& view);
    void ShowBurstBehind(DialogView& view);
    void Bind(DialogButton& button, std::function<void()> handler);
    [[nodiscard]] double RealNow() const;
    Routine CheckResource();
    // The unlocked track's cover picture: the burst once it loaded or after a short wait, the picture once loaded.
    Routine ShowUnlockCover(int serial);
    void ShowCover(const SpriteHandle& cover);
    SpriteHandle unlockCover_;
    int unlockCoverSerial_ = 0;  // counts the unlocks shown, so that a late picture finds its own
    Routine ShowTrackUnlock(UnlockTrackInfo track);
    Routine QuitGame();
};

}  // namespace zv::ui
