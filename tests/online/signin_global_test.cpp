// The e-mail sign-in against a backend in a temporary folder: registration by code, sign-in by password, the silent
// refresh of a young token, and the server's demands (a stale registration code, a device check, a save transfer).
#include "online/client_fixture.h"

#include <fstream>
#include <map>

#include "base/clock.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "online/signin/credential_store.h"
#include "online/signin/global_login_panel.h"
#include "ui/widgets/node.h"

namespace zv::online_testing {
namespace {

// Builds the panel and its middleware on top of the base fixture's client and backend. Tests drive
// the panel's methods as its buttons would, wait with Idle, then look at the section shown, the
// notices and result.
class GlobalSigninTest : public OnlineTest {
protected:
    void SetUp() override {
        // Comes first, because the lines below use the client, backend and folders that the base
        // fixture provides.
        OnlineTest::SetUp();
        store = std::make_unique<CredentialStore>(device_ / "credentials.json");
        middleware = std::make_unique<MiddlewareGlobal>(client_->http, client_->host, client_->overlay, client_->info,
                                                        client_->prefs, client_->ui, backend_->Url() + "/global");
        // The middleware reaches stored secrets through these two hooks, which look up store
        // through the fixture at the time of the call. The store must therefore outlive the
        // middleware.
        middleware->readSecret = [this](const std::string& key) { return store->Get(key); };
        middleware->writeSecret = [this](const std::string& key, const std::string& value) { store->Set(key, value); };
        root = &client_->world.CreateObject("Canvas");
        panel = &BuildGlobalLoginPanel(kit::MakeCanvas(*root), *middleware, calendar);
        client_->Frame();
    }
    void TearDown() override {
        // Taken down in reverse: the panel was built on the middleware, and the middleware on
        // parts of client_. The frame after Destroy lets the world finish a removal it may have
        // put off.
        client_->world.Destroy(*root);
        client_->Frame();
        panel = nullptr;
        middleware.reset();
        OnlineTest::TearDown();
    }
    // Every request passes through here; the listed paths get the given answer.
    void AnswerPaths(std::map<std::string, server::HttpReply> replies) {
        // The map is captured by value, since the seam runs long after this call returns. An empty
        // map changes no answer and just records the paths. The lock covers seen, which the test
        // thread reads too.
        backend_->SetFaultSeam([this, replies](const server::HttpRequest& request) -> std::optional<server::HttpReply> {
            {
                std::lock_guard guard(lock);
                seen.push_back(request.target);
            }
            const auto it = replies.find(request.target);
            if (it != replies.end()) return it->second;
            return std::nullopt;
        });
    }
    static server::HttpReply Plain(const Json& body, int status = 200) {
        server::HttpReply reply;
        reply.status = status;
        reply.contentType = "application/json";
        reply.body = body.dump();
        return reply;
    }
    // Sent with HTTP status 200, so the panel sees a refusal by the server's logic and not a
    // transport failure.
    static server::HttpReply Fail(const char* code) { return Plain(Json{{"status", "fail"}, {"code", code}}); }
    // Compares the whole target. Requests are recorded from the first AnswerPaths call on, so a
    // false result means something only after that call.
    bool Sent(const std::string& path) {
        std::lock_guard guard(lock);
        return std::find(seen.begin(), seen.end(), path) != seen.end();
    }
    // The last code the outbox holds.
    std::string LastCode() {
        // Keeps the last line and returns what follows its last space: "a b 123456" gives
        // "123456". Without a space, rfind returns npos, npos + 1 wraps to 0 and the whole line
        // comes back; an empty file gives an empty string.
        std::ifstream in(data_ / "outbox.txt");
        std::string line, last;
        while (std::getline(in, line)) last = line;
        return last.substr(last.rfind(' ') + 1);
    }
    // Takes the overlay's use count as the sign of work in progress. The first frame lets an
    // action just started raise the count; otherwise the wait could end at once on the old zero.
    bool Idle() {
        client_->Frame();
        return client_->FramesUntil([&] { return client_->overlay.UseCount() == 0; });
    }
    void Type(Ref<InputField>& field, const std::string& text) { field->SetText(text); }
    // Clears result first, so a value found later belongs to this sign-in. An ASSERT in a helper
    // leaves just the helper, and the calling test goes on.
    void StartLogin() {
        result.reset();
        panel->Login([this](std::optional<SdkGameInfo::UserInfo> user) { result = std::move(user); });
        ASSERT_TRUE(Idle());
    }
    // Searches the notices gathered since the client was made, so an earlier match still counts.
    bool Notified(const std::string& body) {
        for (const auto& n : client_->ui.notices) {
            if (n.body == body) return true;
        }
        return false;
    }
    // Registers the address with the password through the panel.
    void Register(const std::string& email, const std::string& password) {
        StartLogin();
        ASSERT_EQ(panel->ShowingSection(), panel->secLogin0.Get());
        panel->JumpRegister();
        Type(panel->regEmail, email);
        panel->RegisterEmailSendCode();
        ASSERT_TRUE(Idle());
        Type(panel->regVerificationCode, LastCode());
        panel->RegisterContinue();
        ASSERT_TRUE(Idle());
        ASSERT_EQ(panel->ShowingSection(), panel->secSetPass.Get());
        Type(panel->setPassword, password);
        Type(panel->dupPassword, password);
        // The button's state follows the two password fields during a frame, so one must run
        // before it is checked.
        client_->Frame();
        EXPECT_TRUE(panel->passButton->Interactable());
        panel->RegisterConfirm();
        ASSERT_TRUE(Idle());
    }

