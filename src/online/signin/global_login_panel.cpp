/*
 * Runs the sign-in as a chain of sections that Switch swaps, with requests handed to the
 * middleware and replies heard in callbacks. Login first tries the stored token and opens the
 * panel when that token is too old or refused. After the e-mail step, LoginType holds whether the
 * account takes a password, and ClickLogin1 reads it to choose between password and code. The
 * address passes between the sign-in steps through preferences, while registration carries
 * VerifyCode from its code step to its password step. An attempt that ends inside the panel
 * reports to the callback and goes through CloseLoginPanel.
 */
#include "online/signin/global_login_panel.h"

#include <cmath>
#include <regex>
#include <tuple>

#include "base/clock.h"
#include "base/log.h"
#include "engine/platform/open_address.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "online/host/operation_host.h"
#include "online/request/online_ui.h"
#include "online/signin/signin_card.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/text_key.h"

namespace zv {

using namespace kit;

namespace {

GlobalLoginControl* gInstance = nullptr;

// Text of nothing but blanks comes back empty, so callers can catch it with empty(). Blanks inside
// the text stay: " a b " becomes "a b".
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool Success(const AccountReply& reply) {
    std::string lower;
    for (char c : reply.status) lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower == "success";
}

// Starts at 0 and ends at 1 but overshoots on the way: p = 0.5 gives 1 - 0.338 + 0.425, about
// 1.088, so a section grows slightly too large and settles back.
float EaseOutBack(float p) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    return 1.0f + c3 * std::pow(p - 1.0f, 3.0f) + c1 * std::pow(p - 1.0f, 2.0f);
}

}  // namespace

bool GlobalLoginControl::PasswordMatches(const std::string& text) {
    // The three lookaheads each scan from the start, so the lower-case letter, the capital and the
    // digit may come in any order. "Abc123" passes with six characters; "abc123" fails for want of
    // a capital. The length is counted in chars, so a letter that takes two bytes in UTF-8 counts
    // twice. The pattern is static because building a regex is costly.
    static const std::regex pattern(R"(^(?=.*[a-z])(?=.*[A-Z])(?=.*\d)[\s\S]{6,18}$)");
    return std::regex_match(text, pattern);
}

bool GlobalLoginControl::EmailMatches(const std::string& text) {
    static const std::regex pattern(R"(\w[-\w.+]*@([A-Za-z0-9][-A-Za-z0-9]+\.)+[A-Za-z]{2,14})");
    return std::regex_search(text, pattern);
}

bool GlobalLoginControl::CodeMatches(const std::string& text) {
    static const std::regex pattern(R"(^\d{6}$)");
    return std::regex_match(text, pattern);
}

// Keeps pointers to the middleware and the calendar, so both must outlive this control.
GlobalLoginControl::GlobalLoginControl(MiddlewareGlobal& middleware, const Calendar& calendar, GlobalSdkInfo gameInfo)
    : middleware_(&middleware), calendar_(&calendar), gameInfo_(std::move(gameInfo)) {}

GlobalLoginControl* GlobalLoginControl::Instance() { return gInstance; }

void GlobalLoginControl::OnCreated() {
    gInstance = this;
    // Makes this control the middleware's screen, the interface that declares ReRegister,
    // NeedVerify, Migrate and SetRaycastMask.
    middleware_->screen = this;
    if (!openAddress) openAddress = [](const std::string& address) { return OpenWebAddress(address); };
}

void GlobalLoginControl::OnDestroyed() {
    // Both pointers are cleared only while they still lead here. If another control was created in
    // the meantime, its registration must survive the end of this one.
    if (gInstance == this) gInstance = nullptr;
    if (middleware_->screen == this) middleware_->screen = nullptr;
}

