// The global edition's e-mail account server: sign-in by password or by a code sent by e-mail, registration by
// code and password, the silent refresh of a stored token, and the save transfer that the server can demand. Each
// operation is a routine on the operation host; failures show their dialog here.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/routine/routine.h"
#include "online/signin/account_post.h"

namespace zv {

class OnlineUi;
class OperationHost;
class Preferences;
class ProcessingAnimationController;
class SdkGameInfo;
namespace net {
class HttpClient;
}

// What the server's answers ask of the sign-in panel.
class GlobalSigninScreen {
public:
    virtual ~GlobalSigninScreen() = default;
    virtual void ReRegister(const std::string& code) = 0;
    virtual void NeedVerify() = 0;
    virtual void Migrate() = 0;
    virtual void SetRaycastMask(bool active) = 0;
};

// The language code of the e-mail account server, from the system language.
struct GlobalSdkInfo {
    std::string ServerUrl;
    std::string I18N = "en-US";
    [[nodiscard]] static std::string FromSystemLanguage(const std::string& systemLanguage);
};

class MiddlewareGlobal {
public:
    using Finish = std::function<void(std::optional<AccountReply>)>;

    MiddlewareGlobal(net::HttpClient& http, OperationHost& host, ProcessingAnimationController& overlay,
                     SdkGameInfo& info, Preferences& preferences, OnlineUi& ui, std::string serverUrl);

    std::string ServerUrl;
    std::string Session;
    GlobalSigninScreen* screen = nullptr;

    Routine PostKgServerGlobal(std::string path, nlohmann::ordered_json request, Finish onResponse,
                               bool includeSession);

    Routine Login_0(std::string email, Finish finish);
    Routine Login_1(std::string email, std::string password, Finish finish);
    Routine Login_2(std::string email, std::string actionCode, Finish finish);
    Routine Relogin(std::string token, Finish finish);
    Routine LoginGetVerifyCode(std::string email, Finish finish);
    Routine RegisterGetVerifyCode(std::string email, Finish finish);
    Routine RegisterVerifyCode(std::string email, std::string actionCode, Finish finish);
    Routine RegisterConfirm(std::string email, std::string verifyCode, std::string password, Finish finish);
    Routine Migration(std::string email, std::string password, Finish finish);

    void NetworkError();
    void LogicalError(const std::string& code);

    // The stored token's key in the protected store, and the preferences.
    static constexpr const char* kTokenKey = "Global_Token";
    static constexpr const char* kEmailKey = "Global_Email";
    static constexpr const char* kTokenTimeKey = "Global_TokenTime";

    [[nodiscard]] OperationHost& Host() { return *host_; }
    [[nodiscard]] OnlineUi& Ui() { return *ui_; }
    [[nodiscard]] Preferences& Prefs() { return *preferences_; }
    // Where the token lives; set by the app (the device's protected store).
    std::function<std::optional<std::string>(const std::string&)> readSecret;
    std::function<void(const std::string&, const std::string&)> writeSecret;

private:
    Routine WithToken(Routine request, std::shared_ptr<std::optional<AccountReply>> reply, Finish finish);

    net::HttpClient* http_;
    OperationHost* host_;
    ProcessingAnimationController* overlay_;
    SdkGameInfo* info_;
    Preferences* preferences_;
    OnlineUi* ui_;
};

}  // namespace zv
