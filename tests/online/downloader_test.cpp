// The concurrent downloader against the backend: the limit in flight, the stall rule on the injected clock, and
// the throughput window.
#include "online/client_fixture.h"

#include "online/packs/concurrent_downloader.h"

namespace zv::online_testing {
namespace {

// Sets a held seam free when the test leaves, however it leaves.
struct ReleaseOnExit {
    std::atomic<bool>& flag;
    ~ReleaseOnExit() { flag = true; }
};

TEST_F(OnlineTest, DownloaderKeepsTheLimitInFlightAndStartsOneMorePerCompletion) {
    ConcurrentDownloader downloader(client_->host.Worker(), client_->http, client_->clock, 6);
    // Static, and let go on every way out: the backend may still call the seam after this test's body ends.
    static std::atomic<bool> release;
    release = false;
    const ReleaseOnExit letGo{release};
    backend_->SetFaultSeam([&](const server::HttpRequest&) -> std::optional<server::HttpReply> {
        while (!release) std::this_thread::yield();
        return server::TextReply(200, "0123456789");
    });
    int completed = 0;
    int maxActive = 0;
    for (int i = 0; i < 10; ++i) {
        net::HttpRequest request;
        request.url = backend_->Url() + "/cn-android.json";
        downloader.EnqueueRequest(request, [&](const net::HttpResult& r) {
            EXPECT_EQ(r.outcome, net::HttpOutcome::Response);
            ++completed;
        });
    }
    client_->Frame();
    EXPECT_EQ(downloader.ActiveRequests(), 6);
    EXPECT_EQ(downloader.Queued(), 4u);
    release = true;
    ASSERT_TRUE(client_->FramesUntil([&] {
        maxActive = std::max(maxActive, downloader.ActiveRequests());
        return completed == 10;
    }));
    EXPECT_LE(maxActive, 6);
    EXPECT_EQ(downloader.ActiveRequests(), 0);
    backend_->SetFaultSeam(nullptr);

    // Bytes counted while the window ran; two ticks with nothing arriving bring the figure to 0.
    client_->Frame(1.01);
    client_->Frame(1.01);
    client_->Frame(1.01);
    EXPECT_EQ(downloader.TotalBytesPerSecond(), 0);
}

TEST_F(OnlineTest, DownloaderAbortsATransferThatReceivesNothingButNotASlowOne) {
    ConcurrentDownloader downloader(client_->host.Worker(), client_->http, client_->clock, 6);
    // Static, and let go on every way out: the backend may still call the seam after this test's body ends.
    static std::atomic<bool> release;
    release = false;
    const ReleaseOnExit letGo{release};
    backend_->SetFaultSeam([&](const server::HttpRequest&) -> std::optional<server::HttpReply> {
        while (!release) std::this_thread::yield();
        return std::nullopt;
    });
    std::optional<net::HttpResult> result;
    net::HttpRequest request;
    request.url = backend_->Url() + "/cn-android.json";
    request.timeoutSeconds = 100000;
    downloader.EnqueueRequest(request, [&](const net::HttpResult& r) { result = r; });
    client_->Frame(5.0);
    client_->Frame(0.5);
    EXPECT_FALSE(result);
    client_->Frame(0.5);
    client_->Frame();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, net::HttpOutcome::Failed);
    EXPECT_EQ(downloader.ActiveRequests(), 0);
    release = true;
    backend_->SetFaultSeam(nullptr);
}

TEST_F(OnlineTest, DownloaderProgressRestartsTheStallStopwatch) {
    std::int64_t received = 0;
    ConcurrentDownloader downloader(client_->host.Worker(), client_->http, client_->clock, 1,
                                    [&](net::RequestId, const net::HttpRequest&) { return received; });
    // Static, and let go on every way out: the backend may still call the seam after this test's body ends.
    static std::atomic<bool> release;
    release = false;
    const ReleaseOnExit letGo{release};
    backend_->SetFaultSeam([&](const server::HttpRequest&) -> std::optional<server::HttpReply> {
        while (!release) std::this_thread::yield();
        return std::nullopt;
    });
    std::optional<net::HttpResult> result;
    net::HttpRequest request;
    request.url = backend_->Url() + "/cn-android.json";
    request.timeoutSeconds = 100000;
    downloader.EnqueueRequest(request, [&](const net::HttpResult& r) { result = r; });
    // A byte every 5 s keeps a slow transfer alive.
    for (int i = 0; i < 4; ++i) {
        ++received;
        client_->Frame(5.0);
    }
    EXPECT_FALSE(result);
    client_->Frame(5.0);
    client_->Frame(1.0);
    client_->Frame();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, net::HttpOutcome::Failed);
    release = true;
    backend_->SetFaultSeam(nullptr);
}

}  // namespace
}  // namespace zv::online_testing
