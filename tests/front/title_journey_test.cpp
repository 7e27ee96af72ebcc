// Boot, title, sign-in and the main menu on the whole game, and the title's failure paths: a server-state document
// or login reply that cannot be read, a failed login before a good one, an initialisation reply that is empty or
// cannot be applied, and the introduction recorded by a later tap.
#include "front/front_fixture.h"

#include <cstdlib>

#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "front/menu/menu_start_up.h"
#include "front/menu_widgets/user_header.h"
#include "online/backend/backend_api.h"
#include "online/signin/platform_user.h"
#include "online/client_fixture.h"

namespace zv::front_testing {
namespace {

// Pictures go to $ZV_FRONT_PICTURES when it is set; a run without it writes nothing.
void Picture(Host& host, const char* name) {
    if (const char* folder = std::getenv("ZV_FRONT_PICTURES")) host.RequestScreenshot(std::filesystem::path(folder) / name);
}

// Adds to FrontGame what the title tests share: an account prepared through a second client, a
// wait for the scene a sign-in ends in, and a count over the collected notices.
class TitleJourney : public FrontGame {
protected:
    // An account that already exists on the backend under the game's publisher sign-in: named, with one track.
    void SeedAccount(const std::string& name) {
        // A client apart from the game, with its own save but the same backend and data folder.
        // Its steps are ordered: sign-in and initialisation come before the name and the unlock.
        online_testing::Client seed(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
        ASSERT_TRUE(seed.SignIn());
        ASSERT_TRUE(seed.RunToEnd(seed.api.FusedInitializeRoutine()));
        ASSERT_TRUE(seed.RunToEnd(seed.api.SetUsernameRoutine(name, nullptr)));
        TrackUnlockStorage(seed.save).Unlock("s/argonovice", 1);
        // The unlock above changed only the seeding client's save; this sync carries it to the
        // backend, where the game's own sign-in finds it.
        ASSERT_TRUE(seed.RunToEnd(seed.api.SyncRoutine(nullptr, false, 0, 0, false)));
    }
    // False when the frames run out before the scene becomes active, so callers assert on it.
    bool SignedInTo(const char* scene) {
        return FramesUntil([&] { return Active() == scene; });
    }
    // Counts notices, not occurrences: a notice that holds the text twice still counts once.
    int NoticesWith(const std::string& text) const {
        return int(std::count_if(notices.begin(), notices.end(),
                                 [&](const std::string& n) { return n.find(text) != std::string::npos; }));
    }
};

TEST_F(TitleJourney, BootTitleSignInAndMenu) {
    SeedAccount("Kit");
    Prefs().SetInt("intro_done", 1);
    Launch();
    // The earphone notice is up a little after the consent.
    FramesUntil([&] { return gameSeconds > 2.5; });
    Picture(*host_, "boot.png");
    Frame();
    ASSERT_TRUE(FramesUntil([&] { return Active() == "TapToStart" && Title() != nullptr; }));
    EXPECT_EQ(Prefs().GetInt("privacy_accept", 0), 1);
    EXPECT_TRUE(Prefs().HasKey("global_frame_rate_limit"));  // measured once
    Frames(60);
    Picture(*host_, "title.png");
    Frame();

    TTSManager* title = Title();
    title->privacyToggle->Press();
    // The consent has to be stored before the tap below, since a tap with 0 stored under this key
    // is refused.
    EXPECT_EQ(Prefs().GetInt(TTSManager::kPrivacyKey, 0), 1);
    Tap();
    // The lock is already up when Tap() returns. Other tests rely on this: waiting for it to fall
    // cannot succeed before the attempt has begun.
    EXPECT_TRUE(title->loginLock);
    ASSERT_TRUE(SignedInTo("Menu")) << "notices: " << (notices.empty() ? std::string() : notices.front());
    EXPECT_TRUE(TTSManager::anyTimeOk);
    EXPECT_EQ(namePrompts, 0);
    // The streamed front() is evaluated only when the expectation fails, which is when there is a
    // notice to read.
    EXPECT_TRUE(notices.empty()) << notices.front();

    // The menu's account: the name from the backend, the local player, the track from the server copy.
    BackendAPI& api = *Services().online->api;
    EXPECT_EQ(api.Username, "Kit");
    ASSERT_TRUE(Services().platformUser->LocalPlayer);
    // rfind with position 0 tests a prefix: the result is 0 only if the name starts this way. What
    // follows the # is left open.
    EXPECT_EQ(Services().platformUser->DisplayName().rfind("Kit<color=#666>#", 0), 0u);
    const StorageService storage{&TheSave(), nullptr};
    EXPECT_TRUE(storage.TrackUnlock().IsAnyDifficultyUnlocked("s/argonovice"));
    // The opening is still running when the menu scene becomes active, so it needs a wait of its
    // own. The menu is looked up again each frame and may be null.
    ASSERT_TRUE(FramesUntil([&] {
        MenuStartUp* menu = Find<MenuStartUp>("Menu");
        return menu && menu->OpeningEnded();
    }));
    EXPECT_TRUE(Find<MenuStartUp>("Menu")->Committed());
    // Asserted rather than expected, because front() on the next line needs an element.
    ASSERT_EQ(CommonUserInfo::Live().size(), 1u);  // the menu's header, with the account's name
    EXPECT_EQ(CommonUserInfo::Live().front()->Username().rfind("Kit", 0), 0u);
    Frames(60);
    Picture(*host_, "menu.png");
    Frame();
}

TEST_F(TitleJourney, NewAccountIsAskedItsNameAndGoesToCalibrationFirst) {
    ASSERT_TRUE(BootToTitle());
    // No account was seeded, so this sign-in is the one that has to ask for a name.
    Tap();
    ASSERT_TRUE(SignedInTo("OffsetHelper"));
    EXPECT_EQ(namePrompts, 1);
    EXPECT_EQ(Services().online->api->Username, "Tester");
}

TEST_F(TitleJourney, ATapWithoutConsentIsRefusedAndStoresTheRefusal) {
    Prefs().SetInt(TTSManager::kPrivacyKey, 0);
    Launch();
    ASSERT_TRUE(FramesUntil([&] { return Active() == "TapToStart" && Title() != nullptr; }));
    Frames(5);
    Tap();
    Frames(5);
    EXPECT_FALSE(Title()->loginLock);
    EXPECT_EQ(NoticesWith("请阅读并同意隐私协议"), 1);
    EXPECT_TRUE(Prefs().HasKey(TTSManager::kPrivacyKey));
    // The fallback of 1 is the opposite of the expected value, so a missing key could not pass for
    // a stored refusal.
    EXPECT_EQ(Prefs().GetInt(TTSManager::kPrivacyKey, 1), 0);
}

TEST_F(TitleJourney, UnreadableServerStateOrLoginReplyEndsTheAttemptAndTheTitleStaysUsable) {
    TTSManager* title = BootToTitle();
    ASSERT_TRUE(title);
    // The seam replaces the reply for one target; nullopt leaves every other request to the
    // backend's usual handling.
    backend_->SetFaultSeam([](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.starts_with("/cn-android.json")) return server::TextReply(200, "{not json");
        return std::nullopt;
    });
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return !title->loginLock; }));
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(Active(), "TapToStart");

    // A login reply that cannot be deciphered is a network error of that request.
    const std::string garbage(48, 'x');
    backend_->SetFaultSeam([this, garbage](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.starts_with("/server/user/login")) {
            server::HttpReply reply;
            reply.contentType = "application/octet-stream";
            reply.body = garbage;
            return reply;
        }
        return std::nullopt;
    });
    // The first attempt's notice would otherwise satisfy the wait below.
    notices.clear();
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return !title->loginLock && !notices.empty(); }));
    // Extra frames, so that a late change of the lock or the scene would still show in the checks.
    Frames(30);
    EXPECT_FALSE(title->loginLock);
    EXPECT_EQ(Active(), "TapToStart");

    // Mended, the next tap goes all the way.
    backend_->SetFaultSeam(nullptr);
    Tap();
    ASSERT_TRUE(SignedInTo("OffsetHelper"));
}

