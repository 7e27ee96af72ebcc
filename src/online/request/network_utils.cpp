#include "online/request/network_utils.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "base/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/preferences.h"
#include "online/host/busy_overlay.h"
#include "online/request/online_ui.h"
#include "online/wire/headers.h"

namespace zv {
namespace {

constexpr std::string_view kDeviceIdPreference = "DeviceId";
constexpr std::string_view kUnreadable = "unreadable reply";
constexpr std::string_view kUndecipherable = "reply could not be deciphered";
constexpr std::string_view kBanTitle = "Banned";
constexpr std::string_view kExpiredTitleKey = "dialog_title_warning";
constexpr std::string_view kExpiredBodyKey = "dialog_body_login_expired";

struct StatusEntry {
    int code;
    std::string_view name;
};
constexpr std::array kStatusNames{
    StatusEntry{400, "BadRequest"},          StatusEntry{401, "Unauthorized"},
    StatusEntry{402, "PaymentRequired"},     StatusEntry{403, "Forbidden"},
    StatusEntry{404, "NotFound"},            StatusEntry{405, "MethodNotAllowed"},
    StatusEntry{406, "NotAcceptable"},       StatusEntry{408, "RequestTimeout"},
    StatusEntry{409, "Conflict"},            StatusEntry{410, "Gone"},
    StatusEntry{411, "LengthRequired"},      StatusEntry{413, "RequestEntityTooLarge"},
    StatusEntry{414, "RequestUriTooLong"},   StatusEntry{415, "UnsupportedMediaType"},
    StatusEntry{429, "TooManyRequests"},     StatusEntry{500, "InternalServerError"},
    StatusEntry{501, "NotImplemented"},      StatusEntry{502, "BadGateway"},
    StatusEntry{503, "ServiceUnavailable"},  StatusEntry{504, "GatewayTimeout"},
    StatusEntry{300, "MultipleChoices"},     StatusEntry{301, "MovedPermanently"},
    StatusEntry{302, "Found"},               StatusEntry{304, "NotModified"},
};

// Where a transfer stands; shared with the client's callback, which may outlive a stopped routine.
struct Transfer {
    std::optional<net::HttpResult> result;
};

// Cancels a transfer that is still out when its routine is stopped.
struct TransferGuard {
    net::HttpClient* http;
    net::RequestId id;
    std::shared_ptr<Transfer> transfer;
    ~TransferGuard() {
        if (!transfer->result) http->Cancel(id);
    }
};

}  // namespace

NetworkUtils::NetworkUtils(net::HttpClient& http, wire::RequestKey key, Preferences& preferences, OnlineUi& ui,
                           ProcessingAnimationController& overlay, ClientIdentity identity)
    : http_(&http), key_(key), preferences_(&preferences), ui_(&ui), overlay_(&overlay),
      identity_(std::move(identity)) {}

std::string NetworkUtils::StatusName(int status) {
    for (const auto& entry : kStatusNames)
        if (entry.code == status) return std::string(entry.name);
    return std::to_string(status);
}

Routine NetworkUtils::Send(Request request) {
    // 1: address, device id and the running number.
    const std::string deviceId = preferences_->GetString(std::string(kDeviceIdPreference), "");
    const std::string address = session.ServerUrl + std::string(wire::kPathBase) + request.uriPath;
    const std::int32_t number = RequestIndex++;

    // 2 and 12: the overlay is held by a guard, so an error or a stop still releases it.
    OverlayHold hold;
    if (!request.quiet) hold = OverlayHold(*overlay_);

    log::Info("ReqNo.{0}: {1}", number, address);

    // 4: the eight headers, in their order.
    net::HttpRequest http;
    http.url = address;
    http.timeoutSeconds = request.timeout;
    const std::string language = identity_.language ? identity_.language() : std::string();
    wire::ClientHeaders client{.language = language.empty() ? "en" : language,
                               .gameVersion = identity_.gameVersion,
                               .gameBuild = identity_.gameBuild,
                               .deviceId = deviceId,
                               .session = session.Session,
                               .uid = session.UID};
    for (auto& header : wire::RequestHeaders(client)) http.headers.push_back(std::move(header));
    // 5: a fresh vector and the cipher text; no body, no content type on a GET.
    if (request.body) {
        http.method = "POST";
        http.headers.emplace_back("Content-Type", std::string(wire::kBodyContentType));
        http.body = wire::Seal(key_, *request.body);
    } else {
        http.method = "GET";
    }

    // 6: the transfer runs on the client's worker; its result is picked up once a frame.
    auto transfer = std::make_shared<Transfer>();
    const net::RequestId id = http_->Send(std::move(http), [transfer](net::HttpResult r) { transfer->result = std::move(r); });
    TransferGuard guard{http_, id, transfer};
    while (!transfer->result) co_await NextFrame{};
    const net::HttpResult& result = *transfer->result;
    const bool answered = result.outcome == net::HttpOutcome::Response;

    bool wantRetry = false;
    // Failure handling of a network error (10), also used for a success reply that cannot be read.
    auto networkError = [&](std::string message) -> std::optional<std::string> {
        retry = false;
        request.onNetworkError(message);
        if (request.quiet) return std::nullopt;
        log::Error("{}: {}", request.uriPath, message);
        if (KgGlobalErrorHook) return request.uriPath + " " + message;
        return std::nullopt;
    };
    std::optional<std::string> hookText;

    if (answered && result.status == 403 && !result.HeaderValues(wire::header::kBanMessage).empty()) {
        // 7: ban notices, one dialog each, in order; no callback.
        for (const auto& value : result.HeaderValues(wire::header::kBanMessage)) {
            const auto decoded = wire::Base64Decode(value);
            Routine notice = ui_->Notice(std::string(kBanTitle), ui_->ExpandMarkup(decoded.value_or(value)));
            co_await notice;
        }
        co_return;
    }
    if (answered && result.status >= 200 && result.status <= 299) {
        // 8.1: a renewed session applies before the body is looked at.
        if (auto renewed = result.Header(wire::header::kNewSession)) {
            session.Session = *renewed;
            log::Info("续token成功");
        }
        if (result.body.empty()) {
            request.onResponse(false);
            co_return;
        }
        const auto plain = wire::Open(key_, result.body);
        const auto base = plain ? request.read(*plain) : std::nullopt;
        if (!base) {
            // A success that cannot be deciphered or read would otherwise leave callers waiting for ever.
            hookText = networkError(std::string(plain ? kUnreadable : kUndecipherable));
        } else if (!wire::IsSuccessStatus(base->status)) {
            retry = false;
            request.onLogicalError(base->reason);
            if (!request.quiet && KgGlobalErrorHook) hookText = request.uriPath + " code " + std::to_string(base->reason);
        } else {
            request.onResponse(true);
            co_return;
        }
    } else if (answered && result.status == 401) {
        // 9: also when quiet; no callback, the retry flag untouched.
        Routine notice = ui_->Notice(ui_->Text(std::string(kExpiredTitleKey)), ui_->Text(std::string(kExpiredBodyKey)));
        co_await notice;
        ui_->Quit();
        co_return;
    } else {
        // 10: a transport error, or a status that is no success.
        std::string message;
        if (!answered && !result.error.empty()) {
            message = result.error;
        } else {
            message = StatusName(result.status) + " " + result.reason;
        }
        if (result.outcome == net::HttpOutcome::TimedOut) message += kTimeoutHint;
        hookText = networkError(std::move(message));
    }

    if (request.quiet) co_return;
    if (hookText && KgGlobalErrorHook) {
        Routine hook = KgGlobalErrorHook(*hookText);
        co_await hook;
    }
    wantRetry = std::exchange(retry, false);
    if (wantRetry) {
        // 11: the same path, body text, callbacks and time-out, not quiet.
        Request again = request;
        again.quiet = false;
        Routine resend = Send(std::move(again));
        co_await resend;
    }
}

}  // namespace zv
