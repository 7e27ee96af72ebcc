/*
 * Tests the HTTP client against a live backend and a small hand-written server: time-outs,
 * cancelling, refused headers and addresses, broken replies and resending. Several tests steer the
 * backend through its fault seam, a function that sees a request first and either answers it or
 * returns nullopt to let the backend go on as usual. The client takes its time from a clock passed
 * in and notices time-outs when it is polled. The servers run on real threads, so a test waits for
 * a request to arrive before it moves the clock.
 */
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <mutex>

#include "server/backend_fixture.h"

namespace zv::server::testing {
namespace {

// Holds every request in the backend's seam until released.
class Gate {
public:
    // Reports the arrival, then blocks the calling thread until Open. Both waits share one
    // condition variable, hence notify_all. The nullopt then lets the backend answer normally,
    // only late.
    std::optional<HttpReply> Hold() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        return std::nullopt;
    }
    // The wait is bounded, so a request that never arrives fails the test instead of hanging it.
    // ASSERT_TRUE works here because the function returns void.
    void WaitForArrival(int count) {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(changed_.wait_for(lock, kTransferBound, [&] { return arrived_ >= count; }));
    }
    // The gate stays open for good, and later calls to Hold pass straight through. A thread inside
    // Hold gets out only by this, so a test that uses a gate has to open it before it ends.
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool open_ = false;
};

class HttpClientTest : public BackendTest {
protected:
    net::HttpRequest Get(const std::string& path, double timeout = 10) {
        return net::HttpRequest{.method = "GET", .url = backend_->Url() + path, .timeoutSeconds = timeout};
    }
    // Counts in seconds and moves only by Advance. Handed to Peer, it becomes the time that the
    // client measures its limits by.
    ManualClock clock_;
};

TEST_F(HttpClientTest, TimeOutFollowsTheInjectedClockAndTheLateReplyIsDropped) {
    Gate gate;
    backend_->SetFaultSeam([&](const HttpRequest&) { return gate.Hold(); });
    Peer peer(*backend_, clock_);
    std::vector<net::HttpResult> results;
    peer.Client().Send(Get("/cn-android.json", 5), [&](net::HttpResult r) { results.push_back(std::move(r)); });
    // Without this wait the clock could move while the request is still on its way, and the test
    // would not be about a reply that is late.
    gate.WaitForArrival(1);
    // At 4.9 of the 5 seconds nothing may happen yet. The next 0.1 reaches the limit exactly, and
    // that already counts as timed out.
    clock_.Advance(4.9);
    peer.Client().Poll();
    EXPECT_TRUE(results.empty());
    clock_.Advance(0.1);
    peer.Client().Poll();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, net::HttpOutcome::TimedOut);
    EXPECT_EQ(peer.Client().InFlight(), 0u);
    gate.Open();
    // A later request comes back; the first one's answer never reaches its callback.
    backend_->SetFaultSeam({});
    const auto after = peer.Send(Get("/cn-android.json"));
    EXPECT_EQ(after.status, 200);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(HttpClientTest, AStalledReplyGivesUpLongBeforeItsTimeOut) {
    Gate gate;
    backend_->SetFaultSeam([&](const HttpRequest&) { return gate.Hold(); });
    Peer peer(*backend_, clock_);
    std::optional<net::HttpResult> result;
    net::HttpRequest request = Get("/cn-android.json", 1000);
    // Two limits run side by side: 1000 seconds for the whole request and 5.8 for a reply that
    // makes no progress. No byte comes through the closed gate, so the shorter one decides:
    // nothing at 5.7, timed out at 5.8.
    request.stallSeconds = 5.8;
    const auto id = peer.Client().Send(request, [&](net::HttpResult r) { result = std::move(r); });
    gate.WaitForArrival(1);
    clock_.Advance(5.7);
    peer.Client().Poll();
    EXPECT_FALSE(result);
    EXPECT_EQ(peer.Client().BytesReceived(id), 0);
    clock_.Advance(0.1);
    peer.Client().Poll();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, net::HttpOutcome::TimedOut);
    gate.Open();
}

