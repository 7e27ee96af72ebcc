// The China iOS edition's phone sign-in: the client of the phone account server (sign-in, registration by SMS code
// behind a captcha, the real-name check, the silent refresh of the stored token) and its panel. `Login(callback)`
// is its entry; the callback hears the signed-in user, or none.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "online/device/sdk_game_info.h"
#include "online/signin/account_post.h"
#include "online/signin/captcha.h"
#include "ui/widgets/node.h"

namespace zv {

class Button;
class Calendar;
class InputField;
class OnlineUi;
class OperationHost;
class Preferences;
class ProcessingAnimationController;
namespace net {
class HttpClient;
}

class MiddlewareChinaIOS {
public:
    using Finish = std::function<void(std::optional<AccountReply>)>;
    static constexpr const char* kTokenKey = "KestrinSession";
    static constexpr const char* kPhoneKey = "mui_ios_phone";

    MiddlewareChinaIOS(net::HttpClient& http, OperationHost& host, ProcessingAnimationController& overlay,
                       SdkGameInfo& info, OnlineUi& ui, std::string serverUrl);

    std::string ServerUrl;
    std::string Session;
    // The device's protected store of the account token; set by the app.
    std::function<std::optional<std::string>(const std::string&)> readSecret;
    std::function<void(const std::string&, const std::string&)> writeSecret;
    std::function<void(const std::string&)> deleteSecret;

    Routine PostKgServer(std::string path, nlohmann::ordered_json request, Finish onResponse, bool includeSession);
    Routine Login(std::string phone, std::string password, Finish finish);
    Routine RegisterCode(std::string phone, std::string captchaToken, std::string captchaRandStr, Finish finish);
    Routine VerifyCode(std::string phone, std::string actionCode, Finish finish);
    Routine SetPass(std::string phone, std::string password, std::string verifyCode, Finish finish);
    Routine Verify(std::string idcard, std::string name, std::string captchaToken, std::string captchaRandStr,
                   Finish finish);
    Routine Relogin(Finish callback);

    void NetworkError(const std::string& text);
    void LogicalError(const std::string& code);
    // The message a logical error shows.
    [[nodiscard]] static std::string MessageOf(const std::string& code);

    [[nodiscard]] OperationHost& Host() { return *host_; }
    [[nodiscard]] OnlineUi& Ui() { return *ui_; }

private:
    net::HttpClient* http_;
    OperationHost* host_;
    ProcessingAnimationController* overlay_;
    SdkGameInfo* info_;
    OnlineUi* ui_;
};

class MUIChinaIOS : public Component {
public:
    using Callback = std::function<void(std::optional<SdkGameInfo::UserInfo>)>;

    MUIChinaIOS(MiddlewareChinaIOS& middleware, Preferences& preferences, const Calendar& calendar)
        : middleware_(&middleware), preferences_(&preferences), calendar_(&calendar) {}
    [[nodiscard]] static MUIChinaIOS* Instance();

    void Login(Callback callback);
    void ClickLogin();
    void ClickSendCode();
    void ClickRegister();
    void ClickSetPass();
    void ClickVerify();
    void SendCopy();
    void OpenFindPasswordPage();
    void SendCodeCallback(const std::string& rands, const std::string& ticket);
    void VerifyCallback(const std::string& rands, const std::string& ticket);

    // Parts, set by BuildChinaIOSPanel.
    Ref<Object> container, secLogin, secRegister, secSetPass, secVerify;
    Ref<InputField> loginPhone, loginPass, regPhone, regCode, setPass, dupPass, nameInput, idInput;
    Ref<Button> regButton, passButton;
    Ref<TCaptcha> TCRegister, TCVerify;
    std::string RegVerifyCode;
    std::int64_t LastCodeSendTime = 0;
    int interval = 60;
    std::string websiteUrl;
    std::function<bool(const std::string&)> openAddress;  // default: the browser, web addresses only

    [[nodiscard]] Object* ShowingSection() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void Update() override;

private:
    Routine TryFastLogin();
    void ShowOnly(Object* section);
    void Hide();
    // A one-button notice; `then` runs once it is dismissed.
    void Notice(std::string title, std::string body, std::function<void()> then = {});
    void Report(std::optional<SdkGameInfo::UserInfo> user);
    void RunCaptcha(TCaptcha* captcha, void (MUIChinaIOS::*then)(const std::string&, const std::string&));

    MiddlewareChinaIOS* middleware_;
    Preferences* preferences_;
    const Calendar* calendar_;
    Callback callback_;
};

// The panel, hidden, with its two captchas (`makeView` gives their web views; none: every captcha fails).
MUIChinaIOS& BuildChinaIOSPanel(kit::Node parent, MiddlewareChinaIOS& middleware, Preferences& preferences,
                                const Calendar& calendar, ProcessingAnimationController& overlay,
                                CaptchaWebViewFactory makeView);

}  // namespace zv
