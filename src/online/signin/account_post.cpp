#include "online/signin/account_post.h"

#include "online/host/busy_overlay.h"

namespace zv {

std::string AccountReply::DataText(std::string_view name) const {
    if (!data.is_object()) return "";
    const auto it = data.find(name);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<AccountReply> ReadAccountReply(std::string_view text) {
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    AccountReply reply;
    reply.raw = std::string(text);
    const auto str = [&](const char* name) {
        const auto it = json.find(name);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    reply.status = str("status");
    reply.code = str("code");
    if (const auto it = json.find("reason"); it != json.end() && it->is_number_integer()) reply.reason = it->get<int>();
    if (const auto it = json.find("data"); it != json.end() && it->is_object()) reply.data = *it;
    return reply;
}

namespace {
// Cancels a request still in flight when the routine that waits for it ends early.
struct CancelOnExit {
    net::HttpClient& http;
    net::RequestId id;
    std::shared_ptr<std::optional<net::HttpResult>> out;
    ~CancelOnExit() {
        if (!out->has_value()) http.Cancel(id);
    }
};
}  // namespace

Routine SendAccountRequest(net::HttpClient& http, net::HttpRequest request,
                           std::shared_ptr<std::optional<net::HttpResult>> out) {
    const net::RequestId id = http.Send(std::move(request), [out](net::HttpResult r) { *out = std::move(r); });
    const CancelOnExit guard{http, id, out};
    while (!out->has_value()) co_await NextFrame{};
}

Routine PostAccountJson(net::HttpClient& http, ProcessingAnimationController& overlay, std::string url,
                        std::string body, std::vector<std::pair<std::string, std::string>> headers,
                        std::shared_ptr<AccountPost> out) {
    net::HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers.emplace_back("Content-Type", "application/json;charset=utf-8");
    for (auto& header : headers) request.headers.push_back(std::move(header));
    overlay.Activate();
    auto result = std::make_shared<std::optional<net::HttpResult>>();
    Routine send = SendAccountRequest(http, std::move(request), result);
    co_await send;
    overlay.Inactivate();
    out->result = std::move(**result);
    const net::HttpResult& r = out->result;
    out->delivered = r.outcome == net::HttpOutcome::Response && r.status >= 200 && r.status <= 299;
    if (out->delivered) out->reply = ReadAccountReply(r.body);
}

}  // namespace zv
