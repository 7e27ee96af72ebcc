/*
 * Signs a player in through the publisher's SDK, then trades the SDK's access token for a game
 * session. Login hands LoginRoutine to the operation host; that routine registers a Listener,
 * starts the SDK login and checks a shared LoginReport once a frame. On success the Listener has
 * already put the user id and token into the network session, from which TransformAccessSession
 * builds the body that PostKgServer sends. The Session field therefore holds the SDK token first,
 * and the account server's session only after a successful exchange.
 */
#include "online/signin/middleware_china_android.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "base/log.h"
#include "core/services/app_helpers.h"
#include "engine/net/http_client.h"
#include "engine/platform/publisher_sdk.h"
#include "online/host/operation_host.h"
#include "online/request/network_utils.h"
#include "online/request/online_ui.h"
#include "online/wire/headers.h"
#include "online/wire/record_json.h"

namespace zv {
namespace {

constexpr std::string_view kLoginFailedTitle = "登录失败";
constexpr std::string_view kVerifyFailedTitle = "登录验证失败";
constexpr std::string_view kVerifyNetworkTitle = "登录验证时遇到网络错误";
constexpr std::string_view kSwitchToast = "检测到账号更改，游戏即将退出，请稍后重新启动游戏";
constexpr std::string_view kAccountLoginPath = "/account/login";

// What the SDK reported to the waiting routine.
struct LoginReport {
    bool finished = false;
    // Holds a value after a failed login. An empty message still counts as a failure, because
    // LoginRoutine tests for a value, not for text.
    std::optional<std::string> failure;
};

// Hands the dialog to the host as a routine of its own and returns, so the caller does not wait
// for the player to close it.
void QueueNotice(OperationHost& host, OnlineUi& ui, std::string_view title, std::string body) {
    host.Run(ui.Notice(std::string(title), std::move(body)));
}

// Cancels a transfer still out when its routine is stopped.
class CancelGuard {
public:
    CancelGuard(net::HttpClient& http, net::RequestId id, std::shared_ptr<std::optional<net::HttpResult>> result)
        : http_(&http), id_(id), result_(std::move(result)) {}
    // A second copy would cancel the same request again from its own destructor.
    CancelGuard(const CancelGuard&) = delete;
    CancelGuard& operator=(const CancelGuard&) = delete;
    ~CancelGuard() {
        // An empty result means that the reply has not arrived yet; once the completion handler
        // has filled it, there is nothing left to cancel.
        if (!*result_) http_->Cancel(id_);
    }

private:
    net::HttpClient* http_;
    net::RequestId id_;
    std::shared_ptr<std::optional<net::HttpResult>> result_;
};

}  // namespace

// Carries the SDK's events back to the sign-in. The report is shared with the LoginRoutine that
// made it, so it stays valid even if that routine ends first. The owner is a plain pointer, so the
// middleware must outlive any call the SDK can still make.
class MiddlewareChinaAndroid::Listener final : public QolmUserListener {
public:
    Listener(MiddlewareChinaAndroid& owner, std::shared_ptr<LoginReport> report)
        : owner_(&owner), report_(std::move(report)) {}

