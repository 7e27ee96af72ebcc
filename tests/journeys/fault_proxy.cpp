/*
 * Relays HTTP requests to a backend on the loopback interface and spoils chosen ones on the way.
 * One thread accepts connections and gives each its own thread, which reads a request, numbers it,
 * picks its fault and then refuses it, drops it or passes it on. The numbering runs across all
 * connections, so a fault set by position strikes whichever request arrives in that place. All
 * socket calls block, so teardown has to wake the threads before it joins them.
 */
#include "journeys/fault_proxy.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <string>
#include <thread>
#include <utility>

namespace zv::journeys {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct FaultProxy::Impl {
    Impl(FaultProxy& owner, std::uint16_t upstream, Fault fault, std::function<void()> onKill)
        : owner(&owner),
          upstreamPort(upstream),
          fault(fault),
          onKill(std::move(onKill)),
          acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        // Binding to port 0 lets the system pick a free port; reading it back here makes Url valid
        // before Start.
        port = acceptor.local_endpoint().port();
    }
    void Start() {
        if (!acceptThread.joinable()) acceptThread = std::thread([this] { AcceptLoop(); });
    }
    // The order matters: `stopping` is set before the wake-up so the accept loop sees it, and that
    // loop is joined first because it alone appends to `connections`, which is then walked without
    // the lock. The mutex is not held while joining, since Serve takes it too.
    ~Impl() {
        stopping = true;
        beast::error_code ignored;
        // Wake a blocked accept with a connection of our own; the acceptor closes once its thread is done with it.
        if (acceptThread.joinable()) {
            asio::io_context wake;
            tcp::socket socket(wake);
            socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ignored);
        }
        if (acceptThread.joinable()) acceptThread.join();
        acceptor.close(ignored);
        std::vector<std::shared_ptr<tcp::socket>> open;
        {
            std::lock_guard lock(mutex);
            open = sockets;
        }
        for (auto& socket : open) socket->shutdown(tcp::socket::shutdown_both, ignored);
        for (auto& t : connections) {
            if (t.joinable()) t.join();
        }
    }

    void AcceptLoop() {
        while (!stopping) {
            auto socket = std::make_shared<tcp::socket>(io);
            beast::error_code error;
            acceptor.accept(*socket, error);
            // Checked again after accept, because the connection that wakes the loop during
            // teardown must not be served.
            if (error || stopping) break;
            std::lock_guard lock(mutex);
            sockets.push_back(socket);
            connections.emplace_back([this, socket] { Serve(*socket); });
        }
    }

    void Serve(tcp::socket& client) {
        // Lives across requests, since a read may already have taken in bytes of the next one.
        beast::flat_buffer fromClient;
        beast::flat_buffer fromUpstream;
        while (!stopping) {
            http::request<http::string_body> request;
            beast::error_code error;
            http::read(client, fromClient, request, error);
            if (error) break;
            const int n = ++count;
            {
                std::lock_guard lock(mutex);
                seen.push_back(std::to_string(n) + " " + std::string(request.method_string()) + " " +
                               std::string(request.target()));
            }
            // Numbers start at 1, so the default `request` of 0 matches nothing.
            FaultKind kind = n == fault.request ? fault.kind : FaultKind::None;
            {
                std::lock_guard lock(mutex);
                // An armed fault overrides the positional one. Taking and clearing it under one
                // lock means two matching requests on different connections cannot both be struck.
                if (armed.kind != FaultKind::None && std::string(request.target()).find(armed.target) != std::string::npos)
                    kind = std::exchange(armed.kind, FaultKind::None);
            }
            // Set before the fault acts, so a test that has seen the failure also sees Struck as
            // true.
            if (kind != FaultKind::None) owner->struck_ = true;
            if (kind == FaultKind::CutBefore) break;
            if (kind == FaultKind::Refused) {
                http::response<http::string_body> refusal{http::status::service_unavailable, request.version()};
                refusal.body() = "injected refusal";
                refusal.prepare_payload();
                refusal.keep_alive(false);
                http::write(client, refusal, error);
                break;
            }
            // A connection of its own for each request: one the backend closed while idle never eats a request.
            asio::io_context upstreamIo;
            tcp::socket upstreamSocket(upstreamIo);
            upstreamSocket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), upstreamPort), error);
            if (error) break;
            // Kept because the next line overwrites it: the backend is told to close, while the
            // client's reply carries its own choice, which also decides whether this loop goes on.
            const bool keep = request.keep_alive();
            request.keep_alive(false);
            http::write(upstreamSocket, request, error);
            if (error) break;
            http::response_parser<http::string_body> parser;
            // Raises Beast's default body limit to 1 GiB (1 << 30 bytes); a larger reply fails the
            // read and drops the connection.
            parser.body_limit(1ull << 30);
            fromUpstream.clear();
            http::read(upstreamSocket, fromUpstream, parser, error);
            if (error) break;
            if (kind == FaultKind::CutAfter) break;
            if (kind == FaultKind::KillAfter) {
                if (onKill) onKill();
                break;
            }
            http::response<http::string_body> reply = parser.release();
            reply.keep_alive(keep);
            http::write(client, reply, error);
            if (error || !keep) break;
        }
        // Shut, not closed: the destructor may shut every socket from its own thread, and the socket closes with it.
        beast::error_code ignored;
        client.shutdown(tcp::socket::shutdown_both, ignored);
    }

    FaultProxy* owner;
    std::uint16_t upstreamPort;
    Fault fault;
    struct {
        std::string target;
        FaultKind kind = FaultKind::None;
    } armed;  // under `mutex`
    std::function<void()> onKill;
    // Declared before the acceptor and the sockets built on it, so it is destroyed after them.
    asio::io_context io;
    tcp::acceptor acceptor;
    std::uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> count{0};
    std::thread acceptThread;
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<tcp::socket>> sockets;
    std::vector<std::thread> connections;
    std::vector<std::string> seen;
};

FaultProxy::FaultProxy(std::uint16_t upstreamPort, Fault fault, std::function<void()> onKill)
    : impl_(std::make_unique<Impl>(*this, upstreamPort, fault, std::move(onKill))) {}

void FaultProxy::Start() {
    impl_->Start();
}

// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
FaultProxy::~FaultProxy() = default;

// Arming again before a strike replaces the earlier target and kind.
void FaultProxy::Arm(std::string target, FaultKind kind) {
    std::lock_guard lock(impl_->mutex);
    impl_->armed.target = std::move(target);
    impl_->armed.kind = kind;
}

std::string FaultProxy::Url() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

std::vector<std::string> FaultProxy::Seen() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->seen;
}

}  // namespace zv::journeys
