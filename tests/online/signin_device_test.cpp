// The publisher sign-in stand-in, the account exchange and the device id.
#include "online/client_fixture.h"

#include <sys/stat.h>

#include "base/log.h"
#include "core/services/app_helpers.h"
#include "engine/platform/publisher_sdk.h"

namespace zv::online_testing {
namespace {

// Collects every log line written while it lives.
class LogCapture {
public:
    // The sink keeps a pointer to this object and takes lock_ for each line, so a line logged from
    // another thread cannot collide with All().
    LogCapture() {
        connection_ = log::AddSink([this](const log::Record& entry) {
            std::lock_guard guard(lock_);
            lines_.emplace_back(entry.text);
        });
    }
    // Ends each line with a newline, so a search for a token cannot match by joining the end of
    // one entry to the start of the next.
    std::string All() {
        std::lock_guard guard(lock_);
        std::string all;
        for (const auto& line : lines_) all += line + "\n";
        return all;
    }

private:
    std::mutex lock_;
    std::vector<std::string> lines_;
    // Declared last and therefore destroyed first, while the mutex and the vector that the sink
    // writes to still exist.
    log::SinkHandle connection_;
};

TEST_F(OnlineTest, SignInMakesOneProtectedAccountPerFolderAndNeverLogsItsToken) {
    // Must exist before SignIn, or the lines written during the exchange would escape the search
    // below.
    LogCapture capture;
    ASSERT_TRUE(client_->SignIn());
    const std::string uid = client_->net.session.UID;
    const std::string session = client_->net.session.Session;
    EXPECT_FALSE(uid.empty());
    EXPECT_FALSE(session.empty());

    const auto store = device_ / PublisherSdk::kStoreFileName;
    struct stat info {};
    ASSERT_EQ(::stat(store.c_str(), &info), 0);
    // The mask drops the file type bits: a regular file with mode 0100600 gives 0600, which means
    // read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto stored = nlohmann::json::parse(*ReadWholeFile(store));
    const std::string token = stored["accessToken"];
    EXPECT_GE(token.size(), 32u);
    EXPECT_NE(session, token);  // the game session replaced the access token
    // Taken before the second sign-in, so the search covers the first one.
    const std::string logged = capture.All();
    EXPECT_EQ(logged.find(token), std::string::npos);
    EXPECT_EQ(logged.find(session), std::string::npos);

    // The same folder signs in as the same account again, after a restart.
    client_ = MakeClient();
    ASSERT_TRUE(client_->SignIn());
    // An equal UID shows that the new client read the stored account back instead of making
    // another.
    EXPECT_EQ(client_->net.session.UID, uid);
}

// Keeps the stored user and swaps just the token, so the refusal must come from the token not
// belonging to that user.
TEST_F(OnlineTest, AForeignTokenForAKnownUserIsRefusedWithItsDialog) {
    ASSERT_TRUE(client_->SignIn());
    const auto store = device_ / PublisherSdk::kStoreFileName;
    auto stored = nlohmann::json::parse(*ReadWholeFile(store));
    stored["accessToken"] = std::string(64, 'f');
    // WriteFileDurably gives a result that tests false on success. The mode is set back to 0600
    // afterwards, because a store with looser permissions is refused earlier and with another
    // dialog.
    ASSERT_FALSE(WriteFileDurably(store, stored.dump()));
    ::chmod(store.c_str(), 0600);

    client_ = MakeClient();
    EXPECT_FALSE(client_->SignIn());
    // The dialog may come some frames after SignIn returns. The assertion also keeps notices[0]
    // from being read on an empty list.
    ASSERT_TRUE(client_->FramesUntil([&] { return !client_->ui.notices.empty(); }));
    EXPECT_EQ(client_->ui.notices[0].title, "登录验证失败");
}

// Mode 0644 is refused although the content is still valid, and its title differs from the one for
// a rejected token.
TEST_F(OnlineTest, AStoreOthersCanReadOrADamagedOneIsRefusedAndKept) {
    ASSERT_TRUE(client_->SignIn());
    const auto store = device_ / PublisherSdk::kStoreFileName;
    ::chmod(store.c_str(), 0644);
    client_ = MakeClient();
    EXPECT_FALSE(client_->SignIn());
    ASSERT_TRUE(client_->FramesUntil([&] { return !client_->ui.notices.empty(); }));
    EXPECT_EQ(client_->ui.notices[0].title, "登录失败");

    // With the mode back at 0600, the broken JSON is the one reason left for a refusal.
    ASSERT_FALSE(WriteFileDurably(store, "{ not json"));
    ::chmod(store.c_str(), 0600);
    client_ = MakeClient();
    EXPECT_FALSE(client_->SignIn());
    // A refused store must keep its bytes; writing a new account over it would lose the old one.
    EXPECT_EQ(*ReadWholeFile(store), "{ not json");
}

TEST_F(OnlineTest, AnUnreachableAccountServerReportsOnceWithTheNetworkDialog) {
    // A reply returned from the seam takes the place of the backend's own. This one ignores the
    // request, so every path is cut off, not just the account exchange.
    backend_->SetFaultSeam([](const server::HttpRequest&) -> std::optional<server::HttpReply> {
        server::HttpReply drop;
        drop.closeWithoutReply = true;
        return drop;
    });
    int calls = 0;
    // Calls Login directly, since the test has to count how often the callback runs.
    client_->signin.Login([&](std::optional<SdkGameInfo::UserInfo> user) {
        ++calls;
        EXPECT_FALSE(user);
    });
    // Waits for both the callback and the dialog, as they need not arrive in the same frame.
    ASSERT_TRUE(client_->FramesUntil([&] { return calls > 0 && !client_->ui.notices.empty(); }));
    // Five more frames give a second callback the chance to show up before the count is checked.
    for (int i = 0; i < 5; ++i) client_->Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client_->ui.notices[0].title, "登录验证时遇到网络错误");
}

TEST(SdkGameInfoTest, DeviceIdIsMadeOnceAndKeptAcrossRestarts) {
    // The process id keeps test runs at the same time apart; the removal below clears what an
    // earlier run with the same id left.
    const auto folder = std::filesystem::temp_directory_path() / ("zv-online-device-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::string first;
    {
        Preferences prefs(folder / "prefs.json");
        SdkGameInfo info(prefs, "C");
        first = info.deviceId();
        EXPECT_EQ(info.deviceId(), first);
        // Written out before the scope ends, so the second Preferences object can find the id on
        // disk.
        ASSERT_FALSE(prefs.Save());
    }
    // 32 hex digits and 4 dashes make 36. Groups of 8, 4, 4, 4 and 12 put the dashes at 8, 13, 18
    // and 23. The assertion guards the indexing below.
    ASSERT_EQ(first.size(), 36u);
    for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(first[i], '-');
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef-"), std::string::npos);
    Preferences again(folder / "prefs.json");
    EXPECT_EQ(SdkGameInfo(again, "C").deviceId(), first);
    std::filesystem::remove_all(folder);
}

TEST(SdkGameInfoTest, LanguageCodes) {
    // Both separators and both ways of naming the Chinese scripts are covered; an unlisted
    // language and an empty string fall back to en-US.
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "zh-CN"}, {"zh-Hans", "zh-CN"}, {"zh_TW.UTF-8", "zh-CHT"}, {"zh-Hant", "zh-CHT"},
        {"ja_JP.UTF-8", "ja-JP"}, {"de_DE", "en-US"},   {"", "en-US"},
    };
    for (const auto& [system, code] : cases) EXPECT_EQ(SdkGameInfo::LanguageCode(system), code) << system;
}

}  // namespace
}  // namespace zv::online_testing

