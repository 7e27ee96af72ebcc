// The game's HTTP client. Transfers run on a worker thread; the game thread only queues requests and, once a
// frame, calls Poll(), which hands out the results there. Time-outs follow an injected clock, so a test decides
// when one elapses. Plain http is allowed to loopback hosts only; every other host needs https with its
// certificate verified.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zv {
class Clock;
}

namespace zv::net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    Headers headers;
    std::string body;                                 // sent when not empty, or when the method is POST or PUT
    double timeoutSeconds = 10;                       // from Send to the complete reply, on the client's clock
    std::optional<std::filesystem::path> downloadTo;  // write the reply body here instead of memory
    // Give up (TimedOut) when no byte of the reply arrives for this long, on the client's clock; for downloads
    // whose overall time-out is generous.
    std::optional<double> stallSeconds;
};

enum class HttpOutcome {
    Response,   // an HTTP answer arrived whole; see status
    Failed,     // no usable answer: refused, cut off, unreadable, or refused before sending (see error)
    TimedOut,   // the time-out elapsed first
    Cancelled,  // Cancel was called; never delivered to a callback
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Failed;
    int status = 0;
    std::string reason;  // the status line's reason phrase
    Headers headers;     // in the order received; a repeated header appears once per value
    std::string body;
    std::string error;  // the transport's message when outcome is not Response
    std::int64_t bytesReceived = 0;

    [[nodiscard]] std::optional<std::string> Header(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> HeaderValues(std::string_view name) const;
};

using RequestId = std::uint64_t;

// Ties callbacks to an owner: once the owner is destroyed, its replies are dropped unseen.
class HttpOwner {
public:
    HttpOwner() : alive_(std::make_shared<int>(0)) {}
    [[nodiscard]] std::weak_ptr<void> Token() const { return alive_; }

private:
    std::shared_ptr<int> alive_;
};

struct HttpClientOptions {
    std::optional<std::filesystem::path> caFile;  // trust this bundle in place of the system's (for own servers)
};

class HttpClient {
public:
    explicit HttpClient(const Clock& clock, HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    using Callback = std::function<void(HttpResult)>;

    // Queues a request; `done` runs later inside Poll(), exactly once, unless the request is cancelled or its
    // owner (when given) is gone by then.
    RequestId Send(HttpRequest request, Callback done, std::optional<std::weak_ptr<void>> owner = std::nullopt);
    void Cancel(RequestId id);
    // Delivers finished results and elapsed time-outs. Never waits.
    void Poll();
    [[nodiscard]] std::size_t InFlight() const;
    // Reply bytes received so far by a request still in flight (0 once it is done or unknown).
    [[nodiscard]] std::int64_t BytesReceived(RequestId id) const;

    // Whether the client would send to this address at all (https, or http to a loopback host).
    [[nodiscard]] static std::optional<std::string> AddressProblem(const std::string& url);

    class Worker;

private:
    struct Pending {
        Callback done;
        std::optional<std::weak_ptr<void>> owner;
        double deadline;
        std::optional<double> stallSeconds;
        std::shared_ptr<std::atomic<std::int64_t>> received;  // written by the worker
        std::int64_t lastSeen = 0;
        double lastProgress = 0;
    };
    void Deliver(Pending pending, HttpResult result);

    const Clock& clock_;
    std::unique_ptr<Worker> worker_;
    std::vector<std::pair<RequestId, Pending>> pending_;
    RequestId nextId_ = 1;
    std::vector<std::pair<RequestId, HttpResult>> refusedEarly_;
};

}  // namespace zv::net
