/*
 * Turns an upload into a request for the HTTP client and its result into the plain reply that the
 * logs understand.
 */
#include "core/logs/engine_ports.h"

#include "engine/net/http_client.h"

namespace zv::logs {

void HttpClientPoster::Post(const std::string& url, const std::string& contentType, std::string body,
                            std::function<void(HttpReply)> onReply) {
    net::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", contentType}};
    request.body = std::move(body);
    request.timeoutSeconds = kUploadTimeout;
    client_.Send(std::move(request), [onReply = std::move(onReply)](net::HttpResult result) {
        HttpReply reply;
        if (result.outcome == net::HttpOutcome::Response) {
            reply.status = result.status;
            reply.body = std::move(result.body);
        } else {
            // The status stays empty on this path, which is how callers tell a failed request from
            // an answer with an error status such as 500.
            reply.error = result.outcome == net::HttpOutcome::TimedOut ? "timed out" : std::move(result.error);
        }
        onReply(std::move(reply));
    });
}

}  // namespace zv::logs
