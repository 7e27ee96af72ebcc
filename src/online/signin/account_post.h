// What the two credential sign-ins share: the plain-JSON POST to their account servers and the reply record
// {status, code, reason, raw} with its "data" object.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/http_client.h"
#include "engine/routine/routine.h"

namespace zv {

class ProcessingAnimationController;

struct AccountReply {
    std::string status;
    std::string code;
    int reason = 0;
    std::string raw;             // the whole reply text
    nlohmann::ordered_json data;  // the reply's "data" object, or null
    // A text member of "data", or "" when it is missing or not text.
    [[nodiscard]] std::string DataText(std::string_view name) const;
};

// Reads a reply record by field name; none when the text is not a JSON object.
[[nodiscard]] std::optional<AccountReply> ReadAccountReply(std::string_view text);

// Sends `request` and ends when its result is in `*out`. Stopping the routine cancels the request.
Routine SendAccountRequest(net::HttpClient& http, net::HttpRequest request,
                           std::shared_ptr<std::optional<net::HttpResult>> out);

// The outcome of one POST to an account server.
struct AccountPost {
    net::HttpResult result;
    bool delivered = false;             // a success status arrived
    std::optional<AccountReply> reply;  // its readable record; none when failed, refused or unreadable
};

// POSTs `body` as UTF-8 JSON to `url` with "Content-Type" first and then `headers` in their order, holding the
// busy overlay while it is under way, and ends with the outcome in `*out`.
Routine PostAccountJson(net::HttpClient& http, ProcessingAnimationController& overlay, std::string url,
                        std::string body, std::vector<std::pair<std::string, std::string>> headers,
                        std::shared_ptr<AccountPost> out);

}  // namespace zv