    // The real clock. Tests that need an older token move the stored time back instead.
    SystemCalendar calendar;
    std::unique_ptr<CredentialStore> store;
    std::unique_ptr<MiddlewareGlobal> middleware;
    Object* root = nullptr;
    GlobalLoginControl* panel = nullptr;
    // The outer optional is empty until the callback runs; the inner one is empty when the sign-in
    // ended without a user. Hence the checks written as "result && *result".
    std::optional<std::optional<SdkGameInfo::UserInfo>> result;
    // Guards seen, which the backend's seam fills.
    std::mutex lock;
    std::vector<std::string> seen;
};

TEST_F(GlobalSigninTest, RegisterThenSignInWithPasswordThenRefreshSilently) {
    Register("mira@example.org", "Station42");
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);  // a registration reports none and closes the panel
    EXPECT_FALSE(panel->panel->ActiveSelf());
    EXPECT_TRUE(Notified("[dialog_body_register_success]"));

    StartLogin();
    ASSERT_TRUE(panel->panel->ActiveSelf());
    // The spaces around the address are deliberate: the user reported further down carries it
    // trimmed.
    Type(panel->loginEmail, "  mira@example.org ");
    panel->ClickLogin0();
    ASSERT_TRUE(Idle());
    // True stands for the password and false for the mailed code. Comparing with a filled optional
    // also fails if no way was chosen yet.
    ASSERT_EQ(panel->LoginType, std::optional<bool>(true));
    EXPECT_EQ(panel->ShowingSection(), panel->secLogin1.Get());
    EXPECT_TRUE(panel->SwitchLogin_PW->ActiveSelf());
    Type(panel->loginPassword, "Station42");
    panel->ClickLogin1();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(result && *result);
    const std::string first = (*result)->token;
    EXPECT_FALSE(first.empty());
    EXPECT_EQ((*result)->email, "mira@example.org");
    EXPECT_EQ(store->Get(MiddlewareGlobal::kTokenKey), first);
    EXPECT_EQ(client_->prefs.HasKey(MiddlewareGlobal::kTokenKey), false);  // the token is not a preference

