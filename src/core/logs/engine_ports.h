// The logs' upload port served by the game's HTTP client.
#pragma once

#include "core/logs/log_ports.h"

namespace zv::net {
class HttpClient;
}

namespace zv::logs {

class HttpClientPoster final : public HttpPoster {
public:
    explicit HttpClientPoster(net::HttpClient& client) : client_(client) {}
    // The reply arrives in the client's Poll, on the game thread.
    void Post(const std::string& url, const std::string& contentType, std::string body,
              std::function<void(HttpReply)> onReply) override;

    static constexpr double kUploadTimeout = 30.0;  // seconds

private:
    net::HttpClient& client_;
};

}  // namespace zv::logs