Object* GlobalLoginControl::ShowingSection() const {
    // Returns the first section in this order whose own active flag is set, or null when none is.
    for (const Ref<Object>* section : {&secLogin0, &secLogin1, &secLogin2, &secRegister, &secSetPass}) {
        if (*section && (*section)->ActiveSelf()) return section->Get();
    }
    return nullptr;
}

// Takes text keys, not finished text. The dialog is run by the middleware's host and not by
// StartRoutine, so handlers can call this after CloseLoginPanel, which stops the component's own
// routines.
void GlobalLoginControl::Notice(const std::string& titleKey, const std::string& bodyKey) {
    OnlineUi& ui = middleware_->Ui();
    middleware_->Host().Run(ui.Notice(ui.Text(titleKey), ui.Text(bodyKey)));
}

// An empty user means that the attempt ended without a signed-in user. That covers more than
// failure: a completed registration or migration reports it too, since neither yields a token
// here.
void GlobalLoginControl::Report(std::optional<SdkGameInfo::UserInfo> user) {
    if (callback_) callback_(std::move(user));
}

void GlobalLoginControl::SetRaycastMask(bool active) {
    if (RaycastMask) RaycastMask->SetActive(active);
}

// Scales the section up over 0.2 seconds of unscaled time, so a changed time scale does not alter
// its pace. The last frame rarely lands on 0.2 exactly, so the closing line sets the scale to
// exactly 1.
Routine GlobalLoginControl::PopIn(Object* section) {
    if (!section) co_return;
    Transform& transform = section->GetTransform();
    double t = 0.0;
    while (t < 0.2) {
        const float s = EaseOutBack(float(t / 0.2));
        transform.SetLocalScale({s, s, 1.0f});
        co_await NextFrame{};
        t += GetWorld().Time().unscaledDeltaTime;
    }
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
}

void GlobalLoginControl::Switch(Object* from, Object* to) {
    // Checked before anything is hidden: with no target, the section now showing stays up.
    if (!to) return;
    // Set before the section is activated, so that it does not appear at full size before PopIn
    // takes its first step.
    to->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    if (from) from->SetActive(false);
    to->SetActive(true);
    StartRoutine(PopIn(to));
    // An empty LoginType does not equal true, so the two buttons stay hidden until an account is
    // known to take a password. Nothing here hides them again: after SwitchTo(0) has set LoginType
    // to false they remain, and the user can still go back to the password.
    if (LoginType == true) {
        if (SwitchLogin_PW) SwitchLogin_PW->SetActive(true);
        if (SwitchLogin_EM) SwitchLogin_EM->SetActive(true);
    }
}

void GlobalLoginControl::ShowPanel(Object* section) {
    if (panel) panel->SetActive(true);
    Switch(nullptr, section);
}

void GlobalLoginControl::Login(Callback callback) {
    callback_ = std::move(callback);
    middleware_->Host().Run(TryFastLogin());
}

