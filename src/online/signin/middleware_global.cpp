/*
 * Talks to the e-mail account server through one shared path, PostKgServerGlobal, which the
 * sign-in, registration, refresh and migration calls wrap with their own path and JSON body. That
 * path blocks the screen's input, sends the request, and turns a failure into a dialog or a call
 * on the sign-in screen before the caller's handler runs. The password, e-mail code and refresh
 * flows then take the new authToken into Session. The handlers keep a pointer to this object, so
 * it must outlive the routines it returns.
 */
#include "online/signin/middleware_global.h"

#include "base/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/preferences.h"
#include "online/device/sdk_game_info.h"
#include "online/host/busy_overlay.h"
#include "online/host/operation_host.h"
#include "online/request/online_ui.h"
#include "online/wire/headers.h"

namespace zv {

using Json = nlohmann::ordered_json;

namespace {

// Compares without regard to case: "Success" and "SUCCESS" pass, while an empty status or
// "success" with a trailing space fails on length alone.
bool IsSuccess(const std::string& status) {
    if (status.size() != 7) return false;
    std::string lower;
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // bytes above 127; the cast prevents that.
    for (char c : status) lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower == "success";
}

}  // namespace

std::string GlobalSdkInfo::FromSystemLanguage(const std::string& systemLanguage) {
    return SdkGameInfo::LanguageCode(systemLanguage);
}

MiddlewareGlobal::MiddlewareGlobal(net::HttpClient& http, OperationHost& host, ProcessingAnimationController& overlay,
                                   SdkGameInfo& info, Preferences& preferences, OnlineUi& ui, std::string serverUrl)
    : ServerUrl(std::move(serverUrl)), http_(&http), host_(&host), overlay_(&overlay), info_(&info),
      preferences_(&preferences), ui_(&ui) {}

void MiddlewareGlobal::NetworkError() {
    host_->Run(ui_->Notice(ui_->Text("dialog_title_network_error"), ui_->Text("dialog_body_network_error")));
}

// Sorts a refused request by the server's code. Codes about registration, device verification and
// migration go to the sign-in screen and show no dialog, so without a screen they are only logged.
// The others become a notice.
void MiddlewareGlobal::LogicalError(const std::string& code) {
    log::Info("LogicalError: {}", code);
    if (code == "REGISTER_VERIFY_CODE_EXPIRED" || code == "REGISTER_INVALID_CODE" || code == "REGISTER_CODE_EXPIRED") {
        if (screen) screen->ReRegister(code);
        return;
    }
    if (code == "DEVICE_VERIFY_REQUIRED") {
        if (screen) screen->NeedVerify();
        return;
    }
    if (code == "MIGRATE_REQUIRED") {
        if (screen) screen->Migrate();
        return;
    }
    // The text key is built from the code: ABC would look up
    // "dialog_body_login_logical_error_ABC". The two login codes below lose their LOGIN_ prefix
    // instead, so a new server code needs a text under the matching key.
    std::string body = "dialog_body_login_logical_error_" + code;
    if (code == "LOGIN_INVALID_CODE") body = "dialog_body_login_logical_error_INVALID_CODE";
    if (code == "LOGIN_CODE_EXPIRED") body = "dialog_body_login_logical_error_CODE_EXPIRED";
    host_->Run(ui_->Notice(ui_->Text("dialog_title_error"), ui_->Text(body)));
}

Routine MiddlewareGlobal::PostKgServerGlobal(std::string path, Json request, Finish onResponse, bool includeSession) {
    if (screen) screen->SetRaycastMask(true);
    std::vector<std::pair<std::string, std::string>> headers{
        {std::string(wire::header::kDeviceId), info_->deviceId()},
        {"X-Language", preferences_->GetString("language", "en")}};
    // Session is read when the request is built, so a caller that wants another token sent must
    // set it before this routine runs.
    if (includeSession) headers.emplace_back(std::string(wire::header::kSession), Session);
    auto post = std::make_shared<AccountPost>();
    Routine send = PostAccountJson(*http_, *overlay_, ServerUrl + path, request.dump(), std::move(headers), post);
    co_await send;
    const net::HttpResult& r = post->result;
    const bool delivered = post->delivered;
    // Moved out of the shared post, so post->reply must not be used below this line.
    const std::optional<AccountReply> reply = std::move(post->reply);
    if (!reply) {
        // Failed, refused or unreadable: the network dialog, and the caller hears of it.
        NetworkError();
        log::Info("{0}--Error,responseCode: {1}, Error :{2}", path, r.status,
                  delivered ? std::string("unreadable reply") : r.error);
        if (screen) screen->SetRaycastMask(false);
        if (onResponse) onResponse(std::nullopt);
        co_return;
    }
    // The two exempt paths hand a reply with any status to their caller, without a dialog; the
    // caller has to judge it. On the other paths a handler that receives a reply knows that its
    // status was success.
    if (!IsSuccess(reply->status) && path != "/user/refresh_token" && path != "/user/login/status") {
        LogicalError(reply->code);
        if (screen) screen->SetRaycastMask(false);
        if (onResponse) onResponse(std::nullopt);
        co_return;
    }
    // The mask is a plain on/off switch, not a count. It comes down before the handler, here and
    // on the failure exits, so that a request begun by the handler can raise it without this one
    // lowering it again.
    if (screen) screen->SetRaycastMask(false);
    if (onResponse) onResponse(reply);
}

Routine MiddlewareGlobal::Login_0(std::string email, Finish finish) {
    Finish handler = [finish](std::optional<AccountReply> reply) {
        if (reply && finish) finish(std::move(reply));  // without a reply the flow stops here
    };
    return PostKgServerGlobal("/user/login/status", Json{{"email", email}}, handler, false);
}

Routine MiddlewareGlobal::Login_1(std::string email, std::string password, Finish finish) {
    // Wraps finish so that the token is in place before the caller continues. It is read before
    // the reply is moved on, as the moved-from reply could no longer supply it.
    Finish withToken = [this, finish](std::optional<AccountReply> reply) {
        if (!reply) return;  // ended without a reply: the flow stops here
        Session = reply->DataText("authToken");
        // An empty token is never written, so a reply without one leaves the stored token as it
        // was, although Session is now empty.
        if (!Session.empty() && writeSecret) writeSecret(kTokenKey, Session);
        if (finish) finish(std::move(reply));
    };
    return PostKgServerGlobal("/user/login/password", Json{{"email", email}, {"password", password}}, withToken, false);
}

Routine MiddlewareGlobal::Login_2(std::string email, std::string actionCode, Finish finish) {
    Finish withToken = [this, finish](std::optional<AccountReply> reply) {
        if (!reply) return;
        Session = reply->DataText("authToken");
        if (!Session.empty() && writeSecret) writeSecret(kTokenKey, Session);
        if (finish) finish(std::move(reply));
    };
    return PostKgServerGlobal("/user/login/email/confirm", Json{{"email", email}, {"actionCode", actionCode}},
                              withToken, false);
}

Routine MiddlewareGlobal::Relogin(std::string token, Finish finish) {
    // Relogin is not a coroutine itself, so Session takes the stored token at the call, before the
    // request reads it for its header. With no reader or no stored value the header is sent empty.
    Session = readSecret ? readSecret(kTokenKey).value_or("") : std::string();
    Finish handler = [this, finish](std::optional<AccountReply> reply) {
        // Without a reply Session is cleared, so the old token is not used again. Unlike the
        // logins above, this handler also passes the missing reply on to finish.
        Session = reply ? reply->DataText("authToken") : std::string();
        if (finish) finish(std::move(reply));
    };
    // The body is the token itself, as a JSON text; the server reads the session header.
    return PostKgServerGlobal("/user/refresh_token", Json(token), handler, true);
}

// This call and those below pass finish straight through, so it is also called, with no reply,
// after a failure whose dialog or screen change has already been started.
Routine MiddlewareGlobal::LoginGetVerifyCode(std::string email, Finish finish) {
    return PostKgServerGlobal("/user/login/email/send_code", Json{{"email", email}}, std::move(finish), false);
}

Routine MiddlewareGlobal::RegisterGetVerifyCode(std::string email, Finish finish) {
    return PostKgServerGlobal("/user/register/send_code", Json{{"email", email}}, std::move(finish), false);
}

Routine MiddlewareGlobal::RegisterVerifyCode(std::string email, std::string actionCode, Finish finish) {
    return PostKgServerGlobal("/user/register/verify", Json{{"email", email}, {"actionCode", actionCode}},
                              std::move(finish), false);
}

Routine MiddlewareGlobal::RegisterConfirm(std::string email, std::string verifyCode, std::string password,
                                          Finish finish) {
    return PostKgServerGlobal("/user/register/confirm",
                              Json{{"email", email}, {"verifyCode", verifyCode}, {"password", password}},
                              std::move(finish), false);
}

Routine MiddlewareGlobal::Migration(std::string email, std::string password, Finish finish) {
    return PostKgServerGlobal("/user/migration", Json{{"email", email}, {"password", password}}, std::move(finish),
                              false);
}

}  // namespace zv
