#include "online/signin/china_ios_signin.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "base/clock.h"
#include "base/log.h"
#include "base/text_format.h"
#include "engine/net/http_client.h"
#include "engine/platform/open_address.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "online/host/busy_overlay.h"
#include "online/host/operation_host.h"
#include "online/request/online_ui.h"
#include "online/signin/signin_card.h"
#include "online/wire/headers.h"

namespace zv {

using Json = nlohmann::ordered_json;
using namespace kit;

namespace {

MUIChinaIOS* gInstance = nullptr;

constexpr const char* kHint = "提示";
constexpr const char* kNotVerified = "您尚未完成实名认证，请先进行实名认证。";

bool IsOk(const std::string& code) {
    return code.size() == 2 && std::tolower(static_cast<unsigned char>(code[0])) == 'o' &&
           std::tolower(static_cast<unsigned char>(code[1])) == 'k';
}

std::string UrlEncoded(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += char(c);
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

// --- The account server's client -----------------------------------------------------------------------------

MiddlewareChinaIOS::MiddlewareChinaIOS(net::HttpClient& http, OperationHost& host,
                                       ProcessingAnimationController& overlay, SdkGameInfo& info, OnlineUi& ui,
                                       std::string serverUrl)
    : ServerUrl(std::move(serverUrl)), http_(&http), host_(&host), overlay_(&overlay), info_(&info), ui_(&ui) {}

std::string MiddlewareChinaIOS::MessageOf(const std::string& code) {
    static const std::map<std::string, std::string, std::less<>> kMessages = {
        {"ADULT_VERIFY_SERVICE_UNAVAILABLE", "服务器暂时无法联网验证身份证，请稍后重试"},
        {"ADULT_VERIFY_FAILED", "身份证号与姓名不匹配"},
        {"ALREADY_VERIFIED", "该账号已经实名认证过了"},
        {"CAPTCHA_FAILED_NETWORK", "验证人机验证码时遇到网络问题，请检查网络环境后重试"},
        {"PHONE_OR_PASSWORD_MISMATCH", "账号或密码错误"},
        {"TOO_MANY_REQUESTS", "请求过于频繁，请稍后重试"},
        {"INVALID_CODE", "手机验证码错误"},
        {"INVALID_TOKEN", "登录状态无效，请重新登录。\n点击确认退出游戏"},
        {"CAPTCHA_EXPIRED", "人机验证验证码已过期，请重试"},
        {"SEND_CODE_FAILED", "服务器暂时无法发送短信，请稍后重试"},
        {"PASSWORD_TOO_SIMPLE", "密码不符合规范"},
        {"PHONE_NUMBER_INVALID", "手机号格式不合法"},
        {"PASSWORD_LENGTH_INVALID", "密码长度不符合规范"},
        {"CAPTCHA_FAILED", "人机验证验证码错误"},
        {"MINOR_TIME_RESTRICTION", "当前不在未成年账号可游玩时间内。\n点击确认退出游戏"},
        {"CODE_EXPIRED", "手机验证码已过期，请重新获取"},
        {"REFRESH_TOKEN_FAILED", "登录失效，请重新登录"},
        {"IDCARD_INVALID", "身份证格式不合法"},
        {"DUPLICATE_PHONE", "这个手机号已经注册过账号了"},
    };
    const auto it = kMessages.find(code);
    return it != kMessages.end() ? it->second : "未知错误:" + code;
}

void MiddlewareChinaIOS::NetworkError(const std::string& text) { host_->Run(ui_->Notice("网络错误", text)); }

void MiddlewareChinaIOS::LogicalError(const std::string& code) {
    if (code == "INVALID_TOKEN" && deleteSecret) deleteSecret(kTokenKey);
    const bool quits = code == "MINOR_TIME_RESTRICTION" || code == "INVALID_TOKEN";
    host_->Run([](OnlineUi* ui, std::string body, bool quit) -> Routine {
        Routine notice = ui->Notice("错误", std::move(body));
        co_await notice;
        if (quit) ui->Quit();
    }(ui_, MessageOf(code), quits));
}

Routine MiddlewareChinaIOS::PostKgServer(std::string path, Json request, Finish onResponse, bool includeSession) {
    std::vector<std::pair<std::string, std::string>> headers{{std::string(wire::header::kDeviceId), info_->deviceId()}};
    if (includeSession) headers.emplace_back(std::string(wire::header::kSession), Session);
    auto post = std::make_shared<AccountPost>();
    Routine send = PostAccountJson(*http_, *overlay_, ServerUrl + path, request.dump(), std::move(headers), post);
    co_await send;
    const net::HttpResult& r = post->result;
    const bool delivered = post->delivered;
    std::optional<AccountReply> reply = std::move(post->reply);
    if (!reply) {
        const std::string why = !delivered ? (r.outcome == net::HttpOutcome::Response ? std::to_string(r.status) + " " + r.reason
                                                                                       : r.error)
                                           : std::string("unreadable reply");
        NetworkError(path + " " + why);
        if (onResponse) onResponse(std::nullopt);
        co_return;
    }
    if (!IsOk(reply->code)) {
        LogicalError(reply->code);
        if (onResponse) onResponse(std::nullopt);
        co_return;
    }
    if (onResponse) onResponse(std::move(reply));
}

Routine MiddlewareChinaIOS::Login(std::string phone, std::string password, Finish finish) {
    Finish handler = [this, finish](std::optional<AccountReply> reply) {
        Session = reply ? reply->DataText("authToken") : std::string();
        if (!Session.empty() && writeSecret) writeSecret(kTokenKey, Session);
        if (finish) finish(std::move(reply));
    };
    return PostKgServer("/account/login", Json{{"phone", phone}, {"password", password}}, handler, false);
}

Routine MiddlewareChinaIOS::RegisterCode(std::string phone, std::string captchaToken, std::string captchaRandStr,
                                         Finish finish) {
    return PostKgServer("/account/register/send_code",
                        Json{{"phone", phone}, {"captchaToken", captchaToken}, {"captchaRandStr", captchaRandStr}},
                        std::move(finish), false);
}

Routine MiddlewareChinaIOS::VerifyCode(std::string phone, std::string actionCode, Finish finish) {
    return PostKgServer("/account/register/verify", Json{{"phone", phone}, {"actionCode", actionCode}},
                        std::move(finish), false);
}

Routine MiddlewareChinaIOS::SetPass(std::string phone, std::string password, std::string verifyCode, Finish finish) {
    return PostKgServer("/account/register/confirm",
                        Json{{"phone", phone}, {"password", password}, {"verifyCode", verifyCode}},
                        std::move(finish), false);
}

Routine MiddlewareChinaIOS::Verify(std::string idcard, std::string name, std::string captchaToken,
                                   std::string captchaRandStr, Finish finish) {
    return PostKgServer("/account/adult_verify",
                        Json{{"idcard", idcard}, {"name", name}, {"captchaToken", captchaToken},
                             {"captchaRandStr", captchaRandStr}},
                        std::move(finish), true);
}

Routine MiddlewareChinaIOS::Relogin(Finish callback) {
    const auto stored = readSecret ? readSecret(kTokenKey) : std::nullopt;
    if (!stored) {
        if (callback) callback(std::nullopt);
        co_return;
    }
    Session = *stored;
    Finish handler = [this, callback](std::optional<AccountReply> reply) {
        Session = reply ? reply->DataText("authToken") : std::string();
        if (!Session.empty() && writeSecret) writeSecret(kTokenKey, Session);
        if (callback) callback(std::move(reply));
    };
    Routine post = PostKgServer("/account/refresh_token", Json{{"status", ""}, {"code", ""}, {"reason", 0}}, handler,
                                true);
    co_await post;
}

// --- The panel -------------------------------------------------------------------------------------------------

MUIChinaIOS* MUIChinaIOS::Instance() { return gInstance; }

void MUIChinaIOS::OnCreated() {
    gInstance = this;
    if (!openAddress) openAddress = [](const std::string& address) { return OpenWebAddress(address); };
}

void MUIChinaIOS::OnDestroyed() {
    if (gInstance == this) gInstance = nullptr;
}

Object* MUIChinaIOS::ShowingSection() const {
    if (!container || !container->ActiveSelf()) return nullptr;
    for (const Ref<Object>* section : {&secLogin, &secRegister, &secSetPass, &secVerify}) {
        if (*section && (*section)->ActiveSelf()) return section->Get();
    }
    return nullptr;
}

void MUIChinaIOS::ShowOnly(Object* section) {
    for (Ref<Object>* s : {&secLogin, &secRegister, &secSetPass, &secVerify}) {
        if (*s) (*s)->SetActive(s->Get() == section);
    }
    if (container) container->SetActive(true);
}

void MUIChinaIOS::Hide() {
    if (container) container->SetActive(false);
}

void MUIChinaIOS::Notice(std::string title, std::string body, std::function<void()> then) {
    middleware_->Host().Run([](OnlineUi* ui, std::string t, std::string b, std::function<void()> after) -> Routine {
        Routine notice = ui->Notice(std::move(t), std::move(b));
        co_await notice;
        if (after) after();
    }(&middleware_->Ui(), std::move(title), std::move(body), std::move(then)));
}

void MUIChinaIOS::Report(std::optional<SdkGameInfo::UserInfo> user) {
    if (callback_) callback_(std::move(user));
}

void MUIChinaIOS::Login(Callback callback) {
    callback_ = std::move(callback);
    middleware_->Host().Run(TryFastLogin());
}

Routine MUIChinaIOS::TryFastLogin() {
    if (preferences_->HasKey("iosession")) preferences_->DeleteKey("iosession");
    auto reply = std::make_shared<std::optional<AccountReply>>();
    Routine relogin = middleware_->Relogin([reply](std::optional<AccountReply> r) { *reply = std::move(r); });
    co_await relogin;
    const std::string status = *reply ? (*reply)->DataText("adultVerifyStatus") : std::string("fail");
    log::Info("Fast login: {}", status);
    if (*reply && status == "not_verified") {
        const std::string token = (*reply)->DataText("authToken");
        Notice(kHint, kNotVerified, [this, token] {
            middleware_->Session = token;
            ShowOnly(secVerify.TryGet());
        });
    } else if (*reply) {
        Report(SdkGameInfo::UserInfo{.token = (*reply)->DataText("authToken"), .email = (*reply)->status});
    } else {
        SetFieldText(loginPhone, preferences_->GetString(MiddlewareChinaIOS::kPhoneKey));
        SetFieldText(loginPass, "");
        ShowOnly(secLogin.TryGet());
    }
}

void MUIChinaIOS::ClickLogin() {
    const std::string phone = FieldText(loginPhone);
    const std::string password = FieldText(loginPass);
    preferences_->SetString(MiddlewareChinaIOS::kPhoneKey, phone);
    preferences_->DeleteKey("mui_ios_pass");
    OnlineUi& ui = middleware_->Ui();
    if (phone.empty() || password.empty()) {
        Notice(ui.Text("dialog_title_error"), ui.Text("dialog_body_cannot_enter_empty"));
        return;
    }
    Hide();
    log::Info("phone: {}", phone);
    middleware_->Host().Run(middleware_->Login(phone, password, [this](std::optional<AccountReply> reply) {
        if (reply && reply->DataText("adultVerifyStatus") == "not_verified") {
            Notice(kHint, kNotVerified, [this] { ShowOnly(secVerify.TryGet()); });
            return;
        }
        if (reply) Report(SdkGameInfo::UserInfo{.token = reply->DataText("authToken"), .email = reply->status});
        else Report(std::nullopt);
    }));
}

void MUIChinaIOS::RunCaptcha(TCaptcha* captcha, void (MUIChinaIOS::*then)(const std::string&, const std::string&)) {
    if (!captcha) {
        (this->*then)("", "");
        return;
    }
    captcha->onFinish = [this, captcha, then] { (this->*then)(captcha->rands, captcha->ticket); };
    captcha->showOnActivate = true;
    captcha->GetObject().SetActive(true);
}

void MUIChinaIOS::ClickSendCode() {
    OnlineUi& ui = middleware_->Ui();
    if (FieldText(regPhone).empty()) {
        Notice(ui.Text("dialog_title_error"), ui.Text("dialog_body_cannot_enter_empty"));
        return;
    }
    const std::int64_t now = calendar_->UnixSeconds();
    if (now >= LastCodeSendTime + interval) {
        RunCaptcha(TCRegister.TryGet(), &MUIChinaIOS::SendCodeCallback);
        return;
    }
    Notice(kHint, FormatText("请等待{0}秒后再尝试发送验证码", LastCodeSendTime + interval - now));
}

void MUIChinaIOS::SendCodeCallback(const std::string& rands, const std::string& ticket) {
    middleware_->Host().Run(middleware_->RegisterCode(FieldText(regPhone), ticket, rands,
                                                      [this](std::optional<AccountReply> reply) {
        if (!reply) {
            Login(callback_);
            return;
        }
        LastCodeSendTime = calendar_->UnixSeconds();
        if (reply->data.is_object()) {
            const auto it = reply->data.find("interval");
            if (it != reply->data.end() && it->is_number_integer()) interval = it->get<int>();
        }
        Notice(kHint, "验证码发送成功，请注意查收短信");
    }));
}

void MUIChinaIOS::ClickRegister() {
    if (regButton) regButton->SetInteractable(false);
    middleware_->Host().Run(middleware_->VerifyCode(FieldText(regPhone), FieldText(regCode),
                                                    [this](std::optional<AccountReply> reply) {
        if (regButton) regButton->SetInteractable(true);
        if (!reply) return;
        RegVerifyCode = reply->DataText("verifyCode");
        if (secRegister) secRegister->SetActive(false);
        if (secSetPass) secSetPass->SetActive(true);
    }));
}

void MUIChinaIOS::ClickSetPass() {
    Hide();
    middleware_->Host().Run(middleware_->SetPass(FieldText(regPhone), FieldText(setPass), RegVerifyCode,
                                                 [this](std::optional<AccountReply> reply) {
        if (!reply) {
            // Its dialog is up; the panel comes back on the password step so that the player can go on.
            ShowOnly(secSetPass.TryGet());
            return;
        }
        Notice(kHint, "注册成功，请使用设置的密码登录！");
        for (Ref<InputField>* field : {&regPhone, &regCode, &setPass, &dupPass}) SetFieldText(*field, "");
        RegVerifyCode.clear();
        Login(callback_);
    }));
}

void MUIChinaIOS::ClickVerify() {
    OnlineUi& ui = middleware_->Ui();
    if (FieldText(nameInput).empty() || FieldText(idInput).empty()) {
        Notice(ui.Text("dialog_title_error"), ui.Text("dialog_body_cannot_enter_empty"));
        return;
    }
    RunCaptcha(TCVerify.TryGet(), &MUIChinaIOS::VerifyCallback);
}

void MUIChinaIOS::VerifyCallback(const std::string& rands, const std::string& ticket) {
    Hide();
    middleware_->Host().Run(middleware_->Verify(FieldText(idInput), FieldText(nameInput), ticket, rands,
                                                [this](std::optional<AccountReply> reply) {
        if (!reply) {
            ShowOnly(secVerify.TryGet());
            return;
        }
        Hide();
        const std::string status = reply->status;
        Notice(kHint, "实名认证成功", [this, status] {
            Report(SdkGameInfo::UserInfo{.token = middleware_->Session, .email = status});
        });
    }));
}

void MUIChinaIOS::SendCopy() {
    if (FieldText(regPhone).size() < FieldText(loginPhone).size()) SetFieldText(regPhone, FieldText(loginPhone));
}

void MUIChinaIOS::OpenFindPasswordPage() {
    if (!websiteUrl.empty()) openAddress(websiteUrl + "/login/forget?phone=" + UrlEncoded(FieldText(loginPhone)));
}

void MUIChinaIOS::Update() {
    if (passButton) {
        const std::string a = FieldText(setPass);
        const size_t n = CharacterCount(a);
        passButton->SetInteractable(a == FieldText(dupPass) && n >= 6 && n <= 18);
    }
    if (regButton) regButton->SetInteractable(!Blank(FieldText(regCode)));
}

// --- Layout ----------------------------------------------------------------------------------------------------

MUIChinaIOS& BuildChinaIOSPanel(Node parent, MiddlewareChinaIOS& middleware, Preferences& preferences,
                                const Calendar& calendar, ProcessingAnimationController& overlay,
                                CaptchaWebViewFactory makeView) {
    Node root = parent.Add("ChinaIOSLogin", Box{.anchor = Anchor::Fill});
    auto& panel = root.Get().AddComponent<MUIChinaIOS>(middleware, preferences, calendar);
    Node container = root.Add("Container", Box{.anchor = Anchor::Fill});
    panel.container = &container.Get();
    SignInCard card(container, {1280, 960});
    using Card = SignInCard;
    constexpr float kWide = 1152;

    Node login = card.Section("Login");
    panel.secLogin = &login.Get();
    panel.loginPhone = Card::Field(login, "Phone", "login_phone", -220, ContentType::IntegerNumber, kWide);
    panel.loginPass = Card::Field(login, "Password", "login_password", -360, ContentType::Password, kWide);
    Card::Primary(login, "Confirm", "login_login_button", panel, &MUIChinaIOS::ClickLogin);
    // Registering starts from the number typed here.
    Card::SecondaryButton(login, "Register", "login_register_button").OnClick(panel.Watch(), [p = &panel] {
        p->SendCopy();
        if (p->secLogin) p->secLogin->SetActive(false);
        if (p->secRegister) p->secRegister->SetActive(true);
    });
    Card::Secondary(login, "Forget", "login_forgot_password", panel, &MUIChinaIOS::OpenFindPasswordPage, 368);

    Node reg = card.Section("Register");
    panel.secRegister = &reg.Get();
    panel.regPhone = Card::Field(reg, "Phone", "login_phone", -200, ContentType::IntegerNumber, kWide);
    panel.regCode = Card::Field(reg, "Code", "login_verify_code", -340, ContentType::IntegerNumber, 760);
    Card::SendCode(reg, 856, -340, 360).OnClick(panel, &MUIChinaIOS::ClickSendCode);
    panel.regButton = Card::Primary(reg, "Continue", "ui_button_continue", panel, &MUIChinaIOS::ClickRegister);

    Node pass = card.Section("SetPass");
    panel.secSetPass = &pass.Get();
    panel.setPass = Card::Field(pass, "Password", "login_password", -200, ContentType::Password, kWide);
    panel.dupPass = Card::Field(pass, "Repeat", "login_password_repeat", -340, ContentType::Password, kWide);
    panel.passButton = Card::Primary(pass, "Confirm", "login_finish", panel, &MUIChinaIOS::ClickSetPass);

    Node verify = card.Section("Verify");
    panel.secVerify = &verify.Get();
    verify.Add("Why", Text{.text = "login_real_name_hint", .anchor = Anchor::TopLeft, .offset = {64, -168},
                           .size = {1152, 48}, .type = theme::kTypeLabel, .color = theme::kDimText, .prose = true});
    panel.nameInput = Card::Field(verify, "Name", "login_real_name", -260, ContentType::Standard, kWide);
    panel.idInput = Card::Field(verify, "IdCard", "login_id_card", -400, ContentType::Standard, kWide);
    Card::Primary(verify, "Confirm", "login_finish", panel, &MUIChinaIOS::ClickVerify);

    for (auto [name, slot] : {std::pair{"CaptchaRegister", &panel.TCRegister}, std::pair{"CaptchaVerify", &panel.TCVerify}}) {
        Object& holder = root.Get().AddChild(name);
        *slot = &holder.AddComponent<TCaptcha>(overlay, makeView);
        holder.SetActive(false);
    }
    container.Get().SetActive(false);
    return panel;
}

}  // namespace zv