TEST_F(HttpClientTest, RepliesForAGoneOwnerOrACancelledRequestAreNeverDelivered) {
    Peer peer(*backend_, clock_);
    int calls = 0;
    auto owner = std::make_unique<net::HttpOwner>();
    peer.Client().Send(Get("/cn-android.json"), [&](net::HttpResult) { ++calls; }, owner->Token());
    const auto cancelled = peer.Client().Send(Get("/cn-android.json"), [&](net::HttpResult) { ++calls; });
    // The test has not polled since sending, so both requests are dropped while under way: this
    // one by its id, the other when its owner, whose token it carries, is destroyed.
    peer.Client().Cancel(cancelled);
    owner.reset();
    // Waits until the client has let go of both, then makes one more full exchange on it, which
    // gives a stray reply its chance to reach a callback.
    peer.Wait([&] { return peer.Client().InFlight() == 0; });
    EXPECT_EQ(peer.Send(Get("/cn-android.json")).status, 200);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, HeadersCannotSmuggleLines) {
    // Counts what gets as far as the backend. It has to stay 0, which shows that the client
    // refuses the headers before sending anything.
    int arrived = 0;
    backend_->SetFaultSeam([&](const HttpRequest&) -> std::optional<HttpReply> {
        ++arrived;
        return std::nullopt;
    });
    Peer peer(*backend_, clock_);
    // The first value would break into a second header line at its CR LF, the next name holds a
    // colon and a space, and the last name is empty.
    for (const net::Headers& headers : {net::Headers{{"X-Session", "a\r\nX-UID: 1"}}, net::Headers{{"X-A: b", "c"}},
                                        net::Headers{{"", "c"}}}) {
        net::HttpRequest request = Get("/cn-android.json");
        request.headers = headers;
        const auto result = peer.Send(request);
        EXPECT_EQ(result.outcome, net::HttpOutcome::Failed);
    }
    EXPECT_EQ(arrived, 0);
}

TEST_F(HttpClientTest, PlainHttpOnlyToLoopback) {
    Peer peer(*backend_, clock_);
    // The third one starts with 127 but is a host name, so looking at the leading digits is not
    // enough. The ftp one is refused for its scheme although it points at loopback.
    for (const char* url : {"http://example.com/x", "http://10.0.0.1/x", "http://127.example.com/", "ftp://127.0.0.1/",
                            "not an address"}) {
        const auto result = peer.Send({.url = url});
        EXPECT_EQ(result.outcome, net::HttpOutcome::Failed) << url;
        EXPECT_FALSE(result.error.empty()) << url;
    }
    // AddressProblem only judges the text, so nothing has to listen at these addresses. An empty
    // result means no objection; https may go beyond loopback.
    for (const char* url : {"http://127.0.0.1:1/", "http://localhost/", "http://[::1]/", "https://example.com/"})
        EXPECT_FALSE(net::HttpClient::AddressProblem(url)) << url;
}

TEST_F(HttpClientTest, CutOffAndRefusedAnswersAreToldApart) {
    backend_->SetFaultSeam([](const HttpRequest& request) -> std::optional<HttpReply> {
        if (request.target == "/cut") {
            HttpReply reply;
            // The body is 1000 bytes and the reply is cut off at 10. The client has to call that
            // Failed and not pass on a short body as a Response.
            reply.body = std::string(1000, 'x');
            reply.cutOffAfter = 10;
            return reply;
        }
        if (request.target == "/drop") return HttpReply{.closeWithoutReply = true};
        if (request.target == "/busy") return TextReply(503, "busy");
        return std::nullopt;
    });
    Peer peer(*backend_, clock_);
    EXPECT_EQ(peer.Send(Get("/cut")).outcome, net::HttpOutcome::Failed);
    EXPECT_EQ(peer.Send(Get("/drop")).outcome, net::HttpOutcome::Failed);
    // An error status is still a whole reply, so the outcome is Response and the caller has to
    // look at the status.
    const auto busy = peer.Send(Get("/busy"));
    EXPECT_EQ(busy.outcome, net::HttpOutcome::Response);
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.reason, "Service Unavailable");
}

TEST_F(HttpClientTest, SendsEveryHeaderInOrderEvenWhenEmpty) {
    // Filled in the seam and read only after Send has returned the seam's own answer, so the
    // headers are there by then.
    wire::HeaderList seen;
    backend_->SetFaultSeam([&](const HttpRequest& request) -> std::optional<HttpReply> {
        seen = request.headers;
        return TextReply(200, "seen");
    });
    Peer peer(*backend_, clock_);
    net::HttpRequest request = Get("/anything");
    // The uid is empty on purpose: X-UID has to arrive with an empty value, not be left out.
    for (auto& header : wire::RequestHeaders(wire::ClientHeaders{.session = "s", .uid = ""})) request.headers.push_back(header);
    ASSERT_EQ(peer.Send(request).body, "seen");
    // Keeps only the X- names, because a request also carries headers that belong to HTTP itself,
    // such as Host.
    std::vector<std::string> names;
    for (const auto& [name, value] : seen)
        if (name.starts_with("X-")) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"X-Language", "X-game-version", "X-game-build", "X-api-version",
                                               "X-platform", "X-Device-Id", "X-Session", "X-UID"}));
    EXPECT_EQ(wire::FindHeader(seen, "X-UID"), "");
    EXPECT_EQ(wire::FindHeader(seen, "X-Session"), "s");
}

}  // namespace
}  // namespace zv::server::testing

