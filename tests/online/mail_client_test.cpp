// The mailbox operations against the backend's welcome mail, and the online side made whole in one place.
#include "online/client_fixture.h"

#include "base/log.h"
#include "core/save/dict_storage.h"
#include "online/client/online_client.h"
#include "online/packs/post_download_secure_assetry.h"

namespace zv::online_testing {
namespace {

// Sets a held seam free when the test leaves, however it leaves.
struct ReleaseOnExit {
    std::atomic<bool>& flag;
    ~ReleaseOnExit() { flag = true; }
};

TEST_F(OnlineTest, WelcomeMailIsReadAndItsGiftClaimedOnce) {
    ASSERT_TRUE(client_->SignIn());
    std::optional<wire::MailEntries> mail;
    ASSERT_TRUE(client_->RunToEnd(client_->api.ReadMailRoutine([&](std::optional<wire::MailEntries> m) { mail = m; })));
    ASSERT_TRUE(mail);
    ASSERT_FALSE(mail->mail.empty());
    const std::string id = mail->mail[0].mail_id;

    // Marking it read is quiet: no overlay even while it runs.
    RoutineHandle read = client_->host.Run(client_->api.ConfirmReadMailRoutine(id));
    EXPECT_EQ(client_->overlay.UseCount(), 0);
    ASSERT_TRUE(client_->FramesUntil([&] { return !read.Running(); }));

    const auto wallet = [&] {
        DictStorage dict(client_->save);
        return std::make_pair(dict.DataParticle(), dict.Navidata());
    };
    const auto before = wallet();
    ASSERT_TRUE(client_->RunToEnd(client_->api.GetMailItemRoutine(id)));
    const auto after = wallet();
    ASSERT_FALSE(mail->mail[0].item.empty());  // the welcome mail carries both currencies
    EXPECT_GT(after.first, before.first);
    EXPECT_GT(after.second, before.second);
    // A second claim is refused as granted before, which the game takes as claimed (the first answer may have been
    // lost); it changes nothing, but the user information is still fetched again. A mail that is not there is no claim.
    std::optional<bool> again;
    ASSERT_TRUE(client_->RunToEnd(client_->api.GetMailItemRoutine(id, [&again](bool ok) { again = ok; })));
    EXPECT_EQ(again, true);
    EXPECT_EQ(wallet(), after);
    std::optional<bool> unknown;
    ASSERT_TRUE(client_->RunToEnd(client_->api.GetMailItemRoutine("no-such-mail", [&unknown](bool ok) { unknown = ok; })));
    EXPECT_EQ(unknown, false);
    EXPECT_EQ(wallet(), after);
    // A refused read mark shows nothing.
    ASSERT_TRUE(client_->RunToEnd(client_->api.ConfirmReadMailRoutine("no-such-mail")));
    EXPECT_TRUE(client_->ui.notices.empty());
}

TEST_F(OnlineTest, OnlineClientMadeWholeDrivesItsOverlayAndSignsIn) {
    ManualClock clock;
    net::HttpClient http(clock);
    Preferences prefs;
    RecordingUi ui;
    SaveState save;
    World world(clock);
    auto made = OnlineClient::Make(world, http, prefs, ui, save, clock,
                                   OnlineClientOptions{.serverUrl = backend_->Url(),
                                                       .requestKeyHex = backend_->RequestKeyHex(),
                                                       .systemLanguage = "en_US",
                                                       .dataFolder = device_ / "whole",
                                                       .cacheFolder = device_ / "whole-cache"});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<OnlineClient>>(made));
    auto& online = *std::get<std::unique_ptr<OnlineClient>>(made);
    EXPECT_EQ(prefs.GetString("DeviceId").size(), 36u);
    const auto frame = [&](double dt) {
        clock.Advance(dt);
        world.Step(dt);
        http.Poll();
    };
    const auto until = [&](auto done) {
        const auto limit = std::chrono::steady_clock::now() + server::testing::kTransferBound;
        while (!done() && std::chrono::steady_clock::now() < limit) frame(0.0);
        return done();
    };
    bool signedIn = false;
    online.signin->Login([&](std::optional<SdkGameInfo::UserInfo> user) { signedIn = user.has_value(); });
    ASSERT_TRUE(until([&] { return signedIn; }));

    // Hold one request back so the overlay stays up while frames pass.
    // Static, and let go on every way out: the backend may still call the seam after this test's body ends.
    static std::atomic<bool> release;
    release = false;
    const ReleaseOnExit letGo{release};
    backend_->SetFaultSeam([&](const server::HttpRequest&) -> std::optional<server::HttpReply> {
        while (!release) std::this_thread::yield();
        return std::nullopt;
    });
    RoutineHandle info = online.host->Run(online.api->RefreshUserInfoRoutine());
    for (int i = 0; i < 20; ++i) frame(0.02);
    EXPECT_EQ(online.overlay.UseCount(), 1);
    EXPECT_FLOAT_EQ(online.overlay.Opacity(), 1.0f);
    release = true;
    ASSERT_TRUE(until([&] { return !info.Running(); }));
    backend_->SetFaultSeam(nullptr);
    EXPECT_EQ(online.overlay.UseCount(), 0);

    auto refused = OnlineClient::Make(world, http, prefs, ui, save, clock,
                                      OnlineClientOptions{.serverUrl = backend_->Url(), .requestKeyHex = "not-a-key"});
    EXPECT_TRUE(std::holds_alternative<std::string>(refused));
}

}  // namespace
}  // namespace zv::online_testing

namespace zv::online_testing {
namespace {

TEST_F(OnlineTest, TextPatchWithoutLanguagesOrWithoutDataChangesNothing) {
    ASSERT_TRUE(client_->SignIn());
    std::vector<std::string> lines;
    std::mutex lock;
    auto sink = log::AddSink([&](const log::Record& r) {
        std::lock_guard guard(lock);
        lines.emplace_back(r.text);
    });
    Answer("/server/hotassets/translation", Sealed(Json{{"data", Json::object()}}));
    ASSERT_TRUE(client_->RunToEnd(client_->api.GetHotI18NPatch()));
    Answer("/server/hotassets/translation", Sealed(Json{{"data", "text"}}));
    ASSERT_TRUE(client_->RunToEnd(client_->api.GetHotI18NPatch()));
    std::vector<std::pair<std::string, std::string>> signedUrls{{"x", "y"}};
    bool called = false;
    Answer("/server/hotassets/sign", Sealed(Json{{"data", Json::object()}}));
    ASSERT_TRUE(client_->RunToEnd(client_->api.SignAssetsToDownload({}, [&](auto map) {
        called = true;
        signedUrls = std::move(map);
    })));
    EXPECT_TRUE(called);
    EXPECT_TRUE(signedUrls.empty());
    std::lock_guard guard(lock);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "No i18n hot update"), lines.end());
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Not JObject"); }),
              lines.end());
}

}  // namespace
}  // namespace zv::online_testing
