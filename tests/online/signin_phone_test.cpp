// The phone sign-in against a backend in a temporary folder: registration by SMS code behind a captcha, sign-in,
// the real-name check, the code's cooldown, and failed requests that bring the panel back.
#include "online/client_fixture.h"

#include <fstream>
#include <map>

#include "base/clock.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "online/signin/china_ios_signin.h"
#include "online/signin/credential_store.h"
#include "ui/widgets/node.h"

namespace zv::online_testing {
namespace {

// A captcha page that is solved as soon as it loads.
class SolvedPage final : public CaptchaWebView {
public:
    explicit SolvedPage(Events events) : events_(std::move(events)) {}
    // Both messages are delivered before LoadHtml returns, the one beginning with r first, so the
    // panel has its captcha result without waiting for a page. The HTML itself is ignored.
    void LoadHtml(const std::string&) override {
        events_.onMessage("rRANDOM");
        events_.onMessage("tTICKET");
    }
    void RunScript(const std::string&) override {}
    void SetVisible(bool) override {}

private:
    Events events_;
};

// Sets up the phone panel much like the e-mail one, but with a clock the tests move by hand, so
// waiting times can be checked to the second.
class PhoneSigninTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        store = std::make_unique<CredentialStore>(device_ / "credentials.json");
        middleware = std::make_unique<MiddlewareChinaIOS>(client_->http, client_->host, client_->overlay,
                                                          client_->info, client_->ui, backend_->Url() + "/ios");
        middleware->readSecret = [this](const std::string& key) { return store->Get(key); };
        middleware->writeSecret = [this](const std::string& key, const std::string& value) { store->Set(key, value); };
        // Deletion needs its own hook here, because a token the server calls invalid must be
        // removed from the store.
        middleware->deleteSecret = [this](const std::string& key) { store->Delete(key); };
        root = &client_->world.CreateObject("Canvas");
        // The last argument makes the captcha page; passing SolvedPage lets the SMS step run
        // without a browser.
        panel = &BuildChinaIOSPanel(kit::MakeCanvas(*root), *middleware, client_->prefs, calendar, client_->overlay,
                                    [](CaptchaWebView::Events events) { return std::make_unique<SolvedPage>(std::move(events)); });
        client_->Frame();
    }
    void TearDown() override {
        // The panel refers to the middleware, so its objects go first, then the middleware, then
        // the client in the base fixture.
        client_->world.Destroy(*root);
        client_->Frame();
        middleware.reset();
        OnlineTest::TearDown();
    }
    void AnswerPath(std::string path, server::HttpReply reply) {
        // Path and reply are copied into the seam, which outlives this call. Requests to other
        // paths go on to the backend.
        backend_->SetFaultSeam([path, reply](const server::HttpRequest& request) -> std::optional<server::HttpReply> {
            if (request.target == path) return reply;
            return std::nullopt;
        });
    }
    // Two frames run before the overlay is looked at, so a request that begins one frame after the
    // click is still waited for.
    bool Idle() {
        client_->Frame();
        client_->Frame();
        return client_->FramesUntil([&] { return client_->overlay.UseCount() == 0; });
    }
    std::string LastCode() {
        std::ifstream in(data_ / "outbox.txt");
        std::string line, last;
        while (std::getline(in, line)) last = line;
        // Text after the last space of the last line; with no space at all, npos + 1 wraps to 0
        // and the whole line is returned.
        return last.substr(last.rfind(' ') + 1);
    }
    bool Notified(const std::string& body) {
        for (const auto& n : client_->ui.notices) {
            if (n.body == body) return true;
        }
        return false;
    }
    void StartLogin() {
        result.reset();
        panel->Login([this](std::optional<SdkGameInfo::UserInfo> user) { result = std::move(user); });
        ASSERT_TRUE(Idle());
    }
    // Goes through registration up to the password step and leaves the result unchecked, since one
    // test makes that step fail.
    void Register(const std::string& phone, const std::string& password) {
        StartLogin();
        ASSERT_EQ(panel->ShowingSection(), panel->secLogin.Get());
        panel->regPhone->SetText(phone);
        panel->ClickSendCode();
        ASSERT_TRUE(Idle());
        // Checked before the outbox is read, so LastCode does not pick up an empty or older line.
        ASSERT_TRUE(Notified("验证码发送成功，请注意查收短信"));
        panel->regCode->SetText(LastCode());
        panel->ClickRegister();
        ASSERT_TRUE(Idle());
        panel->setPass->SetText(password);
        panel->dupPass->SetText(password);
        panel->ClickSetPass();
        ASSERT_TRUE(Idle());
    }

    // In milliseconds, and standing still until a test calls Advance.
    ManualCalendar calendar{1'700'000'000'000};
    std::unique_ptr<CredentialStore> store;
    std::unique_ptr<MiddlewareChinaIOS> middleware;
    Object* root = nullptr;
    MUIChinaIOS* panel = nullptr;
    // Outer empty: the callback has not run. Inner empty: it ran without a user.
    std::optional<std::optional<SdkGameInfo::UserInfo>> result;
};

