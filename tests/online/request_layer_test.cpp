// The request layer against the real backend: one callback per request, the failure rules and the mended
// reply that cannot be read.
#include "online/request/send_typed.h"
#include "online/client_fixture.h"

#include "base/log.h"
#include "online/wire/headers.h"

namespace zv::online_testing {
namespace {

// Sets a held seam free when the test leaves, however it leaves.
struct ReleaseOnExit {
    std::atomic<bool>& flag;
    // An early return from a failed ASSERT gets here too. Without it the held seam would spin on
    // for ever.
    ~ReleaseOnExit() { flag = true; }
};

// What one request called back.
struct Outcome {
    // Counted apart from record, because a response callback may also arrive with an empty record.
    int responses = 0;
    std::optional<wire::UserInfoRes> record;
    // One entry per refused attempt, so a retried request can leave two.
    std::vector<int> logical;
    std::vector<std::string> network;
    // Adds up the three kinds of callback. One attempt should make it 1, or 0 where the request
    // layer deals with the reply itself, as with an expired login or a ban.
    [[nodiscard]] int Calls() const { return responses + int(logical.size()) + int(network.size()); }
};

// Passing no body makes this a GET. The callbacks write through out, which must outlive the
// routine.
Routine GetInfo(NetworkUtils& net, Outcome* out, bool quiet = false, double timeout = 10) {
    auto call = SendKgServerEncrypted<wire::UserInfoRes>(
        net, "/user/get_info", std::nullopt,
        [out](std::optional<wire::UserInfoRes> r) {
            ++out->responses;
            out->record = std::move(r);
        },
        [out](int reason) { out->logical.push_back(reason); },
        [out](std::string message) { out->network.push_back(std::move(message)); },
        SendOptions{.quiet = quiet, .timeout = timeout});
    co_await call;
}

// Sends a body, unlike GetInfo. An empty name is the tests' way to get a logical error from the
// real backend.
Routine SetName(NetworkUtils& net, std::string name, Outcome* out, bool quiet = false) {
    auto call = SendKgServerEncrypted<wire::TResBase>(
        net, "/user/set_name", Json{{"name", name}}, [out](std::optional<wire::TResBase>) { ++out->responses; },
        [out](int reason) { out->logical.push_back(reason); },
        [out](std::string message) { out->network.push_back(std::move(message)); }, SendOptions{.quiet = quiet});
    co_await call;
}

// The hook records its text and, when asked, requests one more attempt.
struct Hook {
    std::vector<std::string> texts;
    bool askRetry = false;
};
// Stands in for the game's error dialog. The request layer waits for it and then looks at
// net->retry to decide on another attempt.
Routine HookRoutine(NetworkUtils* net, Hook* hook, std::string text) {
    hook->texts.push_back(std::move(text));
    // The wish is used up as it is read, so a request that keeps failing is retried once and not
    // for ever.
    if (std::exchange(hook->askRetry, false)) net->retry = true;
    co_return;
}

// Follows a plain request from start to end: one callback, one use of the overlay taken and
// returned, and the exact headers that went out.
TEST_F(OnlineTest, SignedInRequestSucceedsWithHeadersAndReleasesTheOverlay) {
    ASSERT_TRUE(client_->SignIn());
    std::vector<server::HttpRequest> seen;
    std::mutex lock;
    // The seam merely listens: it keeps a copy and lets the backend answer. It runs on the
    // backend's side, hence the mutex.
    backend_->SetFaultSeam([&](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        std::lock_guard guard(lock);
        seen.push_back(r);
        return std::nullopt;
    });
    Outcome out;
    RoutineHandle handle = client_->host.Run(GetInfo(client_->net, &out));
    // No frame has passed yet, so the request takes the overlay as soon as its routine is started.
    EXPECT_EQ(client_->overlay.UseCount(), 1);
    ASSERT_TRUE(client_->FramesUntil([&] { return !handle.Running(); }));
    EXPECT_EQ(out.responses, 1);
    EXPECT_EQ(out.Calls(), 1);
    ASSERT_TRUE(out.record);
    EXPECT_EQ(client_->overlay.UseCount(), 0);
    // The seam is removed before seen is read without the lock.
    backend_->SetFaultSeam(nullptr);

    ASSERT_EQ(seen.size(), 1u);
    const auto& headers = seen[0].headers;
    const std::vector<std::string> order = {"X-Language", "X-game-version", "X-game-build", "X-api-version",
                                            "X-platform", "X-Device-Id",    "X-Session",    "X-UID"};
    std::vector<std::string> names;
    for (const auto& [name, value] : headers)
        if (name.starts_with("X-")) names.push_back(name);
    // Comparing whole lists checks the order as well, and an extra X- header would fail too.
    EXPECT_EQ(names, order);
    EXPECT_EQ(wire::FindHeader(headers, "X-api-version"), "79");
    EXPECT_EQ(wire::FindHeader(headers, "X-UID"), client_->net.session.UID);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_TRUE(seen[0].body.empty());
    EXPECT_FALSE(wire::FindHeader(headers, "Content-Type").has_value());
}

// The first refusal calls back, runs the hook and is sent again; the second does the same but the
// hook asks no more. That makes two requests, two codes and two texts.
TEST_F(OnlineTest, LogicalErrorGoesToItsCallbackAndTheHookWhichMayRetry) {
    ASSERT_TRUE(client_->SignIn());
    std::atomic<int> sent = 0;
    backend_->SetFaultSeam([&](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        // Other requests are left out of the count, which is atomic because the seam does not run
        // on the test's thread.
        if (r.target.starts_with("/server/user/set_name")) ++sent;
        return std::nullopt;
    });
    Hook hook{.askRetry = true};
    client_->net.KgGlobalErrorHook = [&](std::string text) { return HookRoutine(&client_->net, &hook, text); };
    Outcome out;
    // An empty name is refused; the hook asks once for another attempt, which is refused again.
    ASSERT_TRUE(client_->RunToEnd(SetName(client_->net, "", &out)));
    EXPECT_EQ(sent.load(), 2);
    ASSERT_EQ(out.logical.size(), 2u);
    EXPECT_NE(out.logical[0], 0);
    EXPECT_EQ(out.responses, 0);
    EXPECT_TRUE(out.network.empty());
    ASSERT_EQ(hook.texts.size(), 2u);
    EXPECT_EQ(hook.texts[0], "/user/set_name code " + std::to_string(out.logical[0]));
    EXPECT_EQ(client_->overlay.UseCount(), 0);
    // The flag is cleared once used, or the next failing request would be repeated without being
    // asked for.
    EXPECT_FALSE(client_->net.retry);
}

// A quiet request reports to its own callback but touches neither the overlay nor the hook. The
// retry flag set beforehand must not count for it: if it did, there would be more than one code.
TEST_F(OnlineTest, QuietFailureCallsBackButShowsNothingAndNeverRetries) {
    ASSERT_TRUE(client_->SignIn());
    Hook hook;
    client_->net.KgGlobalErrorHook = [&](std::string text) { return HookRoutine(&client_->net, &hook, text); };
    client_->net.retry = true;  // left by another request
    Outcome out;
    RoutineHandle handle = client_->host.Run(SetName(client_->net, "", &out, true));
    EXPECT_EQ(client_->overlay.UseCount(), 0);
    ASSERT_TRUE(client_->FramesUntil([&] { return !handle.Running(); }));
    EXPECT_EQ(out.logical.size(), 1u);
    EXPECT_TRUE(hook.texts.empty());
    EXPECT_TRUE(client_->ui.notices.empty());
}

// A 401 ends the session and not just the request, so it bypasses the three callbacks and quiet
// does not silence it. Two requests give two dialogs and two quits.
TEST_F(OnlineTest, ExpiredLoginShowsItsDialogEvenWhenQuietAndCallsNothing) {
    // No sign-in: the backend answers 401.
    for (bool quiet : {false, true}) {
        Outcome out;
        ASSERT_TRUE(client_->RunToEnd(GetInfo(client_->net, &out, quiet)));
        EXPECT_EQ(out.Calls(), 0);
    }
    ASSERT_EQ(client_->ui.notices.size(), 2u);
    // The second notice comes from the quiet request, as the loop runs the loud one first.
    EXPECT_EQ(client_->ui.notices[1].title, "[dialog_title_warning]");
    EXPECT_EQ(client_->ui.notices[1].body, "[dialog_body_login_expired]");
    EXPECT_EQ(client_->ui.quits, 2);
    EXPECT_EQ(client_->overlay.UseCount(), 0);
}

// A 403 has two meanings. With ban headers it shows one notice per header and calls nothing back;
// without them it is an ordinary network error.
TEST_F(OnlineTest, BanNoticesOnePerHeaderAndForbiddenWithoutThemIsANetworkError) {
    ASSERT_TRUE(client_->SignIn());
    server::HttpReply ban = server::TextReply(403, "");
    // The name is repeated on purpose: a lookup that stops at the first match would lose the
    // second notice. The values travel as Base64.
    ban.headers = {{"X-Ban-Msg", wire::Base64Encode("first notice")}, {"X-Ban-Msg", wire::Base64Encode("second")}};
    Answer("/server/user/get_info", ban);
    Outcome out;
    ASSERT_TRUE(client_->RunToEnd(GetInfo(client_->net, &out)));
    EXPECT_EQ(out.Calls(), 0);
    ASSERT_EQ(client_->ui.notices.size(), 2u);
    EXPECT_EQ(client_->ui.notices[0].title, "Banned");
    EXPECT_EQ(client_->ui.notices[0].body, "<first notice>");
    EXPECT_EQ(client_->ui.notices[1].body, "<second>");

    Answer("/server/user/get_info", server::TextReply(403, ""));
    Outcome plain;
    ASSERT_TRUE(client_->RunToEnd(GetInfo(client_->net, &plain)));
    ASSERT_EQ(plain.network.size(), 1u);
    EXPECT_TRUE(plain.network[0].starts_with("Forbidden ")) << plain.network[0];
    // Still the two from before, so the plain 403 added no notice.
    EXPECT_EQ(client_->ui.notices.size(), 2u);
}

// A 200 that cannot be turned into a record must still reach exactly one callback, or the caller
// would wait for an answer that never comes.
TEST_F(OnlineTest, SuccessThatCannotBeReadIsANetworkErrorNotSilence) {
    ASSERT_TRUE(client_->SignIn());
    struct Case {
        const char* what;
        server::HttpReply reply;
    };
    server::HttpReply garbage = server::TextReply(200, "this is no cipher text at all");
    // The three replies fail at different stages: the first cannot be decrypted, this one is an
    // object whose username is a number, and the next is valid JSON but no object.
    server::HttpReply wrongKind = Sealed(Json{{"username", 12}});
    server::HttpReply notJson = Sealed(Json("just a text"));
    for (const Case& c : {Case{"garbage", garbage}, Case{"wrong kind", wrongKind}, Case{"not an object", notJson}}) {
        Answer("/server/user/get_info", c.reply);
        Hook hook;
        // Set anew in each round, because it refers to that round's own hook.
        client_->net.KgGlobalErrorHook = [&](std::string text) { return HookRoutine(&client_->net, &hook, text); };
        Outcome out;
        ASSERT_TRUE(client_->RunToEnd(GetInfo(client_->net, &out))) << c.what;
        EXPECT_EQ(out.network.size(), 1u) << c.what;
        EXPECT_EQ(out.Calls(), 1) << c.what;
        EXPECT_EQ(hook.texts.size(), 1u) << c.what;
        EXPECT_EQ(client_->overlay.UseCount(), 0) << c.what;
    }
}

// The backend may hand out a new session with any reply. It replaces the old one in net.session,
// from which the next request takes its X-Session header.
TEST_F(OnlineTest, RenewedSessionIsCarriedByTheNextRequest) {
    ASSERT_TRUE(client_->SignIn());
    server::HttpReply renewed = Sealed(Json{{"status", "ok"}, {"username", "someone"}});
    renewed.headers = {{"X-New-session", "renewed-token"}};
    Answer("/server/user/get_info", renewed);
    Outcome out;
    ASSERT_TRUE(client_->RunToEnd(GetInfo(client_->net, &out)));
    EXPECT_EQ(out.responses, 1);
    EXPECT_EQ(client_->net.session.Session, "renewed-token");

    std::optional<std::string> carried;
    std::mutex lock;
    backend_->SetFaultSeam([&](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        std::lock_guard guard(lock);
        carried = wire::FindHeader(r.headers, "X-Session");
        // The header is all this request is needed for, so it is ended here with a 500, which also
        // shows how a server error is reported.
        return server::TextReply(500, "");
    });
    Outcome next;
    ASSERT_TRUE(client_->RunToEnd(GetInfo(client_->net, &next)));
    // carried was written under this lock by the seam, so it is read under it as well.
    std::lock_guard guard(lock);
    EXPECT_EQ(carried, "renewed-token");
    ASSERT_EQ(next.network.size(), 1u);
    EXPECT_TRUE(next.network[0].starts_with("InternalServerError")) << next.network[0];
}

// The limit is 30 s on the hand-driven clock: 29 s pass without an error and 30.5 s bring one. The
// hook then asks for a retry, which has to last the same 30 s before the request ends with its
// second error.
TEST_F(OnlineTest, TimeOutOnTheClientsClockReportsTheHintAndARetryKeepsTheTimeOut) {
    ASSERT_TRUE(client_->SignIn());
    // Static, and let go on every way out: the backend may still call the seam after this test's body ends.
    static std::atomic<bool> release;
    // A static keeps its value when the test is repeated in one process, so it is set back at the
    // start.
    release = false;
    const ReleaseOnExit letGo{release};
    static std::atomic<int> held;
    held = 0;
    backend_->SetFaultSeam([&](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        // Holds back get_info alone; other requests are answered as usual.
        if (!r.target.starts_with("/server/user/get_info")) return std::nullopt;
        ++held;
        while (!release) std::this_thread::yield();
        return std::nullopt;
    });
    Hook hook{.askRetry = true};
    client_->net.KgGlobalErrorHook = [&](std::string text) { return HookRoutine(&client_->net, &hook, text); };
    Outcome out;
    RoutineHandle handle = client_->host.Run(GetInfo(client_->net, &out, false, 30));
    // Waits until the backend has the request, so that the clock runs against a transfer really
    // under way.
    ASSERT_TRUE(client_->FramesUntil([&] { return held.load() == 1; }));
    client_->Frame(29.0);
    EXPECT_TRUE(out.network.empty());
    client_->Frame(1.5);
    ASSERT_TRUE(client_->FramesUntil([&] { return out.network.size() == 1; }));
    EXPECT_TRUE(out.network[0].ends_with(" (这通常是网络超时)")) << out.network[0];
    // The retried request waits 30 s too.
    client_->Frame(29.0);
    // A retry that had fallen back to a shorter limit, such as 10 s, would have failed by now.
    EXPECT_EQ(out.network.size(), 1u);
    client_->Frame(1.5);
    ASSERT_TRUE(client_->FramesUntil([&] { return !handle.Running(); }));
    EXPECT_EQ(out.network.size(), 2u);
    // Lets the held seam calls leave their loop before the seam is taken away.
    release = true;
    backend_->SetFaultSeam(nullptr);
    EXPECT_EQ(client_->overlay.UseCount(), 0);
}

}  // namespace
}  // namespace zv::online_testing
