/*
 * Adapts the engine's preferences and HTTP client to the interfaces that the translation code
 * uses. A web read starts when its HttpPendingGet is built; the client's callback stores the
 * answer in a shared slot, and Poll, Body and Error read that slot. An empty slot means the
 * request is still running.
 */
#include "i18n/engine_ports.h"

#include <fmt/format.h>

#include "base/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/preferences.h"

namespace zv::i18n {
namespace {

class HttpPendingGet final : public PendingGet {
public:
    HttpPendingGet(net::HttpClient& client, const std::string& url) : client_(client) {
        net::HttpRequest request;
        request.url = url;
        request.timeoutSeconds = HttpWebGetter::kRequestTimeout;
        // The callback holds its own share of the slot, so it never writes through a pointer to
        // this object.
        id_ = client_.Send(
            std::move(request), [result = result_](net::HttpResult r) { *result = std::move(r); }, owner_.Token());
    }
    ~HttpPendingGet() override {
        // A request dropped before its answer, such as after the reader's time-out, is cancelled.
        if (!*result_) client_.Cancel(id_);
    }

    State Poll() override {
        client_.Poll();
        if (!*result_) return State::Running;
        const net::HttpResult& r = **result_;
        // Only 2xx counts as done: 204 succeeds, while a 304 or 404 is a failure even though an
        // answer came.
        return r.outcome == net::HttpOutcome::Response && r.status >= 200 && r.status < 300 ? State::Done
                                                                                            : State::Failed;
    }
    [[nodiscard]] std::string Body() const override { return *result_ ? (*result_)->body : std::string(); }
    [[nodiscard]] std::string Error() const override {
        if (!*result_) return "no answer yet";
        const net::HttpResult& r = **result_;
        if (r.outcome == net::HttpOutcome::Response) return fmt::format("HTTP {} {}", r.status, r.reason);
        return r.error.empty() ? std::string("the request failed") : r.error;
    }

private:
    net::HttpClient& client_;
    net::HttpOwner owner_;
    std::shared_ptr<std::optional<net::HttpResult>> result_ = std::make_shared<std::optional<net::HttpResult>>();
    net::RequestId id_ = 0;
};

}  // namespace

void EnginePreferenceStore::SetString(std::string_view key, std::string_view value) {
    preferences_.SetString(std::string(key), std::string(value));
}

void EnginePreferenceStore::Save() {
    // The failure is not passed on, so a language change goes ahead even when its code could not
    // be written.
    if (const auto failure = preferences_.Save()) log::Error("Saving the preferences failed: {}", *failure);
}

std::unique_ptr<PendingGet> HttpWebGetter::Get(const std::string& url) {
    return std::make_unique<HttpPendingGet>(client_, url);
}

}  // namespace zv::i18n