TEST_F(TitleJourney, MaintenanceEndsTheAttemptAndABattleServerInMaintenanceIsRecorded) {
    TTSManager* title = BootToTitle();
    ASSERT_TRUE(title);
    // The two entries differ on purpose: the main server has a start and an end of 0, the battle
    // server a start of 0, an end of 1700007200 and empty texts.
    const Json state{{"mainServer",
                      {{"startTime", 1700000000}, {"endTime", 0}, {"isInMaintenance", true},
                       {"tipsMsg", {{"zh", "维护"}, {"tc", "維護"}, {"en", "The station is being tuned."}, {"jp", "調整中"}}}}},
                     {"battleServer",
                      {{"startTime", 0}, {"endTime", 1700007200}, {"isInMaintenance", true},
                       {"tipsMsg", {{"zh", ""}, {"tc", ""}, {"en", ""}, {"jp", ""}}}}}};
    const std::string body = state.dump();
    // The body is captured by value because the seam is still installed when this test's locals
    // are gone.
    backend_->SetFaultSeam([body](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.starts_with("/cn-android.json")) return server::TextReply(200, body);
        return std::nullopt;
    });
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return !title->loginLock && !notices.empty(); }));
    EXPECT_NE(notices.front().find("The station is being tuned.\n"), std::string::npos);
    // The main server's endTime of 0 is worded as an open end instead of being shown as a date.
    EXPECT_NE(notices.front().find("end time to be announced"), std::string::npos);
    // Both entries come from one document, so the battle server's state is kept even though the
    // main server's maintenance ends the attempt.
    EXPECT_FALSE(GlobalStaticInfo::Instance()->battleServerOnline);
    EXPECT_EQ(Services().battle->EndTime(), 1700007200);
    EXPECT_EQ(Active(), "TapToStart");
}