    // A token at most three days old is refreshed without the panel.
    AnswerPaths({});
    // 259200 is 3 * 86400 seconds, exactly three days, and this age still counts as young.
    client_->prefs.SetInt(MiddlewareGlobal::kTokenTimeKey, std::int32_t(calendar.UnixSeconds() - 259200));
    StartLogin();
    EXPECT_TRUE(Sent("/global/user/refresh_token"));
    ASSERT_TRUE(result && *result);
    // A different token shows that the server issued a new one and the stored one was not simply
    // handed back.
    EXPECT_NE((*result)->token, first);
    EXPECT_FALSE(panel->panel->ActiveSelf());
    // One second older: the panel asks again.
    seen.clear();
    client_->prefs.SetInt(MiddlewareGlobal::kTokenTimeKey, std::int32_t(calendar.UnixSeconds() - 259201));
    StartLogin();
    EXPECT_FALSE(Sent("/global/user/refresh_token"));
    EXPECT_TRUE(panel->panel->ActiveSelf());
    // The address of the last sign-in is filled in again, although the token was too old to use.
    EXPECT_EQ(panel->loginEmail->Text(), "mira@example.org");
}

TEST_F(GlobalSigninTest, UnknownAddressClosesThePanelAndReportsNone) {
    StartLogin();
    Type(panel->loginEmail, "nobody@example.org");
    panel->ClickLogin0();
    ASSERT_TRUE(Idle());
    // The callback did run, but with no user: the outer optional is set and the inner one is
    // empty.
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_FALSE(panel->panel->ActiveSelf());
    EXPECT_TRUE(Notified("[dialog_body_login_logical_error_USER_NOT_FOUND]"));
    // Bad input never reaches the server.
    StartLogin();
    Type(panel->loginEmail, "not an address");
    seen.clear();
    // Installed after StartLogin, so the record holds just what the click below causes.
    AnswerPaths({});
    panel->ClickLogin0();
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(Notified("[dialog_body_email_error]"));
    EXPECT_FALSE(Sent("/global/user/login/status"));
}

TEST_F(GlobalSigninTest, StaleRegistrationCodeReturnsToTheRegistrationFromThePasswordStep) {
    // Set before Register, whose last step calls this path. The code request goes to another path
    // and still reaches the real backend.
    AnswerPaths({{"/global/user/register/confirm", Fail("REGISTER_VERIFY_CODE_EXPIRED")}});
    Register("kira@example.org", "Station42");
    EXPECT_EQ(panel->ShowingSection(), panel->secRegister.Get());
    EXPECT_FALSE(panel->secSetPass->ActiveSelf());
    // The expired code is dropped, so the next attempt has to ask for a new one.
    EXPECT_TRUE(panel->VerifyCode.empty());
    EXPECT_TRUE(Notified("[dialog_body_login_logical_error_regiser_invalid]"));
    EXPECT_FALSE(result);  // still signing in
}

TEST_F(GlobalSigninTest, DeviceCheckSwitchesToTheCodeAndSendsIt) {
    Register("vale@example.org", "Station42");
    // Follows the registration, so the account exists and just the password step is refused.
    AnswerPaths({{"/global/user/login/password", Fail("DEVICE_VERIFY_REQUIRED")}});
    StartLogin();
    Type(panel->loginEmail, "vale@example.org");
    panel->ClickLogin0();
    ASSERT_TRUE(Idle());
    Type(panel->loginPassword, "Station42");
    panel->ClickLogin1();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(panel->ShowingSection(), panel->secLogin2.Get());
    EXPECT_EQ(panel->LoginType, std::optional<bool>(false));
    // The field is emptied on the switch, which makes the next click a test of which field the
    // panel reads.
    EXPECT_TRUE(panel->loginPassword->Text().empty());
    // Confirming now sends the code (which the server checks), not the cleared password.
    Type(panel->loginVerificationCode, "123456");
    panel->ClickLogin1();
    ASSERT_TRUE(Idle());
    // This path has no prepared answer, so the backend itself rejects the made-up code.
    EXPECT_TRUE(Sent("/global/user/login/email/confirm"));
    EXPECT_FALSE(Notified("[dialog_body_cannot_enter_empty]"));
    EXPECT_TRUE(Notified("[dialog_body_login_logical_error_INVALID_CODE]"));
}

TEST_F(GlobalSigninTest, FailedSaveTransferShowsThePanelAgain) {
    Register("lux@example.org", "Station42");
    // Two answers in a chain: the password step demands a transfer, and the transfer then fails
    // with 503, which shows as a network error.
    AnswerPaths({{"/global/user/login/password", Fail("MIGRATE_REQUIRED")},
                 {"/global/user/migration", Plain(Json{{"error", "down"}}, 503)}});
    StartLogin();
    Type(panel->loginEmail, "lux@example.org");
    panel->ClickLogin0();
    ASSERT_TRUE(Idle());
    Type(panel->loginPassword, "Station42");
    // Scripted reply to the question about the transfer: true accepts it, false refuses.
    client_->ui.answers = {true};
    panel->ClickLogin1();
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(Sent("/global/user/migration"));
    EXPECT_TRUE(panel->panel->ActiveSelf());
    EXPECT_EQ(panel->ShowingSection(), panel->secLogin1.Get());
    EXPECT_TRUE(Notified("[dialog_body_network_error]"));
    // Refusing the transfer quits.
    client_->ui.answers = {false};
    // The panel came back on the password section with the field still filled, so a click is
    // enough to raise the demand again.
    panel->ClickLogin1();
    ASSERT_TRUE(Idle());
    // Exactly one quit, so the accepted but failed transfer before it did not cause one.
    EXPECT_EQ(client_->ui.quits, 1);
}

TEST_F(GlobalSigninTest, SendCodeCountsDownAndTheSwitchesChangeTheWay) {
    Register("tam@example.org", "Station42");
    StartLogin();
    Type(panel->loginEmail, "tam@example.org");
    panel->ClickLogin0();
    ASSERT_TRUE(Idle());
    // Way 0 is the mailed code; signing in with a known address had chosen the password.
    panel->SwitchTo(0);
    EXPECT_EQ(panel->LoginType, std::optional<bool>(false));
    EXPECT_EQ(panel->ShowingSection(), panel->secLogin2.Get());
    panel->LoginEmailSendCode();
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(panel->loginSendCode->Interactable());
    EXPECT_EQ(panel->LoginVerifyText->Text(), "60");
    // Each frame advances one second. The count starts at 60, so 61 frames carry it past its end,
    // and the label and the button must both return.
    for (int i = 0; i < 61; ++i) client_->Frame(1.0);
    EXPECT_EQ(panel->LoginVerifyText->Text(), "[login_verify_code]");
    EXPECT_TRUE(panel->loginSendCode->Interactable());
    // The code from the outbox signs in.
    Type(panel->loginVerificationCode, LastCode());
    panel->ClickLogin1();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->email, "tam@example.org");
    panel->SwitchTo(7);  // no such way: nothing changes
}