    void LoginSucceeded(const QolmUser& user) override {
        // The user record holds the access token: only its id goes to the log.
        log::Info("QOLM LOGIN Succeed, userId = {}", user.userId);
        owner_->net_->session.UID = user.userId;
        owner_->net_->session.Session = user.accessToken;
        report_->failure.reset();
        // Set last: LoginRoutine goes on to read the failure and the session as soon as it sees
        // this flag.
        report_->finished = true;
    }
    void LoginFailed(int code, const std::string& message) override {
        log::Info("QOLM LOGIN Failed: {} {}", code, message);
        if (code == kCodeQuit) owner_->net_->Ui().Quit();
        if (code == kCodeRelogin) owner_->sdk_->Login();
        report_->failure = message;
        report_->finished = true;
    }
    void UserSwitched() override { owner_->OnUserSwitched(); }

private:
    MiddlewareChinaAndroid* owner_;
    std::shared_ptr<LoginReport> report_;
};

MiddlewareChinaAndroid::MiddlewareChinaAndroid(NetworkUtils& net, OperationHost& host, PublisherSdk& sdk,
                                               SdkGameInfo& info, std::string gameId)
    : net_(&net), host_(&host), sdk_(&sdk), info_(&info), gameId_(std::move(gameId)) {}

void MiddlewareChinaAndroid::OnUserSwitched() {
    log::Info("QOLM Switch");
    QueueNotice(*host_, net_->Ui(), "", std::string(kSwitchToast));
    // The quit listener closes the application a moment later, whatever screen is showing.
    QuitListener::triggerQuit = true;
}

void MiddlewareChinaAndroid::Init() {
    sdk_->InitAux(gameId_, PublisherSdk::kScreenLandscape, [](bool ok, int code, std::string message) {
        if (ok) log::Info("QOLM AUX INIT Succeed");
        else log::Info("QOLM AUX INIT Failed: {} {}", code, message);
    });
    sdk_->InitLogin(gameId_, PublisherSdk::kScreenLandscape, [](bool ok, int code, std::string message) {
        if (ok) log::Info("QOLM INIT Succeed");
        else log::Info("QOLM INIT Failed: {} {}", code, message);
    });
}

void MiddlewareChinaAndroid::Login(std::function<void(std::optional<SdkGameInfo::UserInfo>)> callback) {
    host_->Run(LoginRoutine(std::move(callback)));
}

Routine MiddlewareChinaAndroid::LoginRoutine(std::function<void(std::optional<SdkGameInfo::UserInfo>)> callback) {
    auto report = std::make_shared<LoginReport>();
    // The listener goes in before Login so that no result can come too early to be heard. Each
    // attempt gets a fresh report, so an earlier outcome cannot end this wait.
    sdk_->SetUserListener(std::make_shared<Listener>(*this, report));
    sdk_->Login();
    while (!report->finished) co_await NextFrame{};
    if (report->failure) {
        QueueNotice(*host_, net_->Ui(), kLoginFailedTitle, *report->failure);
        callback(std::nullopt);
        co_return;
    }
    Routine exchange = TransformAccessSession(std::move(callback));
    co_await exchange;
}

Routine MiddlewareChinaAndroid::TransformAccessSession(
    std::function<void(std::optional<SdkGameInfo::UserInfo>)> callback) {
    wire::AccessStruct body;
    std::int64_t uid = 0;
    const std::string& text = net_->session.UID;
    // The whole text must be one number that fits 64 bits. "12345" parses to its end and passes;
    // "12a" yields 12 but stops at the "a", so the end test refuses it; a number too large sets
    // ec.
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), uid);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
        QueueNotice(*host_, net_->Ui(), kVerifyFailedTitle, "the user id is not a number");
        callback(std::nullopt);
        co_return;
    }
    body.uid = uid;
    body.access_token = net_->session.Session;
    bool exchanged = false;
    bool failed = false;
    // Both handlers capture this frame's locals by reference. That holds because this routine
    // stays suspended at the co_await below until the post has ended.
    Routine post = PostKgServer(
        std::string(kAccountLoginPath), body,
        [&](wire::AccessStruct reply) {
            // An empty status is refused explicitly, whatever IsSuccessStatus makes of it.
            if (!wire::IsSuccessStatus(reply.status) || reply.status.empty()) {
                // Records that the callback has already been given its answer, so the code after
                // the post does not call it a second time.
                failed = true;
                callback(std::nullopt);
                QueueNotice(*host_, net_->Ui(), kVerifyFailedTitle, reply.msg + "\n" + reply.sdkmsg);
                return;
            }
            net_->session.Session = reply.session;
            exchanged = true;
        },
        [&](int, std::string message) {
            failed = true;
            callback(std::nullopt);
            QueueNotice(*host_, net_->Ui(), kVerifyNetworkTitle, std::move(message));
        },
        false);
    co_await post;
    if (exchanged) {
        // The user id travels in the email field; the token is the session just received, no
        // longer the SDK's.
        callback(SdkGameInfo::UserInfo{.token = net_->session.Session, .email = net_->session.UID});
    } else if (!failed) {
        // Keeps the promise of one answer should the post end with neither handler having run.
        callback(std::nullopt);
    }
}

// Sends one request and reports through one of the two handlers. onResponse may be empty, but
// onError is called without a test and must be set. Code -1 marks a failed transfer, a bad HTTP
// status or an unreadable reply; a nonzero code in the reply's envelope is passed on as it is.
Routine MiddlewareChinaAndroid::PostKgServer(std::string path, wire::AccessStruct body,
                                             std::function<void(wire::AccessStruct)> onResponse,
                                             std::function<void(int, std::string)> onError, bool includeSession) {
    net::HttpRequest request;
    request.method = "POST";
    request.url = net_->session.ServerUrl + path;
    request.body = wire::WriteRecord(body).dump();
    request.headers.emplace_back("Content-Type", std::string(wire::kAccountContentType));
    std::string channel, device, language;
    info_->GetServerInfo(channel, device, language);
    request.headers.emplace_back(std::string(wire::header::kDeviceId), device);
    // The sign-in passes false: at that point Session still holds the SDK token, which already
    // travels in the body.
    if (includeSession) request.headers.emplace_back(std::string(wire::header::kSession), net_->session.Session);

    auto result = std::make_shared<std::optional<net::HttpResult>>();
    // The completion handler owns a share of the result, so it can still write there after this
    // routine's frame is gone.
    const auto id = net_->Http().Send(std::move(request), [result](net::HttpResult r) { *result = std::move(r); });
    CancelGuard guard(net_->Http(), id, result);
    while (!*result) co_await NextFrame{};
    const net::HttpResult& r = **result;
    if (r.outcome != net::HttpOutcome::Response || r.status < 200 || r.status > 299) {
        onError(-1, r.outcome == net::HttpOutcome::Response ? NetworkUtils::StatusName(r.status) + " " + r.reason
                                                            : r.error);
        co_return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object.
    // The test below thus catches broken JSON as well as a valid array or bare number.
    const auto j = nlohmann::ordered_json::parse(r.body, nullptr, false);
    if (!j.is_object()) {
        onError(-1, "the account server's reply is not JSON");
        co_return;
    }
    try {
        // The same object is read twice: first as the envelope, whose code decides, and only at
        // code 0 as the access record.
        const auto envelope = wire::ReadRecord<wire::KgResponseBody>(j);
        if (envelope.code != 0) {
            onError(envelope.code, envelope.msg);
            co_return;
        }
        auto reply = wire::ReadRecord<wire::AccessStruct>(j);
        if (onResponse) onResponse(std::move(reply));
    } catch (const wire::RecordError& error) {
        onError(-1, std::string("the account server's reply is unreadable: ") + error.what());
    }
}

}  // namespace zv