TEST_F(TitleJourney, ABootBesideAnotherSceneShowsNoNoticeAndHandsNothingOver) {
    GameWorld().Scenes().Load("Dialogs", LoadMode::Additive);
    GameWorld().Scenes().Load("Bootloader", LoadMode::Single);
    GameWorld().Scenes().Load("KitSheet", LoadMode::Additive);
    // Longer than the notices and the blackout of a boot alone.
    FramesUntil([&] { return gameSeconds > 10.0; });
    EXPECT_EQ(Active(), "Bootloader");
    // Find returning null shows that the title was not even loaded, which is more than its not
    // being active.
    EXPECT_EQ(GameWorld().Scenes().Find("TapToStart"), nullptr);
}

TEST_F(TitleJourney, AFailedLoginDoesNotStopTheNextCompleteAttempt) {
    TTSManager* title = BootToTitle();
    ASSERT_TRUE(title);
    backend_->SetFaultSeam([](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.starts_with("/server/user/login")) return server::TextReply(503, "");
        return std::nullopt;
    });
    Tap();
    // One failed login gives at least two notices, so the wait asks for both besides the lock.
    ASSERT_TRUE(FramesUntil([&] { return !title->loginLock && notices.size() >= 2; }));
    Frames(20);
    EXPECT_TRUE(title->stopsOnError);  // the critical-error hook spoke for the failed request
    backend_->SetFaultSeam(nullptr);
    Tap();
    // Checked straight after the tap: the new attempt drops the flag left by the failed one before
    // its outcome is known.
    EXPECT_FALSE(title->stopsOnError);
    ASSERT_TRUE(SignedInTo("OffsetHelper"));
    EXPECT_TRUE(TTSManager::anyTimeOk);
}

TEST_F(TitleJourney, InitialisationReplyThatIsEmptyOrCannotBeAppliedStopsOnceOnTheTitle) {
    TTSManager* title = BootToTitle();
    ASSERT_TRUE(title);
    struct Case {
        const char* what;
        std::string body;
    };
    // The second body is readable JSON with status OK. Its data holds a plain number under /a but
    // an object under /nested, so it fails while being applied, not while being read.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"applied part-way", Json{{"status", "OK"}, {"save", {{"data", {{"/a", 1}, {"/nested", {{"x", 1}}}}}}}}.dump()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const server::HttpReply reply = Sealed(c.body);
        backend_->SetFaultSeam([reply](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
            if (r.target.starts_with("/server/user/init_client")) return reply;
            return std::nullopt;
        });
        notices.clear();
        Tap();
        // Both flags must be down before the next case can tap the same title again.
        ASSERT_TRUE(FramesUntil([&] { return !title->loginLock && !title->isTapToStarted && !notices.empty(); }));
        Frames(30);
        // Counted after the 30 extra frames, so a second notice for the same request would be
        // caught.
        EXPECT_EQ(NoticesWith("/user/init_client"), 1);
        EXPECT_FALSE(TTSManager::anyTimeOk);
        // Unlike the failed login in the test above, a bad initialisation reply leaves this flag
        // down.
        EXPECT_FALSE(title->stopsOnError);
        EXPECT_EQ(Active(), "TapToStart");
    }

    // A readable reply that lacks a key is accepted.
    const server::HttpReply partial = Sealed(Json{{"status", "OK"}, {"best_result", Json::array()}}.dump());
    // This reply has a status and an empty best_result but no save, and sign-in must still go
    // through.
    backend_->SetFaultSeam([partial](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.starts_with("/server/user/init_client")) return partial;
        return std::nullopt;
    });
    notices.clear();
    Tap();
    ASSERT_TRUE(SignedInTo("OffsetHelper"));
    EXPECT_EQ(NoticesWith("/user/init_client"), 0);
}

TEST_F(TitleJourney, ALaterTapRecordsTheIntroductionFinishedInThisProcess) {
    ASSERT_TRUE(BootToTitle());
    Tap();
    ASSERT_TRUE(SignedInTo("OffsetHelper"));
    // Holds a pointer to the live save, so the same object sees what the later tap writes.
    StorageService storage{&TheSave(), nullptr};
    ASSERT_FALSE(storage.Dict().IsIntroPlayerDone());
    // A process-wide value, set by hand in place of playing the introduction; it outlives the
    // scene change below.
    handover::IntroDevice::IntroDoneThisPlay = true;
    GameWorld().Scenes().Load("TapToStart");
    // The title is fetched anew, as the first one belonged to the scene that was left.
    ASSERT_TRUE(FramesUntil([&] { return Active() == "TapToStart" && Title() != nullptr; }));
    Frames(5);
    Tap();
    // Read without running further frames: the tap itself records the introduction, not the
    // sign-in that follows.
    EXPECT_TRUE(storage.Dict().IsIntroPlayerDone());
    // The first tap led to OffsetHelper; with the introduction recorded, the title now names the
    // menu.
    EXPECT_EQ(Title()->NextScene(), "Scenes/Menu");
}

}  // namespace
}  // namespace zv::front_testing
