#include "online/signin/account_post.h"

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

}  // namespace zv
