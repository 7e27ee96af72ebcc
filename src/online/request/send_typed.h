// SendKgServerEncrypted<T>: the request routine with its reply read into the record T. Reads records, so it is
// included only from .cpp files.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>

#include "online/request/network_utils.h"
#include "online/wire/record_json.h"

namespace zv {

struct SendOptions {
    bool quiet = false;
    double timeout = NetworkUtils::kDefaultTimeout;
};

// `body`: none sends a GET; a JSON value is written as it stands (keys in their order). onResponse gets no record
// when the success reply had an empty body.
template <class T>
Routine SendKgServerEncrypted(NetworkUtils& net, std::string uriPath, std::optional<nlohmann::ordered_json> body,
                              std::function<void(std::optional<T>)> onResponse,
                              std::function<void(int)> onLogicalError,
                              std::function<void(std::string)> onNetworkError, SendOptions options = {}) {
    auto record = std::make_shared<std::optional<T>>();
    NetworkUtils::Request request;
    request.uriPath = std::move(uriPath);
    if (body) request.body = body->dump();
    request.quiet = options.quiet;
    request.timeout = options.timeout;
    request.read = [record](std::string_view text) -> std::optional<wire::TResBase> {
        *record = wire::ParseReply<T>(text);
        if (!*record) return std::nullopt;
        return static_cast<const wire::TResBase&>(**record);
    };
    request.onResponse = [record, onResponse](bool hasRecord) {
        onResponse(hasRecord ? std::move(*record) : std::optional<T>{});
    };
    request.onLogicalError = std::move(onLogicalError);
    request.onNetworkError = std::move(onNetworkError);
    return net.Send(std::move(request));
}

}  // namespace zv