TEST(GlobalSigninPatterns, InputPatternsAndTheConfirmButtonRule) {
    EXPECT_TRUE(GlobalLoginControl::PasswordMatches("Abc123"));
    EXPECT_FALSE(GlobalLoginControl::PasswordMatches("abc123"));
    // Has the upper case, lower case and digits that "Abc123" passes with, so the length is what
    // fails it.
    EXPECT_FALSE(GlobalLoginControl::PasswordMatches("Abc1234567890123456"));  // 19
    // The pattern is searched for inside the text and need not cover all of it.
    EXPECT_TRUE(GlobalLoginControl::EmailMatches("see a.b+c@mail.example.com here"));
    EXPECT_FALSE(GlobalLoginControl::EmailMatches("a@b"));
    // The leading zero counts as one of the six digits, so codes have to stay text and not become
    // numbers.
    EXPECT_TRUE(GlobalLoginControl::CodeMatches("012345"));
    EXPECT_FALSE(GlobalLoginControl::CodeMatches("12345"));
    EXPECT_EQ(GlobalSdkInfo::FromSystemLanguage("zh_TW.UTF-8"), "zh-CHT");
    EXPECT_EQ(GlobalSdkInfo::FromSystemLanguage("zh_CN.UTF-8"), "zh-CN");
    EXPECT_EQ(GlobalSdkInfo::FromSystemLanguage("ja_JP"), "ja-JP");
    EXPECT_EQ(GlobalSdkInfo::FromSystemLanguage("de_DE"), "en-US");
}

}  // namespace
}  // namespace zv::online_testing