TEST_F(PhoneSigninTest, RegisterSignInAndPassTheRealNameCheck) {
    Register("13800138000", "Station42");
    EXPECT_TRUE(Notified("注册成功，请使用设置的密码登录！"));
    // Back at the sign-in, which finds no stored token.
    EXPECT_EQ(panel->ShowingSection(), panel->secLogin.Get());
    // The form is cleared after a registration, so the number has to be typed again to sign in.
    EXPECT_TRUE(panel->regPhone->Text().empty());
    panel->loginPhone->SetText("13800138000");
    panel->loginPass->SetText("Station42");
    panel->ClickLogin();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(client_->prefs.GetString(MiddlewareChinaIOS::kPhoneKey), "13800138000");
    // The token is stored as soon as the password is accepted, before the real-name check and
    // before a user is reported.
    ASSERT_TRUE(store->Get(MiddlewareChinaIOS::kTokenKey));
    // Not yet verified: the real-name section, and no user yet.
    EXPECT_TRUE(Notified("您尚未完成实名认证，请先进行实名认证。"));
    EXPECT_EQ(panel->ShowingSection(), panel->secVerify.Get());
    EXPECT_FALSE(result);
    panel->nameInput->SetText("Li Ming");
    // The last character is a check value: the weighted sum of the first 17 digits is 167, and 167
    // mod 11 is 2, which is written as X.
    panel->idInput->SetText("11010519491231002X");
    panel->ClickVerify();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->token, *store->Get(MiddlewareChinaIOS::kTokenKey));
    // In this flow the email field carries a status word and not an address.
    EXPECT_EQ((*result)->email, "success");
    // The next start signs in silently with the stored token, refreshed.
    const std::string before = (*result)->token;
    StartLogin();
    ASSERT_TRUE(result && *result);
    EXPECT_NE((*result)->token, before);
    // No section showing means that the panel stayed out of the way during the silent sign-in.
    EXPECT_EQ(panel->ShowingSection(), nullptr);
}

TEST_F(PhoneSigninTest, SecondCodeWithinTheIntervalWaitsAndTheServerIntervalApplies) {
    StartLogin();
    panel->regPhone->SetText("13800138001");
    panel->ClickSendCode();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(panel->interval, 60);  // the server's interval
    // 59 of the 60 seconds pass, which leaves 60 - 59 = 1, the number in the notice below.
    calendar.Advance(59'000);
    panel->ClickSendCode();
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(Notified("请等待1秒后再尝试发送验证码"));
}

TEST_F(PhoneSigninTest, FailedPasswordStepShowsThePanelAgainOnIt) {
    // Set up before Register, because the failing request is the last one that helper sends.
    AnswerPath("/ios/account/register/confirm", server::HttpReply{.status = 503, .body = "down"});
    Register("13800138002", "Station42");
    // Staying on the password step lets the user try again without asking for a new code.
    EXPECT_EQ(panel->ShowingSection(), panel->secSetPass.Get());
    EXPECT_FALSE(result);
}

TEST_F(PhoneSigninTest, FailedRealNameCheckShowsThePanelAgainOnIt) {
    Register("13800138003", "Station42");
    panel->loginPhone->SetText("13800138003");
    panel->loginPass->SetText("Station42");
    panel->ClickLogin();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(panel->ShowingSection(), panel->secVerify.Get());
    panel->nameInput->SetText("Li Ming");
    // The same first 17 digits as in the passing test, which call for X, so the final 1 is the
    // sole reason for the refusal.
    panel->idInput->SetText("110105194912310021");  // a wrong check digit
    panel->ClickVerify();
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(Notified("身份证格式不合法"));
    EXPECT_EQ(panel->ShowingSection(), panel->secVerify.Get());
    EXPECT_FALSE(result);
}

TEST_F(PhoneSigninTest, InvalidTokenForgetsItAndQuitsOnceConfirmed) {
    // Without a stored token, Login would show the panel and never try the refresh answered below.
    store->Set(MiddlewareChinaIOS::kTokenKey, "stale");
    // The HTTP status is 200, so the refusal is read from the body and not taken for a network
    // failure.
    AnswerPath("/ios/account/refresh_token",
               server::HttpReply{.status = 200, .body = R"({"status":"fail","code":"INVALID_TOKEN"})"});
    StartLogin();
    EXPECT_FALSE(store->Get(MiddlewareChinaIOS::kTokenKey));
    EXPECT_EQ(client_->ui.quits, 1);
    EXPECT_EQ(panel->ShowingSection(), panel->secLogin.Get());
    // A code without a text of its own is appended to the general message, so it stays visible to
    // the user.
    EXPECT_EQ(MiddlewareChinaIOS::MessageOf("SOMETHING_NEW"), "未知错误:SOMETHING_NEW");
}

TEST_F(PhoneSigninTest, ButtonsFollowTheirFields) {
    // Both fields are equal and mix the needed kinds of characters, so the length alone disables
    // the button.
    panel->setPass->SetText("Abcdefghij12345678X");  // 19
    panel->dupPass->SetText("Abcdefghij12345678X");
    // Blanks do not count as input, although the field is not empty.
    panel->regCode->SetText("   ");
    // Buttons are brought up to date in a frame, so each change of the fields needs one before the
    // checks.
    client_->Frame();
    EXPECT_FALSE(panel->passButton->Interactable());
    EXPECT_FALSE(panel->regButton->Interactable());
    panel->setPass->SetText("Abc123");
    panel->dupPass->SetText("Abc123");
    // Two digits are enough to enable the button, and the phone field is still empty: the rule
    // asks just for a code that is not blank.
    panel->regCode->SetText("12");
    client_->Frame();
    EXPECT_TRUE(panel->passButton->Interactable());
    EXPECT_TRUE(panel->regButton->Interactable());
}

}  // namespace
}  // namespace zv::online_testing
