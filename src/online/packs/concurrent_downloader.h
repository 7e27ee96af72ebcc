// Runs prepared downloads from a first-in-first-out queue with a fixed number in flight, gives up on a transfer
// that receives nothing for a while, and measures the bytes of the last second for progress displays. Its work
// steps as routines on a PWorker.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/net/http_client.h"
#include "engine/routine/routine.h"

namespace zv {

class Clock;
class PWorker;

class ConcurrentDownloader {
public:
    static constexpr double kStallSeconds = 5.8;  // no new byte for this long aborts a transfer
    static constexpr double kTickSeconds = 1.0;   // the throughput window

    struct WebRequestTask {
        net::HttpRequest Request;
        std::function<void(const net::HttpResult&)> OnComplete;  // may be empty
    };
    // How many reply bytes a transfer has received so far; by default the size of the file it writes.
    using ProgressProbe = std::function<std::int64_t(net::RequestId, const net::HttpRequest&)>;

    ConcurrentDownloader(PWorker& worker, net::HttpClient& http, const Clock& realClock, int maxConcurrentRequests,
                         ProgressProbe probe = nullptr);

    void EnqueueRequest(net::HttpRequest request, std::function<void(const net::HttpResult&)> onComplete);
    void TryStartNext();
    void ResetActiveRequests() { activeRequests = 0; }

    [[nodiscard]] int ActiveRequests() const { return activeRequests; }
    [[nodiscard]] std::size_t Queued() const { return requestQueue.size(); }
    [[nodiscard]] std::int64_t TotalBytesPerSecond() const { return totalBytesPerSecond; }

private:
    Routine ThroughputRoutine();
    Routine TransferRoutine(WebRequestTask task);

    PWorker* worker_;
    net::HttpClient* http_;
    const Clock* clock_;
    ProgressProbe probe_;
    int maxConcurrentRequests;
    std::deque<WebRequestTask> requestQueue;
    int activeRequests = 0;
    std::int64_t countingBytesPerSecond = 0;
    std::int64_t totalBytesPerSecond = 0;
};

}  // namespace zv