// Has four ways out. A token past its age opens the panel without a request. Otherwise a
// successful reply reports the user with no panel, a reply that refuses opens the panel at the
// e-mail step, and no reply at all reports no user and leaves the panel closed.
Routine GlobalLoginControl::TryFastLogin() {
    Preferences& prefs = middleware_->Prefs();
    const std::string token = middleware_->readSecret ? middleware_->readSecret(MiddlewareGlobal::kTokenKey).value_or("")
                                                      : std::string();
    const std::int32_t stored = prefs.GetInt(MiddlewareGlobal::kTokenTimeKey, 0);
    const auto now = std::int32_t(calendar_->UnixSeconds());
    // A missing time reads as 0, which makes the age the whole Unix time and so far too old. At an
    // age of 259200 seconds, exactly three days, the token is still tried; at 259201 it is not.
    // The subtraction is done in 64 bits so that it cannot overflow.
    if (std::int64_t{now} - stored < kTokenLifetime) {
        // Shared with the callback, so the holder stays valid for as long as either side needs it,
        // even if this coroutine is destroyed first.
        auto reply = std::make_shared<std::optional<AccountReply>>();
        Routine relogin = middleware_->Relogin(token, [reply](std::optional<AccountReply> r) { *reply = std::move(r); });
        co_await relogin;
        if (*reply && Success(**reply)) {
            const std::string authToken = (*reply)->DataText("authToken");
            log::Info("Refresh TokenTime");
            // The new token and its time are stored together, so each successful refresh starts
            // another three days.
            if (middleware_->writeSecret) middleware_->writeSecret(MiddlewareGlobal::kTokenKey, authToken);
            prefs.SetInt(MiddlewareGlobal::kTokenTimeKey, now);
            Report(SdkGameInfo::UserInfo{.token = authToken, .email = prefs.GetString(MiddlewareGlobal::kEmailKey)});
        } else if (*reply) {
            SetFieldText(loginEmail, prefs.GetString(MiddlewareGlobal::kEmailKey));
            ShowPanel(secLogin0.TryGet());
        } else {
            Report(std::nullopt);
        }
        co_return;
    }
    log::Info("登录过期,需要重新登录");
    SetFieldText(loginEmail, prefs.GetString(MiddlewareGlobal::kEmailKey));
    ShowPanel(secLogin0.TryGet());
}

void GlobalLoginControl::ClickLogin0() {
    const std::string email = Trim(FieldText(loginEmail));
    if (email.empty()) return Notice("dialog_title_error", "dialog_body_cannot_enter_empty");
    if (!EmailMatches(email)) return Notice("dialog_title_error", "dialog_body_email_error");
    // Saved before the request, because ClickLogin1, LoginEmailSendCode and MigrateRoutine read
    // the address from preferences and not from the field.
    middleware_->Prefs().SetString(MiddlewareGlobal::kEmailKey, email);
    log::Info("Email: {}", email);
    middleware_->Host().Run(middleware_->Login_0(email, [this](std::optional<AccountReply> reply) {
        if (Success(*reply)) {
            // Cleared first, so that the answer for an earlier address cannot linger. A field that
            // is missing or not a boolean leaves LoginType empty, which leads to the code section
            // just as false does; only true leads to the password section.
            LoginType.reset();
            if (reply->data.is_object()) {
                const auto it = reply->data.find("canBeLoginByPassword");
                if (it != reply->data.end() && it->is_boolean()) LoginType = it->get<bool>();
            }
            Switch(secLogin0.TryGet(), LoginType == true ? secLogin1.TryGet() : secLogin2.TryGet());
            return;
        }
        Report(std::nullopt);
        CloseLoginPanel();
        // The server's code completes the text key, so each code that can arrive here needs its
        // own entry: a code X looks up "dialog_body_login_logical_error_X".
        Notice("dialog_title_hint", "dialog_body_login_logical_error_" + reply->code);
    }));
}

void GlobalLoginControl::ClickLogin1() {
    Preferences& prefs = middleware_->Prefs();
    const std::string email = prefs.GetString(MiddlewareGlobal::kEmailKey);
    // Completes both ways of signing in. The token's age starts again from now, and the panel is
    // closed before the report, so the callback runs with the panel hidden and its fields cleared.
    MiddlewareGlobal::Finish signedIn = [this](std::optional<AccountReply> reply) {
        Preferences& p = middleware_->Prefs();
        p.SetInt(MiddlewareGlobal::kTokenTimeKey, std::int32_t(calendar_->UnixSeconds()));
        const std::string authToken = reply->DataText("authToken");
        CloseLoginPanel();
        Report(SdkGameInfo::UserInfo{.token = authToken, .email = p.GetString(MiddlewareGlobal::kEmailKey)});
    };
    if (LoginType == true) {
        // Taken as typed, without Trim, since blanks may belong to a password.
        const std::string password = FieldText(loginPassword);
        if (password.empty()) return Notice("dialog_title_error", "dialog_body_cannot_enter_empty");
        if (!PasswordMatches(password)) return Notice("dialog_title_error", "dialog_body_pw_error");
        middleware_->Host().Run(middleware_->Login_1(email, password, signedIn));
        return;
    }
    const std::string code = FieldText(loginVerificationCode);
    if (code.empty()) return Notice("dialog_title_error", "dialog_body_cannot_enter_empty");
    if (!CodeMatches(code)) return Notice("dialog_title_error", "dialog_body_verify_error");
    middleware_->Host().Run(middleware_->Login_2(email, code, signedIn));
}

