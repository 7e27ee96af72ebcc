// Account operations and the save synchronisation against the real backend, and a restart that finds it all.
#include "online/client_fixture.h"

#include "core/save/dict_storage.h"

namespace zv::online_testing {
namespace {

TEST_F(OnlineTest, SyncMovesTheStashIntoTheServerCopyAndKeepsKinds) {
    ASSERT_TRUE(client_->SignIn());
    ASSERT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
    KVDB& kvdb = client_->save.kvdb;
    kvdb.Upsert("/t/float", 12.0);
    kvdb.Upsert("/t/int", 12);
    kvdb.Upsert("/t/text", std::string("hello"));
    bool done = false;
    RoutineHandle handle = client_->api.StartKVSync([&] { done = true; });
    ASSERT_TRUE(client_->FramesUntil([&] { return !handle.Running(); }));
    EXPECT_TRUE(done);
    EXPECT_TRUE(kvdb.Stash().empty());

    // A restart: a fresh client finds the values, with their kinds, in the server copy.
    client_ = MakeClient();
    ASSERT_TRUE(client_->SignIn());
    ASSERT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
    EXPECT_FALSE(client_->api.InitialisationFailed);
    const KVDB& again = client_->save.kvdb;
    EXPECT_EQ(again.Query<SaveValue>("/t/float", SaveNull{}), SaveValue(12.0));
    EXPECT_EQ(again.Query<SaveValue>("/t/int", SaveNull{}), SaveValue(12));
    EXPECT_EQ(again.Query<SaveValue>("/t/text", SaveNull{}), SaveValue(std::string("hello")));
}

TEST_F(OnlineTest, EmptyStashSendsNothingAndAppliesNoCurrency) {
    ASSERT_TRUE(client_->SignIn());
    std::atomic<int> updates = 0;
    backend_->SetFaultSeam([&](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.starts_with("/server/user/update_save")) ++updates;
        return std::nullopt;
    });
    bool done = false;
    ASSERT_TRUE(client_->RunToEnd(client_->api.SyncRoutine([&] { done = true; }, false, 0, 10, false)));
    EXPECT_TRUE(done);
    EXPECT_EQ(updates.load(), 0);
    EXPECT_EQ(DictStorage(client_->save).DataParticle(), 0);
}

TEST_F(OnlineTest, RefusedSpendDropsTheUnlockAndTakesNoCurrency) {
    ASSERT_TRUE(client_->SignIn());
    ASSERT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
    const int before = DictStorage(client_->save).DataParticle();
    KVDB& kvdb = client_->save.kvdb;
    kvdb.Upsert("/unlock/track", 1);
    bool done = false;
    // Far more than any new wallet holds: the backend refuses the overdraft.
    ASSERT_TRUE(client_->RunToEnd(client_->api.SyncRoutine([&] { done = true; }, false, 0, -(before + 100000), true)));
    EXPECT_FALSE(done);
    EXPECT_EQ(kvdb.Query<SaveValue>("/unlock/track", SaveNull{}), SaveValue(SaveNull{}));
    EXPECT_EQ(DictStorage(client_->save).DataParticle(), before);

    // A plain sync that fails keeps its entries for the next one.
    kvdb.Upsert("/kept", 5);
    Answer("/server/user/update_save", server::TextReply(503, ""));
    ASSERT_TRUE(client_->RunToEnd(client_->api.SyncRoutine(nullptr, true, 0, 0, false)));
    EXPECT_NE(kvdb.Stash().find("/kept"), nullptr);
}

// The currency change a synchronisation carried goes through the wallet, once the backend took it, and not after
// a refusal.
TEST_F(OnlineTest, AnAcceptedCurrencyChangeGoesThroughTheWalletOnce) {
    ASSERT_TRUE(client_->SignIn());
    std::vector<std::pair<int, int>> changes;
    BackendAPI api(client_->net, client_->host, client_->save,
                   BackendPorts{.applyCurrencyChange = [&](int dp, int navi) { changes.emplace_back(dp, navi); }});
    KVDB& kvdb = client_->save.kvdb;
    kvdb.Upsert("/reward/level", 3);
    bool done = false;
    ASSERT_TRUE(client_->RunToEnd(api.SyncRoutine([&] { done = true; }, false, 2, 5, false)));
    ASSERT_TRUE(done);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{5, 2}}));

    kvdb.Upsert("/reward/level", 4);
    Answer("/server/user/update_save", Sealed(Json{{"status", "FAIL"}, {"reason", 7}}));
    ASSERT_TRUE(client_->RunToEnd(api.SyncRoutine(nullptr, true, 0, 9, false)));
    EXPECT_EQ(changes.size(), 1u);
}

// A change that carries currency starts only after what was pending has gone: when that upload fails, nothing is
// written and the pending entries stay for the next synchronisation.
TEST_F(OnlineTest, AOneChangeWaitsForThePendingEntriesToGoFirst) {
    ASSERT_TRUE(client_->SignIn());
    ASSERT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
    KVDB& kvdb = client_->save.kvdb;
    const int before = DictStorage(client_->save).DataParticle();
    kvdb.Upsert("/story/pending", 1);
    int writes = 0;
    std::optional<bool> outcome;
    const auto write = [&] {
        ++writes;
        kvdb.Upsert("/reward/mark", 1);
    };
    const auto change = [&] { return client_->api.SyncAsOneChange(write, 0, 5, [&](bool ok) { outcome = ok; }); };
    Answer("/server/user/update_save", server::TextReply(503, ""));
    ASSERT_TRUE(client_->RunToEnd(change()));
    EXPECT_EQ(outcome, false);
    EXPECT_EQ(writes, 0);
    EXPECT_NE(kvdb.Stash().find("/story/pending"), nullptr);
    EXPECT_EQ(DictStorage(client_->save).DataParticle(), before);

    backend_->SetFaultSeam(nullptr);
    ASSERT_TRUE(client_->RunToEnd(change()));
    EXPECT_EQ(outcome, true);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(kvdb.Stash().empty());
    EXPECT_EQ(kvdb.Query<SaveValue>("/story/pending", SaveNull{}), SaveValue(1));
    EXPECT_EQ(kvdb.Query<SaveValue>("/reward/mark", SaveNull{}), SaveValue(1));
    EXPECT_EQ(DictStorage(client_->save).DataParticle(), before + 5);
}

