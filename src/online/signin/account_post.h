// What the two credential sign-ins share: the plain-JSON POST to their account servers and the reply record
// {status, code, reason, raw} with its "data" object.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/http_client.h"
#include "engine/routine/routine.h"

namespace zv {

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

}  // namespace zv