// Shows 60 down to 1, one second each, with the button off so that no second code can be requested
// meanwhile. If the routine is stopped early, its last two lines never run; CloseLoginPanel
// therefore restores the label and the button itself.
Routine GlobalLoginControl::EmailCountdown(zv::Button* button, Label* text) {
    if (button) button->SetInteractable(false);
    int t = kCodeCountdown;
    while (t > 0) {
        if (text) text->SetText(std::to_string(t));
        co_await RealSeconds(1.0);
        --t;
    }
    if (text) text->SetText(middleware_->Ui().Text("login_verify_code"));
    if (button) button->SetInteractable(true);
}

void GlobalLoginControl::LoginEmailSendCode() {
    // Starts along with the request and does not wait for its reply, so the button stays off for
    // the full count even when the request fails.
    StartRoutine(EmailCountdown(loginSendCode.TryGet(), LoginVerifyText.TryGet()));
    middleware_->Host().Run(middleware_->LoginGetVerifyCode(
        middleware_->Prefs().GetString(MiddlewareGlobal::kEmailKey), [](std::optional<AccountReply> reply) {
            if (reply) log::Info("登录验证码发送成功");
        }));
}

void GlobalLoginControl::RegisterEmailSendCode() {
    StartRoutine(EmailCountdown(registerSendCode.TryGet(), RegisterVerifyText.TryGet()));
    middleware_->Host().Run(
        middleware_->RegisterGetVerifyCode(Trim(FieldText(regEmail)), [](std::optional<AccountReply> reply) {
            if (reply) log::Info("注册验证码发送成功");
        }));
}

void GlobalLoginControl::JumpRegister() {
    // Carries the address over only when it is longer than what the registration field holds. An
    // empty field takes any address typed at sign-in, while one of equal or greater length is
    // kept.
    if (FieldText(regEmail).size() < FieldText(loginEmail).size()) SetFieldText(regEmail, FieldText(loginEmail));
    Switch(secLogin0.TryGet(), secRegister.TryGet());
}

void GlobalLoginControl::BackToLogin0() {
    // Emptied so that the next JumpRegister copies the sign-in address again, however short it is.
    SetFieldText(regEmail, "");
    SetFieldText(regVerificationCode, "");
    Switch(secRegister.TryGet(), secLogin0.TryGet());
}

void GlobalLoginControl::RegisterContinue() {
    const std::string email = Trim(FieldText(regEmail));
    const std::string code = FieldText(regVerificationCode);
    if (email.empty() || code.empty()) return Notice("dialog_title_error", "dialog_body_cannot_enter_empty");
    if (!EmailMatches(email)) return Notice("dialog_title_error", "dialog_body_email_error");
    if (!CodeMatches(code)) return Notice("dialog_title_error", "dialog_body_verify_error");
    middleware_->Prefs().SetString(MiddlewareGlobal::kEmailKey, email);
    middleware_->Host().Run(middleware_->RegisterVerifyCode(email, code, [this](std::optional<AccountReply> reply) {
        // Without a reply the section stays as it is, with address and code still filled in for
        // another try.
        if (!reply) return;
        log::Info("注册验证码正确，设置密码");
        // The code for the next step is taken from the reply, not from the field; RegisterConfirm
        // sends it along with the password.
        VerifyCode = reply->DataText("verifyCode");
        SetFieldText(setPassword, "");
        SetFieldText(dupPassword, "");
        Switch(secRegister.TryGet(), secSetPass.TryGet());
    }));
}