// A hook whose dialog stays up until the test lets the player ask for another attempt.
Routine HeldRetryHook(NetworkUtils* net, const bool* go, bool* entered) {
    *entered = true;
    while (!*go) co_await NextFrame{};
    net->retry = true;
}

TEST_F(OnlineTest, OlderSyncSucceedingLastAfterARetryPutsTheNewerValueBack) {
    ASSERT_TRUE(client_->SignIn());
    KVDB& kvdb = client_->save.kvdb;
    std::atomic<int> updates = 0;
    backend_->SetFaultSeam([&](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.starts_with("/server/user/update_save") && updates.fetch_add(1) == 0)
            return server::TextReply(503, "");  // the older upload's first attempt fails
        return std::nullopt;
    });
    bool go = false;
    bool entered = false;
    client_->net.KgGlobalErrorHook = [&](std::string) { return HeldRetryHook(&client_->net, &go, &entered); };
    kvdb.Upsert("/k", 1);
    RoutineHandle older = client_->api.StartKVSync(nullptr);
    ASSERT_TRUE(client_->FramesUntil([&] { return entered; }));
    kvdb.Upsert("/k", 2);
    client_->net.KgGlobalErrorHook = nullptr;
    RoutineHandle newer = client_->api.StartKVSync(nullptr, true);
    ASSERT_TRUE(client_->FramesUntil([&] { return !newer.Running(); }));
    EXPECT_TRUE(kvdb.Stash().empty());
    go = true;  // the retry sends the older value, which the backend now holds
    ASSERT_TRUE(client_->FramesUntil([&] { return !older.Running(); }));
    EXPECT_EQ(updates.load(), 3);
    EXPECT_EQ(kvdb.Query<SaveValue>("/k", SaveNull{}), SaveValue(2));
    ASSERT_NE(kvdb.Stash().find("/k"), nullptr);

    ASSERT_TRUE(client_->RunToEnd(client_->api.SyncRoutine(nullptr, true, 0, 0, false)));
    backend_->SetFaultSeam(nullptr);
    client_ = MakeClient();
    ASSERT_TRUE(client_->SignIn());
    ASSERT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
    EXPECT_EQ(client_->save.kvdb.Query<SaveValue>("/k", SaveNull{}), SaveValue(2));
}

TEST_F(OnlineTest, InitialisationThatCannotBeResolvedTellsTheTitle) {
    ASSERT_TRUE(client_->SignIn());
    Answer("/server/user/init_client",
           Sealed(Json{{"save", {{"data", {{"/a", 1}, {"/nested", {{"x", 1}}}, {"/b", 2}}}}}}));
    ASSERT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
    EXPECT_TRUE(client_->api.InitialisationFailed);
    EXPECT_EQ(client_->save.kvdb.Query<SaveValue>("/a", SaveNull{}), SaveValue(1));
    EXPECT_EQ(client_->save.kvdb.Query<SaveValue>("/b", SaveNull{}), SaveValue(SaveNull{}));

    // A whole reply clears it; a refused one sets it again.
    backend_->SetFaultSeam(nullptr);
    ASSERT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
    EXPECT_FALSE(client_->api.InitialisationFailed);
    Answer("/server/user/init_client", server::TextReply(503, ""));
    ASSERT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
    EXPECT_TRUE(client_->api.InitialisationFailed);
}

TEST_F(OnlineTest, SetUsernameReportsZeroOnlyAfterASuccessReply) {
    ASSERT_TRUE(client_->SignIn());
    int hookRuns = 0;
    client_->net.KgGlobalErrorHook = [&](std::string) {
        ++hookRuns;
        return Dismissed();
    };
    struct Case {
        const char* what;
        std::optional<server::HttpReply> reply;
        std::function<void(int)> check;
    };
    std::optional<int> code;
    const auto run = [&](std::string name) {
        code.reset();
        EXPECT_TRUE(client_->RunToEnd(client_->api.SetUsernameRoutine(name, [&](int c) { code = c; })));
    };
    run("Zorvanaut");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(client_->api.Username, "Zorvanaut");

    run("");  // refused by the backend: its code
    ASSERT_TRUE(code);
    EXPECT_NE(*code, 0);
    EXPECT_NE(*code, 400);

    Answer("/server/user/set_name", server::TextReply(502, ""));
    run("Another");
    EXPECT_EQ(code, 400);

    // An expired login calls no callback: the name was not set.
    Answer("/server/user/set_name", server::TextReply(401, ""));
    run("Third");
    EXPECT_EQ(code, 400);
    EXPECT_EQ(hookRuns, 0);  // the hook was put aside, and is back afterwards
    EXPECT_TRUE(client_->net.KgGlobalErrorHook);
}

TEST_F(OnlineTest, CurrencyReportTakesTheBackendsTotals) {
    ASSERT_TRUE(client_->SignIn());
    ASSERT_TRUE(client_->RunToEnd(client_->api.AddEco("navi", 5)));
    ASSERT_TRUE(client_->RunToEnd(client_->api.AddEco("navi", -3)));
    EXPECT_EQ(DictStorage(client_->save).Navidata(), 2);
}

}  // namespace
}  // namespace zv::online_testing