namespace zv::online_testing {
namespace {

TEST_F(OnlineTest, TheAccountExchangeCarriesTheDeviceButNoSession) {
    std::optional<server::HttpRequest> exchange;
    std::mutex lock;
    // Used as an observer: returning nullopt lets the backend answer as usual. The lock is there
    // because the seam may run on a server thread.
    backend_->SetFaultSeam([&](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        std::lock_guard guard(lock);
        if (r.target == "/account/login") exchange = r;
        return std::nullopt;
    });
    ASSERT_TRUE(client_->SignIn());
    // The seam refers to the locals exchange and lock, so it is removed before they go out of
    // scope.
    backend_->SetFaultSeam(nullptr);
    std::lock_guard guard(lock);
    ASSERT_TRUE(exchange);
    EXPECT_EQ(wire::FindHeader(exchange->headers, "X-Device-Id"), client_->prefs.GetString("DeviceId"));
    EXPECT_FALSE(wire::FindHeader(exchange->headers, "X-Session"));
    EXPECT_EQ(wire::FindHeader(exchange->headers, "Content-Type"), "application/json;charset=utf-8");
    // ordered_json keeps the order in which the keys were sent; plain json would sort them and
    // hide a change of order.
    const auto body = nlohmann::ordered_json::parse(exchange->body);
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"uid", "access_token", "status", "session", "msg", "sdkmsg"}));
    EXPECT_TRUE(body["uid"].is_number_integer());
}

