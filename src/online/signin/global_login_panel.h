// The global edition's sign-in panel: the e-mail step, then a password or an e-mail code, the registration by code
// and password, and the silent refresh of a token at most three days old. `Login(callback)` is its entry; the
// callback hears the signed-in user, or none.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "online/device/sdk_game_info.h"
#include "online/signin/middleware_global.h"
#include "ui/widgets/node.h"

namespace zv {

class Button;
class Calendar;
class InputField;
class Label;

class GlobalLoginControl : public Component, public GlobalSigninScreen {
public:
    using Callback = std::function<void(std::optional<SdkGameInfo::UserInfo>)>;
    static constexpr int kTokenLifetime = 259201;  // seconds: a token younger than this is refreshed
    static constexpr int kCodeCountdown = 60;

    GlobalLoginControl(MiddlewareGlobal& middleware, const Calendar& calendar, GlobalSdkInfo gameInfo = {});
    [[nodiscard]] static GlobalLoginControl* Instance();

    void Login(Callback callback);

    // Handlers of the panel's controls.
    void ClickLogin0();
    void ClickLogin1();
    void LoginEmailSendCode();
    void RegisterEmailSendCode();
    void RegisterContinue();
    void RegisterConfirm();
    void JumpRegister();
    void BackToLogin0();
    void SwitchTo(int target);
    void OpenFindPasswordPage();
    void CloseLoginPanel();
    [[nodiscard]] std::string GetServerInfo() const { return gameInfo_.I18N; }

    // GlobalSigninScreen
    void ReRegister(const std::string& code) override;
    void NeedVerify() override;
    void Migrate() override;
    void SetRaycastMask(bool active) override;

    // Parts, set by BuildGlobalLoginPanel.
    Ref<Object> panel, RaycastMask;
    Ref<Object> secLogin0, secLogin1, secLogin2, secRegister, secSetPass;
    Ref<Object> SwitchLogin_PW, SwitchLogin_EM;
    Ref<InputField> loginEmail, loginPassword, loginVerificationCode, regEmail, regVerificationCode, setPassword,
        dupPassword;
    Ref<Button> loginSendCode, registerSendCode, passButton;
    Ref<Label> LoginVerifyText, RegisterVerifyText;
    std::optional<bool> LoginType;
    std::string VerifyCode;
    std::string websiteUrl;                                // the global website, for the password page
    std::function<bool(const std::string&)> openAddress;  // default: the browser, web addresses only

    // The section now showing, for tests and the layout.
    [[nodiscard]] Object* ShowingSection() const;

    static bool PasswordMatches(const std::string& text);
    static bool EmailMatches(const std::string& text);
    static bool CodeMatches(const std::string& text);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void Update() override;

private:
    Routine TryFastLogin();
    Routine MigrateRoutine();
    Routine EmailCountdown(Button* button, Label* text);
    Routine PopIn(Object* section);
    void Switch(Object* from, Object* to);
    void ShowPanel(Object* section);
    void Notice(const std::string& titleKey, const std::string& bodyKey);
    void Report(std::optional<SdkGameInfo::UserInfo> user);

    MiddlewareGlobal* middleware_;
    const Calendar* calendar_;
    GlobalSdkInfo gameInfo_;
    Callback callback_;
};

// The panel, hidden, over everything of `parent` (a canvas of its own).
GlobalLoginControl& BuildGlobalLoginPanel(kit::Node parent, MiddlewareGlobal& middleware, const Calendar& calendar,
                                          GlobalSdkInfo gameInfo = {});

}  // namespace zv
