// The only file of the game that speaks WebSocket: Boost.Beast is slow to compile, so it stays here.
#include "engine/net/websocket_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <charconv>
#include <deque>
#include <mutex>
#include <thread>

namespace zv::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct ParsedUrl {
    bool secure = false;
    std::string host;
    std::string port;
    std::string target = "/";
};

std::optional<ParsedUrl> ParseUrl(const std::string& url, std::string& problem) {
    ParsedUrl parsed;
    std::string_view rest = url;
    if (rest.starts_with("wss://")) {
        parsed.secure = true;
        rest.remove_prefix(6);
    } else if (rest.starts_with("ws://")) {
        rest.remove_prefix(5);
    } else {
        problem = "not a ws:// or wss:// address";
        return std::nullopt;
    }
    // Without a slash, substr(0, npos) takes the whole rest as the authority, and the target keeps
    // its default "/".
    const size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos) parsed.target = std::string(rest.substr(slash));
    if (authority.empty()) {
        problem = "no host";
        return std::nullopt;
    }
    size_t colon = authority.rfind(':');
    // An IPv6 host contains colons itself, so the port's colon is searched for only from the
    // closing bracket on. The rfind above would find one inside the address when no port is given.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            problem = "bad host";
            return std::nullopt;
        }
        parsed.host = std::string(authority.substr(1, close - 1));
        colon = authority.find(':', close);
    } else {
        parsed.host = std::string(authority.substr(0, colon));
    }
    if (colon != std::string_view::npos) {
        parsed.port = std::string(authority.substr(colon + 1));
        int value = 0;
        // from_chars stops at the first character that is not a digit, so the end is checked as
        // well: 80x would otherwise pass as 80. An empty port, 0 and 65536 are refused too.
        auto [end, ec] = std::from_chars(parsed.port.data(), parsed.port.data() + parsed.port.size(), value);
        if (ec != std::errc() || end != parsed.port.data() + parsed.port.size() || value <= 0 || value > 65535) {
            problem = "bad port";
            return std::nullopt;
        }
    } else {
        parsed.port = parsed.secure ? "443" : "80";
    }
    // The target goes into the request line of the HTTP upgrade, where a space or line break would
    // end it early.
    for (char c : parsed.target) {
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) {
            problem = "a control character or space in the path";
            return std::nullopt;
        }
    }
    return parsed;
}

bool IsLoopback(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    return host.starts_with("127.");
}

}  // namespace

// The connection's state and its chain of asynchronous steps: Start, Handshake, then Read and
// Write side by side. One thread runs `io`, so handlers never overlap, and once it has started the
// connection state above `lock` belongs to it without locking. Other threads reach that state by
// posting to `io`. Each handler holds a shared pointer to the Impl, so it outlives the operations
// still pending.
class WebSocketClient::Impl : public std::enable_shared_from_this<WebSocketClient::Impl> {
public:
    asio::io_context io;
    asio::ssl::context tls{asio::ssl::context::tls_client};
    // Connect fills exactly one of the two streams. WithStream and Reason dereference `secure`
    // when `plain` is empty, so neither may run before that.
    std::optional<websocket::stream<beast::tcp_stream>> plain;
    std::optional<websocket::stream<beast::ssl_stream<beast::tcp_stream>>> secure;
    tcp::resolver resolver{io};
    beast::flat_buffer buffer;
    // The flag is true for a binary frame and false for text.
    std::deque<std::pair<std::string, bool>> outbox;
    bool writing = false;
    // The io thread's own view of the connection; `openShared` is the copy that other threads read
    // under `lock`.
    bool open = false;
    bool closing = false;
    WsOptions options;
    ParsedUrl url;

    mutable std::mutex lock;
    std::vector<WsEvent> events;
    bool openShared = false;
    bool destroying = false;  // io thread only: stop as soon as the close is done
    std::thread thread;

    // Sets the shared flag under the same lock as the event, so IsOpen can already be true while
    // WsOpened still waits for Poll.
    void Push(WsEvent event) {
        std::lock_guard guard(lock);
        if (std::holds_alternative<WsOpened>(event)) openShared = true;
        if (std::holds_alternative<WsClosed>(event) || std::holds_alternative<WsError>(event)) openShared = false;
        events.push_back(std::move(event));
    }
    // Turns an error into events. A close by the peer gives WsClosed with the peer's code. Any
    // other error gives WsError, followed by WsClosed with code 0 if the connection had been open;
    // a message over maxMessageBytes ends that way. A failure before opening gives WsError alone.
    void Fail(const std::string& what, beast::error_code ec) {
        // After CloseNow the pending read or connect ends with one of these errors. CloseNow
        // reports the WsClosed itself, so passing them on would announce the end twice.
        if (closing && (ec == asio::error::operation_aborted || ec == websocket::error::closed)) return;
        const bool wasOpen = open;
        open = false;
        if (ec == websocket::error::closed) {
            Push(WsClosed{int(Reason().code), std::string(Reason().reason.c_str())});
        } else {
            Push(WsError{what + ": " + ec.message()});
            if (wasOpen) Push(WsClosed{0, ec.message()});
        }
    }
    websocket::close_reason Reason() const { return plain ? plain->reason() : secure->reason(); }
    beast::tcp_stream& Lowest() { return plain ? plain->next_layer() : beast::get_lowest_layer(*secure); }