// Whether the two password fields agree is not tested here: Update keeps the button off until they
// do. The address is read again from the registration field, which is hidden by now but still
// filled, so it must not be cleared between the two steps.
void GlobalLoginControl::RegisterConfirm() {
    const std::string password = FieldText(setPassword);
    if (!PasswordMatches(password)) return Notice("dialog_title_error", "dialog_body_pw_error");
    middleware_->Host().Run(middleware_->RegisterConfirm(
        Trim(FieldText(regEmail)), VerifyCode, password, [this](std::optional<AccountReply> reply) {
            if (!reply) return;
            log::Info("注册成功");
            Report(std::nullopt);
            CloseLoginPanel();
            Notice("dialog_title_info", "dialog_body_register_success");
        }));
}

// Sends the user back to the code step with a reason; a code other than the two named gets the
// general text. The address field is left alone, so a new code can be requested without typing it
// again.
void GlobalLoginControl::ReRegister(const std::string& code) {
    std::string body = "dialog_body_login_logical_error_regiser_invalid";
    if (code == "REGISTER_INVALID_CODE") body = "dialog_body_login_logical_error_INVALID_CODE";
    if (code == "REGISTER_CODE_EXPIRED") body = "dialog_body_login_logical_error_CODE_EXPIRED";
    Notice("dialog_title_hint", body);
    SetFieldText(regVerificationCode, "");
    SetFieldText(setPassword, "");
    SetFieldText(dupPassword, "");
    VerifyCode.clear();
    // From whichever section shows: the code may have gone stale on the password step as well.
    Switch(ShowingSection(), secRegister.TryGet());
}

void GlobalLoginControl::NeedVerify() {
    Notice("dialog_title_hint", "dialog_body_login_logical_error_DEVICE_VERIFY_REQUIRED");
    SetFieldText(loginPassword, "");
    // Runs while LoginType still has its old value, so for a password account Switch keeps the two
    // buttons on and the way back stays open.
    Switch(secLogin1.TryGet(), secLogin2.TryGet());
    // The code section confirms with a code: without this the password it just cleared would be asked for.
    LoginType = false;
}

// Target 1 is the password and 0 the code, matching the numbers bound to the buttons in the
// layout; other values are ignored. LoginType is set first because Switch reads it.
void GlobalLoginControl::SwitchTo(int target) {
    if (target == 1) {
        LoginType = true;
        Switch(secLogin2.TryGet(), secLogin1.TryGet());
    } else if (target == 0) {
        LoginType = false;
        Switch(secLogin1.TryGet(), secLogin2.TryGet());
    }
}

void GlobalLoginControl::Migrate() { middleware_->Host().Run(MigrateRoutine()); }

Routine GlobalLoginControl::MigrateRoutine() {
    // Noted before the dialogs, so that a failed migration can return to the same section.
    Object* showing = ShowingSection();
    if (panel) panel->SetActive(false);
    OnlineUi& ui = middleware_->Ui();
    // Lives in the coroutine's frame, so the pointer given to AskYesNo stays valid across the
    // wait.
    bool yes = false;
    Routine ask = ui.AskYesNo(ui.Text("dialog_title_hint"), ui.Text("dialog_body_login_logical_error_MIGRATE_REQUIRED"),
                              "", "", &yes);
    co_await ask;
    if (!yes) {
        log::Info("拒绝迁移，退出游戏");
        Routine notice = ui.Notice(ui.Text("dialog_title_info"), ui.Text("dialog_save_transfer_refusal"));
        co_await notice;
        ui.Quit();
        co_return;
    }
    log::Info("确认迁移");
    if (panel) panel->SetActive(false);
    auto reply = std::make_shared<std::optional<AccountReply>>();
    Routine migration = middleware_->Migration(middleware_->Prefs().GetString(MiddlewareGlobal::kEmailKey),
                                               FieldText(loginPassword),
                                               [reply](std::optional<AccountReply> r) { *reply = std::move(r); });
    co_await migration;
    if (!*reply) {
        // The failure's dialog is up; the panel comes back so that the sign-in can go on.
        if (panel) panel->SetActive(true);
        if (showing) showing->SetActive(true);
        co_return;
    }
    Report(std::nullopt);
    CloseLoginPanel();
    Notice("dialog_title_info", "dialog_save_transfer_over");
}

