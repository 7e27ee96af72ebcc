/*
 * Queues downloads and runs each as a routine on the worker that polls its progress once a frame.
 * Enqueuing and finishing a transfer both try to start the next one. The transfers add their new
 * bytes to a shared counter, which a second routine publishes and clears once a second.
 */
#include "online/packs/concurrent_downloader.h"

#include <filesystem>

#include "base/clock.h"
#include "online/host/operation_host.h"

namespace zv {
namespace {

std::int64_t FileBytes(net::RequestId, const net::HttpRequest& request) {
    if (!request.downloadTo) return 0;
    // The error_code form reports a file that does not exist yet as 0 bytes instead of throwing.
    std::error_code error;
    const auto size = std::filesystem::file_size(*request.downloadTo, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

struct Finished {
    std::optional<net::HttpResult> result;
};

}  // namespace

ConcurrentDownloader::ConcurrentDownloader(PWorker& worker, net::HttpClient& http, const Clock& realClock,
                                           int limit, ProgressProbe probe)
    : worker_(&worker), http_(&http), clock_(&realClock), probe_(probe ? std::move(probe) : FileBytes),
      maxConcurrentRequests(limit) {
    worker_->StartRoutine(ThroughputRoutine());
}

void ConcurrentDownloader::EnqueueRequest(net::HttpRequest request,
                                          std::function<void(const net::HttpResult&)> onComplete) {
    requestQueue.push_back({std::move(request), std::move(onComplete)});
    TryStartNext();
}

void ConcurrentDownloader::TryStartNext() {
    if (activeRequests >= maxConcurrentRequests || requestQueue.empty()) return;
    WebRequestTask task = std::move(requestQueue.front());
    requestQueue.pop_front();
    worker_->StartRoutine(TransferRoutine(std::move(task)));
}

Routine ConcurrentDownloader::ThroughputRoutine() {
    while (true) {
        co_await RealSeconds{kTickSeconds};
        totalBytesPerSecond = countingBytesPerSecond;
        countingBytesPerSecond = 0;
    }
}

Routine ConcurrentDownloader::TransferRoutine(WebRequestTask task) {
    ++activeRequests;
    // Shared with the reply callback, so a reply that comes after the routine was stopped still
    // has a place to go.
    auto finished = std::make_shared<Finished>();
    // Carries just the target path, so a custom probe finds no address or headers in it.
    const net::HttpRequest probeCopy = [&] {
        net::HttpRequest copy;
        copy.downloadTo = task.Request.downloadTo;
        return copy;
    }();
    const net::RequestId id =
        http_->Send(task.Request, [finished](net::HttpResult result) { finished->result = std::move(result); });
    double lastChange = clock_->Seconds();
    std::int64_t lastProgress = 0;
    bool aborted = false;
    while (true) {
        if (finished->result) {
            // Measured before OnComplete, which may move the file. With 900 bytes counted so far
            // and 1000 received, the last 100 are added here.
            const std::int64_t received = std::max(finished->result->bytesReceived, probe_(id, probeCopy));
            countingBytesPerSecond += std::max<std::int64_t>(0, received - lastProgress);
            if (task.OnComplete) task.OnComplete(*finished->result);
            // The slot must be free before the next start, or the limit test would refuse it.
            --activeRequests;
            TryStartNext();
            co_return;
        }
        const std::int64_t received = probe_(id, probeCopy);
        if (received > lastProgress) {
            countingBytesPerSecond += received - lastProgress;
            lastProgress = received;
            // The stall time runs from the last growth, so a slow but steady transfer goes on; a
            // server that sends nothing at first is also given up after 5.8 s.
            lastChange = clock_->Seconds();
        } else if (!aborted && clock_->Seconds() - lastChange > kStallSeconds) {
            // The client forgets a cancelled request, so the failure is reported from here.
            aborted = true;
            http_->Cancel(id);
            net::HttpResult stalled;
            stalled.outcome = net::HttpOutcome::Failed;
            stalled.error = "the transfer stalled: nothing received for 5.8 s";
            finished->result = std::move(stalled);
            // Goes back to the top without waiting a frame, so a stall ends on the same path as a
            // reply.
            continue;
        }
        co_await NextFrame{};
    }
}

}  // namespace zv