    template <class F>
    void WithStream(F&& f) {
        if (plain) {
            f(*plain);
        } else {
            f(*secure);
        }
    }

    void Start() {
        auto self = shared_from_this();
        resolver.async_resolve(url.host, url.port, [self](beast::error_code ec, tcp::resolver::results_type results) {
            if (ec) return self->Fail("cannot find " + self->url.host, ec);
            // Set once the name is resolved, this limit covers the TCP connect and the TLS
            // handshake together, until Handshake lifts it.
            self->Lowest().expires_after(
                std::chrono::milliseconds(int64_t(self->options.connectTimeoutSeconds * 1000)));
            self->Lowest().async_connect(results, [self](beast::error_code ec2, tcp::endpoint) {
                if (ec2) return self->Fail("cannot connect", ec2);
                if (self->secure) {
                    // Both names must be set before the handshake. The first tells the server
                    // which host's certificate to present; the second makes verification compare
                    // the certificate with the host, since verify_peer alone checks only the chain
                    // of trust.
                    SSL* ssl = self->secure->next_layer().native_handle();
                    SSL_set_tlsext_host_name(ssl, self->url.host.c_str());
                    SSL_set1_host(ssl, self->url.host.c_str());
                    self->secure->next_layer().async_handshake(asio::ssl::stream_base::client,
                                                               [self](beast::error_code ec3) {
                                                                   if (ec3) return self->Fail("TLS refused", ec3);
                                                                   self->Handshake();
                                                               });
                } else {
                    self->Handshake();
                }
            });
        });
    }

    void Handshake() {
        auto self = shared_from_this();
        // The websocket layer brings its own time-outs, set just below. The connect limit has to
        // go first, or it would still expire and cut an open connection.
        Lowest().expires_never();
        WithStream([&](auto& ws) {
            ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
            ws.read_message_max(options.maxMessageBytes);
            ws.set_option(websocket::stream_base::decorator([headers = options.headers](websocket::request_type& req) {
                // set replaces a field of the same name, so of a header listed twice the last
                // value is sent.
                for (const auto& [name, value] : headers) req.set(name, value);
            }));
            const std::string host = url.host + ":" + url.port;
            ws.async_handshake(host, url.target, [self](beast::error_code ec) {
                if (ec) return self->Fail("the server refused the connection", ec);
                self->open = true;
                self->Push(WsOpened{});
                // Both loops start here: Read renews itself after each message, and Write sends
                // what was queued before the connection opened.
                self->Read();
                self->Write();
            });
        });
    }

    void Read() {
        auto self = shared_from_this();
        WithStream([&](auto& ws) {
            ws.async_read(buffer, [self, &ws](beast::error_code ec, size_t) {
                if (ec) return self->Fail("the connection ended", ec);
                self->Push(WsMessage{beast::buffers_to_string(self->buffer.data()), !ws.got_text()});
                // async_read appends to the buffer, so without this the next message would arrive
                // with the previous one in front of it.
                self->buffer.consume(self->buffer.size());
                self->Read();
            });
        });
    }

    // Sends the front of the outbox, then calls itself until it is empty. A stream allows one
    // write at a time, hence `writing`; a call that returns early loses nothing, because the
    // message stays queued.
    void Write() {
        if (writing || !open || outbox.empty()) return;
        writing = true;
        auto self = shared_from_this();
        WithStream([&](auto& ws) {
            ws.text(!outbox.front().second);
            // The write refers to the string inside the outbox, so the entry is popped only on
            // completion. Appending to a deque meanwhile does not move its elements.
            ws.async_write(asio::buffer(outbox.front().first), [self](beast::error_code ec, size_t) {
                self->writing = false;
                if (ec) return self->Fail("sending failed", ec);
                self->outbox.pop_front();
                self->Write();
            });
        });
    }

    // Runs its course once; later calls return at once, so the first code and reason stand.
    void CloseNow(int code, std::string reason) {
        if (closing) return;
        closing = true;
        auto self = shared_from_this();
        if (!open) {
            beast::error_code ignored;
            // Before the opening handshake is done there is nobody to exchange close frames with,
            // so the socket is just shut and the event follows immediately.
            if (plain || secure) Lowest().socket().close(ignored);
            Push(WsClosed{code, reason});
            if (destroying) io.stop();
            return;
        }
        // Cleared first so that Write starts no further frame; messages still in the outbox stay
        // unsent. `openShared` remains true until WsClosed is pushed.
        open = false;
        WithStream([&](auto& ws) {
            ws.async_close(websocket::close_reason(websocket::close_code(code), reason),
                           [self, code, reason](beast::error_code) {
                               self->Push(WsClosed{code, reason});
                               if (self->destroying) self->io.stop();
                           });
        });
    }
};