namespace zv::server::testing {
namespace {

// A server that answers GETs and keeps their connection open, and closes on a POST without a word, as a backend
// that acted on a request and then lost its connection would.
class ClosesOnPost {
public:
    // Port 0 asks the system for a free port, which Port() reads back. The thread starts in the
    // body, when all members exist, because Serve uses them at once.
    ClosesOnPost() : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters. stop_ is set first, then a throwaway connection wakes accept, since Serve
    // looks at stop_ only between calls. Once thread_ is joined nothing adds to the lists any
    // more, so they can be walked without a lock. Shutting the sockets ends the blocking reads in
    // Answer, and only then can the connection threads be joined.
    ~ClosesOnPost() {
        stop_ = true;
        boost::system::error_code ignored;
        boost::asio::io_context wake;
        boost::asio::ip::tcp::socket socket(wake);
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), Port()}, ignored);
        thread_.join();
        for (auto& open : sockets_) open->shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        for (auto& connection : connections_) connection.join();
    }
    [[nodiscard]] std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    std::atomic<int> posts{0};

private:
    void Serve() {
        while (!stop_) {
            auto socket = std::make_shared<boost::asio::ip::tcp::socket>(io_);
            boost::system::error_code error;
            acceptor_.accept(*socket, error);
            if (error || stop_) return;
            // The socket is shared: the connection's thread uses it, and the destructor needs it
            // later to shut it.
            sockets_.push_back(socket);
            // One thread for each connection, so that a GET connection left open does not keep the
            // next one from being accepted.
            connections_.emplace_back([this, socket] { Answer(*socket); });
        }
    }
    void Answer(boost::asio::ip::tcp::socket& socket) {
        namespace http = boost::beast::http;
        // Lives across the loop because a read may take in bytes of the next request, which must
        // be kept for the next round.
        boost::beast::flat_buffer buffer;
        boost::system::error_code error;
        while (true) {
            http::request<http::string_body> request;
            http::read(socket, buffer, request, error);
            if (error) return;
            if (request.method() == http::verb::post) {
                // Counted before the shutdown, so the count is up to date by the time the client
                // can see the connection close.
                ++posts;
                // Shut, not closed: the socket object stays whole for the destructor's own shutdown on another thread.
                socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, error);
                return;
            }
            http::response<http::string_body> reply{http::status::ok, request.version()};
            reply.body() = "ok";
            reply.keep_alive(true);
            // Sets the Content-Length from the body. The connection stays open, so the client
            // needs it to know where the reply ends.
            reply.prepare_payload();
            http::write(socket, reply, error);
            if (error) return;
        }
    }
    // The context first: the sockets made on it must go before it does.
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::vector<std::shared_ptr<boost::asio::ip::tcp::socket>> sockets_;
    std::vector<std::thread> connections_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(HttpClientResend, APostWhoseConnectionClosesIsReportedAndNeverSentTwice) {
    ClosesOnPost server;
    SteadyClock clock;
    // One client serves both calls, so the connection of the first is at hand for the second.
    net::HttpClient client(clock);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    const auto send = [&](net::HttpRequest request) {
        std::optional<net::HttpResult> result;
        client.Send(std::move(request), [&](net::HttpResult r) { result = std::move(r); });
        const auto until = std::chrono::steady_clock::now() + kTransferBound;
        while (!result && std::chrono::steady_clock::now() < until) {
            client.Poll();
            std::this_thread::yield();
        }
        return result.value_or(net::HttpResult{});
    };
    // The GET leaves an open connection behind that the POST could have been sent on.
    EXPECT_EQ(send({.method = "GET", .url = base + "/"}).status, 200);
    const net::HttpResult post = send({.method = "POST", .url = base + "/change", .body = "once"});
    EXPECT_EQ(post.outcome, net::HttpOutcome::Failed);
    // A client that quietly tried again on a new connection would make this 2. The server may have
    // acted on the POST before it closed, so the failure is reported and the decision left to the
    // caller.
    EXPECT_EQ(server.posts.load(), 1);
}

}  // namespace
}  // namespace zv::server::testing