// Another account signing in through the publisher ends the game: a notice, then the quit listener's flag.
TEST_F(OnlineTest, AnAccountSwitchShowsItsNoticeAndQuits) {
    // The flag is static and outlives a test, so it is cleared before use and again before the
    // ASSERT below, which could leave the test early.
    QuitListener::triggerQuit = false;
    client_->signin.OnUserSwitched();
    client_->Frame();
    EXPECT_TRUE(QuitListener::triggerQuit);
    QuitListener::triggerQuit = false;
    ASSERT_EQ(client_->ui.notices.size(), 1u);
    EXPECT_EQ(client_->ui.notices[0].body, "检测到账号更改，游戏即将退出，请稍后重新启动游戏");
}

TEST_F(OnlineTest, AccountServerEnvelopeCodesAndStatusDecide) {
    struct Case {
        const char* what;
        nlohmann::ordered_json reply;
        bool signedIn;
        const char* dialog;
    };
    // An absent code counts as success and the status ignores case. A nonzero code leads to the
    // network dialog, while a refused status leads to the verification dialog.
    const Case cases[] = {
        {"ok in lower case", {{"code", 0}, {"status", "ok"}, {"session", "s-1"}}, true, nullptr},
        {"no code field", {{"status", "OK"}, {"session", "s-2"}}, true, nullptr},
        {"refused code", {{"code", 7}, {"msg", "busy"}}, false, "登录验证时遇到网络错误"},
        {"refused status", {{"code", 0}, {"status", "FAIL"}, {"msg", "m"}, {"sdkmsg", "s"}}, false, "登录验证失败"},
    };
    for (const auto& c : cases) {
        server::HttpReply reply;
        reply.body = c.reply.dump();
        Answer("/account/login", reply);
        // A new client for each row starts with an empty notice list, so the count of one below
        // belongs to this row.
        client_ = MakeClient();
        EXPECT_EQ(client_->SignIn(), c.signedIn) << c.what;
        for (int i = 0; i < 3; ++i) client_->Frame();
        if (c.dialog) {
            ASSERT_EQ(client_->ui.notices.size(), 1u) << c.what;
            EXPECT_EQ(client_->ui.notices[0].title, c.dialog) << c.what;
        } else {
            EXPECT_TRUE(client_->ui.notices.empty()) << c.what;
            // Read in this branch alone: the refused rows have no "session" key, and operator[] on
            // a const object requires the key to exist.
            EXPECT_EQ(client_->net.session.Session, c.reply["session"].get<std::string>()) << c.what;
        }
    }
}

}  // namespace
}  // namespace zv::online_testing