WebSocketClient::WebSocketClient() : impl_(std::make_shared<Impl>()) {}

// Without a thread there is nothing to end. Otherwise the work guard keeps run() from returning by
// itself, so each path here must lead to io.stop() or the join would wait forever.
WebSocketClient::~WebSocketClient() {
    if (impl_->thread.joinable()) {
        auto impl = impl_;
        asio::post(impl->io, [impl] {
            impl->destroying = true;
            if (impl->closing) {
                // A close still in flight: the connection ends now, so the peer hears of it at once.
                beast::error_code ignored;
                if (impl->plain || impl->secure) impl->Lowest().socket().close(ignored);
                impl->io.stop();
            } else {
                impl->CloseNow(1001, "going away");
            }
        });
        // A close that the peer never answers must not hold the game: give it a moment, then stop.
        asio::post(impl->io, [impl] {
            auto timer = std::make_shared<asio::steady_timer>(impl->io, std::chrono::milliseconds(500));
            // The handler holds the timer to keep it alive. Destroyed at the end of this block, it
            // would cancel the wait and stop `io` at once.
            timer->async_wait([impl, timer](beast::error_code) { impl->io.stop(); });
        });
        impl->thread.join();
    }
}

// Applies the same tests as Connect, so an address without a problem here is not refused there.
std::optional<std::string> WebSocketClient::AddressProblem(const std::string& url) {
    std::string problem;
    auto parsed = ParseUrl(url, problem);
    if (!parsed) return problem;
    if (!parsed->secure && !IsLoopback(parsed->host)) return "plain ws is only for this machine; use wss";
    return std::nullopt;
}

void WebSocketClient::Connect(WsOptions options) {
    // The thread stays joinable until the destructor, which is what limits a client to one
    // connection. A refused address starts no thread, so Connect may be called again after one.
    if (impl_->thread.joinable()) {
        impl_->Push(WsError{"this client has connected already"});
        return;
    }
    std::string problem;
    auto parsed = ParseUrl(options.url, problem);
    if (!parsed || (!parsed->secure && !IsLoopback(parsed->host))) {
        impl_->Push(
            WsError{"refused address: " + (parsed ? std::string("plain ws is only for this machine") : problem)});
        return;
    }
    impl_->url = *parsed;
    impl_->options = std::move(options);
    if (impl_->url.secure) {
        // The stream takes its verify mode from the context when it is built, so the context is
        // set up before emplace.
        impl_->tls.set_verify_mode(asio::ssl::verify_peer);
        beast::error_code ec;
        // A given caFile is loaded in place of the system's certificates, not in addition to them.
        if (impl_->options.caFile.empty()) {
            impl_->tls.set_default_verify_paths(ec);
        } else {
            impl_->tls.load_verify_file(impl_->options.caFile, ec);
        }
        impl_->secure.emplace(asio::make_strand(impl_->io), impl_->tls);
    } else {
        impl_->plain.emplace(asio::make_strand(impl_->io));
    }
    auto impl = impl_;
    asio::post(impl->io, [impl] { impl->Start(); });
    impl_->thread = std::thread([impl] {
        // Keeps run() going when no operation is pending, for instance after the connection has
        // ended, so that the destructor's posts are still handled.
        auto guard = asio::make_work_guard(impl->io);
        impl->io.run();
    });
}

// May be called before the connection is open: the message then waits in the outbox until the
// handshake is done.
void WebSocketClient::SendText(std::string text) {
    auto impl = impl_;
    asio::post(impl->io, [impl, text = std::move(text)]() mutable {
        impl->outbox.emplace_back(std::move(text), false);
        impl->Write();
    });
}

void WebSocketClient::SendBinary(std::string bytes) {
    auto impl = impl_;
    asio::post(impl->io, [impl, bytes = std::move(bytes)]() mutable {
        impl->outbox.emplace_back(std::move(bytes), true);
        impl->Write();
    });
}

void WebSocketClient::Close(int code, std::string reason) {
    auto impl = impl_;
    asio::post(impl->io, [impl, code, reason = std::move(reason)] { impl->CloseNow(code, reason); });
}

std::vector<WsEvent> WebSocketClient::Poll() {
    std::lock_guard guard(impl_->lock);
    // Takes the whole list and leaves an empty one under the lock, so no event is lost or handed
    // out twice.
    return std::exchange(impl_->events, {});
}

bool WebSocketClient::IsOpen() const {
    std::lock_guard guard(impl_->lock);
    return impl_->openShared;
}

}  // namespace zv::net