void GlobalLoginControl::OpenFindPasswordPage() {
    // Without a website the button does nothing. The path brings its own leading slash.
    if (!websiteUrl.empty()) openAddress(websiteUrl + "/login/forget");
}

void GlobalLoginControl::CloseLoginPanel() {
    SetRaycastMask(false);
    // The first section is left out and switched on below instead. ShowPanel gives Switch no
    // section to turn off, so the others have to be off before the panel opens again.
    for (Ref<Object>* section : {&secLogin1, &secLogin2, &secRegister, &secSetPass}) {
        if (*section) (*section)->SetActive(false);
    }
    if (secLogin0) {
        secLogin0->SetActive(true);
        // Stopping the routines below can cut PopIn short, which would leave the section at
        // whatever scale it had reached.
        secLogin0->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    for (Ref<InputField>* field : {&loginEmail, &loginPassword, &loginVerificationCode, &regEmail,
                                   &regVerificationCode, &setPassword, &dupPassword}) {
        SetFieldText(*field, "");
    }
    if (panel) panel->SetActive(false);
    // Ends a running countdown or PopIn. The lines that follow do what EmailCountdown would have
    // done at its end, for both send buttons.
    StopAllRoutines();
    const std::string send = middleware_->Ui().Text("login_verify_code");
    if (LoginVerifyText) LoginVerifyText->SetText(send);
    if (RegisterVerifyText) RegisterVerifyText->SetText(send);
    if (loginSendCode) loginSendCode->SetInteractable(true);
    if (registerSendCode) registerSendCode->SetInteractable(true);
    if (SwitchLogin_PW) SwitchLogin_PW->SetActive(false);
    if (SwitchLogin_EM) SwitchLogin_EM->SetActive(false);
}

// Compares the two password fields on each update, so the button follows them without change
// handlers. Two empty fields are equal but fail on length, which keeps the button off when the
// step opens. RegisterConfirm still checks which kinds of character the password has.
void GlobalLoginControl::Update() {
    if (!passButton) return;
    const std::string a = FieldText(setPassword);
    const size_t n = CharacterCount(a);
    passButton->SetInteractable(a == FieldText(dupPassword) && n >= 7 && n <= 24);
}

// --- Layout ----------------------------------------------------------------------------------------------------

GlobalLoginControl& BuildGlobalLoginPanel(Node parent, MiddlewareGlobal& middleware, const Calendar& calendar,
                                          GlobalSdkInfo gameInfo) {
    Node root = parent.Add("GlobalLogin", Box{.anchor = Anchor::Fill});
    // The control sits on the root, while opening and closing act on the Panel child, so hiding
    // the panel does not deactivate the control's own object.
    auto& control = root.Get().AddComponent<GlobalLoginControl>(middleware, calendar, std::move(gameInfo));
    Node panelNode = root.Add("Panel", Box{.anchor = Anchor::Fill});
    control.panel = &panelNode.Get();
    SignInCard card(panelNode, {1280, 900});
    using Card = SignInCard;
    using Control = GlobalLoginControl;
    constexpr float kWide = 1120;
    // A code field with its send button, whose label the countdown writes.
    const auto codeRow = [&control](Node section, float y, Ref<InputField>& field, void (Control::*send)(),
                                    Ref<zv::Button>& button, Ref<Label>& label) {
        field = Card::Field(section, "Code", "login_verify_code", y, ContentType::IntegerNumber, 700);
        ButtonNode sendCode = Card::SendCode(section, 804, y, 380);
        sendCode.OnClick(control, send);
        button = sendCode;
        label = sendCode.TextLabel();
    };

    Node login0 = card.Section("Login0");
    control.secLogin0 = &login0.Get();
    control.loginEmail = Card::Field(login0, "Email", "please_input_email_address", -220, ContentType::EmailAddress, kWide);
    Card::Primary(login0, "Next", "ui_button_next_step", control, &Control::ClickLogin0);
    Card::Secondary(login0, "Register", "login_register_button", control, &Control::JumpRegister, 64, 440);

    Node login1 = card.Section("Login1");
    control.secLogin1 = &login1.Get();
    control.loginPassword = Card::Field(login1, "Password", "login_password", -220, ContentType::Password, kWide);
    Card::Primary(login1, "Confirm", "login_login_button", control, &Control::ClickLogin1);
    Card::Secondary(login1, "Forget", "login_forgot_password", control, &Control::OpenFindPasswordPage, 64, 440);

    Node login2 = card.Section("Login2");
    control.secLogin2 = &login2.Get();
    codeRow(login2, -220, control.loginVerificationCode, &Control::LoginEmailSendCode, control.loginSendCode,
            control.LoginVerifyText);
    Card::Primary(login2, "Confirm", "login_login_button", control, &Control::ClickLogin1);

    // The two ways to sign in, shown once the account allows a password.
    for (const auto& [name, text, anchor, x, way, slot] :
         {std::tuple{"SwitchPW", "login_switch_pw", Anchor::TopRight, -64.0f, 1, &control.SwitchLogin_PW},
          std::tuple{"SwitchEM", "login_switch_em", Anchor::TopLeft, 64.0f, 0, &control.SwitchLogin_EM}}) {
        // Added to the card and not to a section, so that the buttons stay in place while Switch
        // swaps the sections beneath them.
        ButtonNode toWay = card.Card().Add(name, kit::Button{.text = text, .anchor = anchor, .offset = {x, -380},
                                                             .size = {520, 104}});
        // Captures copies, because the loop's tuple is gone long before a click arrives.
        toWay.OnClick(control.Watch(), [c = &control, w = way] { c->SwitchTo(w); });
        toWay.Get().SetActive(false);
        *slot = &toWay.Get();
    }

    Node reg = card.Section("Register");
    control.secRegister = &reg.Get();
    control.regEmail = Card::Field(reg, "Email", "please_input_email_address", -200, ContentType::EmailAddress, kWide);
    codeRow(reg, -340, control.regVerificationCode, &Control::RegisterEmailSendCode, control.registerSendCode,
            control.RegisterVerifyText);
    Card::Primary(reg, "Continue", "ui_button_continue", control, &Control::RegisterContinue);
    Card::Secondary(reg, "Back", "ui_button_back", control, &Control::BackToLogin0, 64, 440);

    Node setPass = card.Section("SetPass");
    control.secSetPass = &setPass.Get();
    control.setPassword = Card::Field(setPass, "Password", "login_password", -200, ContentType::Password, kWide);
    control.dupPassword = Card::Field(setPass, "Repeat", "login_password_repeat", -340, ContentType::Password, kWide);
    // Kept in a member because Update turns this button on and off.
    control.passButton = Card::Primary(setPass, "Confirm", "login_finish", control, &Control::RegisterConfirm);

    // The mask over the panel while a request is open.
    Node mask = root.Add("RaycastMask", Box{.anchor = Anchor::Fill});
    mask.Get().AddComponent<Image>().color = kClear;
    mask.Get().SetActive(false);
    control.RaycastMask = &mask.Get();
    // Everything is built with the panel's parts in place, then hidden until ShowPanel opens it.
    panelNode.Get().SetActive(false);
    return control;
}

}  // namespace zv
