// The one translation unit that uses Beast on the backend side (HTTP and the WebSocket upgrade): it compiles slowly, so nothing else includes it.
#include "server/http_listener.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <array>
#include <atomic>
#include <deque>
#include <sstream>
#include <thread>

#include "base/log.h"

namespace zv::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr auto kIdleTimeout = std::chrono::seconds(60);
constexpr auto kWriteTimeout = std::chrono::seconds(120);
constexpr auto kDrainTimeout = std::chrono::seconds(2);
constexpr std::size_t kMaxDrainBytes = 8u << 20;
// A WebSocket with no frame at all for this long is dead; the listener pings before giving up.
constexpr auto kWsIdleTimeout = std::chrono::seconds(30);

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// One upgraded connection. Its writes go out one at a time from a queue; everything runs on the connection's
// executor, so Send and Close only post there.
template <class Stream>
class WsSession final : public WsLink, public std::enable_shared_from_this<WsSession<Stream>> {
public:
    explicit WsSession(asio::any_io_executor executor) : executor_(std::move(executor)) {}

    void Attach(Stream&& stream, http::request<http::string_body> request, WsCallbacks callbacks) {
        callbacks_ = std::move(callbacks);
        ws_.emplace(std::move(stream));
        beast::get_lowest_layer(*ws_).expires_never();
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.idle_timeout = kWsIdleTimeout;
        timeouts.keep_alive_pings = true;
        ws_->set_option(timeouts);
        ws_->read_message_max(kMaxWsMessageBytes);
        ws_->text(true);
        auto shared = std::make_shared<http::request<http::string_body>>(std::move(request));
        ws_->async_accept(*shared, [self = this->shared_from_this(), shared](beast::error_code error) {
            if (error) return self->Finish();
            self->accepted_ = true;
            self->Flush();
            self->Read();
        });
    }

    void Send(std::string text) override {
        asio::post(executor_, [self = this->shared_from_this(), text = std::move(text)]() mutable {
            if (self->closing_ || self->finished_) return;
            self->outbox_.push_back(std::move(text));
            self->Flush();
        });
    }

    void Close(int code, std::string reason) override {
        asio::post(executor_, [self = this->shared_from_this(), code, reason = std::move(reason)]() mutable {
            if (self->closing_ || self->finished_) return;
            self->closing_ = true;
            self->closeReason_.code = static_cast<std::uint16_t>(code);
            self->closeReason_.reason = reason;
            self->Flush();
        });
    }

private:
    void Flush() {
        if (!accepted_ || writing_ || finished_) return;
        if (!outbox_.empty()) {
            writing_ = true;
            ws_->async_write(asio::buffer(outbox_.front()), [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                self->writing_ = false;
                self->outbox_.pop_front();
                if (error) return self->Finish();
                self->Flush();
            });
            return;
        }
        if (closing_ && !closeSent_) {
            closeSent_ = true;
            ws_->async_close(closeReason_, [self = this->shared_from_this()](beast::error_code) { self->Finish(); });
        }
    }

    void Read() {
        ws_->async_read(buffer_, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->Finish();
            std::string message = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            if (!self->closing_ && self->callbacks_.onMessage) {
                try {
                    self->callbacks_.onMessage(std::move(message));
                } catch (const std::exception& e) {
                    log::Error("WebSocket message failed: {}", e.what());
                }
            }
            self->Read();
        });
    }

    void Finish() {
        if (finished_) return;
        finished_ = true;
        outbox_.clear();
        beast::error_code ignored;
        beast::get_lowest_layer(*ws_).socket().close(ignored);
        if (callbacks_.onClosed) callbacks_.onClosed();
    }

    asio::any_io_executor executor_;
    std::optional<websocket::stream<Stream>> ws_;
    WsCallbacks callbacks_;
    beast::flat_buffer buffer_;
    std::deque<std::string> outbox_;
    websocket::close_reason closeReason_;
    bool accepted_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool closeSent_ = false;
    bool finished_ = false;
};

template <class Stream>
class Connection : public std::enable_shared_from_this<Connection<Stream>> {
public:
    Connection(tcp::socket socket, const HttpListener::Handler& handler, const HttpListener::UpgradeHandler& upgrade)
        requires std::same_as<Stream, PlainStream>
        : stream_(std::move(socket)), handler_(handler), upgrade_(upgrade) {}
    Connection(tcp::socket socket, asio::ssl::context& tls, const HttpListener::Handler& handler,
               const HttpListener::UpgradeHandler& upgrade)
        requires std::same_as<Stream, TlsStream>
        : stream_(std::move(socket), tls), handler_(handler), upgrade_(upgrade) {}

    void Start() {
        if constexpr (std::same_as<Stream, TlsStream>) {
            Lowest().expires_after(kIdleTimeout);
            stream_.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code error) {
                if (error) return self->Close();  // a wrong certificate on the other side ends here
                self->ReadNext();
            });
        } else {
            ReadNext();
        }
    }

private:
    void ReadNext() {
        parser_.emplace();
        parser_->body_limit(kMaxUploadBodyBytes);
        Lowest().expires_after(kIdleTimeout);
        http::async_read_header(stream_, buffer_, *parser_, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            self->OnHeader(error);
        });
    }

    void OnHeader(beast::error_code error) {
        if (error) return OnRead(error);
        // The limit is known once the method is: only uploads may be large.
        if (parser_->get().method() != http::verb::put) {
            const auto length = parser_->content_length();
            if (length && *length > kMaxRequestBodyBytes) {
                drainAfterReply_ = true;
                return SendPlain(413, "request body too large", true);
            }
            parser_->body_limit(kMaxRequestBodyBytes);  // still binds a chunked body
        }
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code e, std::size_t) { self->OnRead(e); });
    }

    void OnRead(beast::error_code error) {
        if (error == http::error::end_of_stream || error == beast::error::timeout ||
            error == asio::error::operation_aborted || error == asio::error::connection_reset)
            return Close();
        if (error == http::error::body_limit) {
            drainAfterReply_ = true;
            return SendPlain(413, "request body too large", true);
        }
        if (error) return SendPlain(400, "malformed request: " + error.message(), true);

        auto request = parser_->release();
        HttpRequest plain;
        plain.method = std::string(request.method_string());
        plain.target = std::string(request.target());
        for (const auto& field : request) plain.headers.emplace_back(field.name_string(), field.value());
        plain.body = std::move(request.body());
        try {
            plain.peer = Lowest().socket().remote_endpoint().address().to_string();
        } catch (const std::exception&) {
        }
        keepAlive_ = request.keep_alive();

        if (upgrade_ && websocket::is_upgrade(request)) return Upgrade(std::move(request), plain);

        HttpReply reply;
        try {
            reply = handler_(plain);
        } catch (const std::exception& e) {
            log::Error("request {} failed: {}", plain.target, e.what());
            reply = TextReply(500, "internal error");
        }
        Send(std::move(reply));
    }

    void Upgrade(http::request<http::string_body> request, const HttpRequest& plain) {
        auto session = std::make_shared<WsSession<Stream>>(stream_.get_executor());
        std::variant<WsCallbacks, HttpReply> decision = TextReply(500, "internal error");
        try {
            decision = upgrade_(plain, session);
        } catch (const std::exception& e) {
            log::Error("upgrade {} failed: {}", plain.target, e.what());
        }
        if (auto* refusal = std::get_if<HttpReply>(&decision)) {
            keepAlive_ = false;
            return Send(std::move(*refusal));
        }
        session->Attach(std::move(stream_), std::move(request), std::move(std::get<WsCallbacks>(decision)));
    }

    template <class Body>
    void Fill(http::response<Body>& response, const HttpReply& reply) {
        response.result(static_cast<unsigned>(reply.status));
        response.version(11);
        response.set(http::field::server, "zorvane-server");
        response.set(http::field::content_type, reply.contentType);
        for (const auto& [name, value] : reply.headers) response.insert(name, value);
        response.keep_alive(keepAlive_);
    }

    void Send(HttpReply reply) {
        if (reply.closeWithoutReply) return Close();
        Lowest().expires_after(kWriteTimeout);
        if (reply.file) {
            http::response<http::file_body> response;
            beast::error_code error;
            response.body().open(reply.file->c_str(), beast::file_mode::scan, error);
            if (error) return SendPlain(404, "not found", false);
            Fill(response, reply);
            response.prepare_payload();
            auto shared = std::make_shared<http::response<http::file_body>>(std::move(response));
            http::async_write(stream_, *shared, [self = this->shared_from_this(), shared](beast::error_code e, std::size_t) {
                self->AfterWrite(e, !shared->keep_alive());
            });
            return;
        }
        http::response<http::string_body> response;
        Fill(response, reply);
        response.body() = std::move(reply.body);
        response.prepare_payload();
        if (reply.cutOffAfter) {
            std::ostringstream whole;
            whole << response;
            const std::string text = whole.str();
            const std::size_t headerSize = text.find("\r\n\r\n") + 4;
            auto partial = std::make_shared<std::string>(
                text.substr(0, headerSize + std::min(*reply.cutOffAfter, response.body().size())));
            asio::async_write(stream_, asio::buffer(*partial),
                              [self = this->shared_from_this(), partial](beast::error_code, std::size_t) { self->Close(); });
            return;
        }
        auto shared = std::make_shared<http::response<http::string_body>>(std::move(response));
        http::async_write(stream_, *shared, [self = this->shared_from_this(), shared](beast::error_code e, std::size_t) {
            self->AfterWrite(e, !shared->keep_alive());
        });
    }

    void SendPlain(int status, std::string text, bool close) {
        if (close) keepAlive_ = false;
        Send(TextReply(status, std::move(text)));
    }

    void AfterWrite(beast::error_code error, bool close) {
        if (!error && drainAfterReply_) return Drain();
        if (error || close) return Close();
        ReadNext();
    }

    // After refusing a body unread, let the peer finish sending before closing, so that closing with unread data
    // does not reset the connection before the peer has read the refusal.
    void Drain() {
        beast::error_code ignored;
        Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
        Lowest().expires_after(kDrainTimeout);
        Lowest().async_read_some(asio::buffer(drain_), [self = this->shared_from_this()](beast::error_code e, std::size_t n) {
            self->drained_ += n;
            if (e || self->drained_ > kMaxDrainBytes) return self->Close();
            self->Drain();
        });
    }

    void Close() {
        beast::error_code ignored;
        Lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        Lowest().socket().close(ignored);
    }

    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }

    Stream stream_;
    bool drainAfterReply_ = false;
    std::size_t drained_ = 0;
    std::array<char, 16384> drain_{};
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    const HttpListener::Handler& handler_;
    const HttpListener::UpgradeHandler& upgrade_;
    bool keepAlive_ = true;
};

class BeastListener final : public HttpListener {
public:
    BeastListener(Handler handler, UpgradeHandler upgrade)
        : handler_(std::move(handler)), upgrade_(std::move(upgrade)), acceptor_(context_) {}

    std::optional<std::string> UseTls(const TlsFiles& files) {
        tls_.emplace(asio::ssl::context::tls_server);
        beast::error_code error;
        tls_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                          asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        tls_->use_certificate_chain_file(files.certificateChain.string(), error);
        if (error) return "cannot use the certificate " + files.certificateChain.string() + ": " + error.message();
        tls_->use_private_key_file(files.privateKey.string(), asio::ssl::context::pem, error);
        if (error) return "cannot use the private key " + files.privateKey.string() + ": " + error.message();
        return std::nullopt;
    }
    ~BeastListener() override { Stop(); }

    std::optional<std::string> Open(const std::string& address, std::uint16_t port) {
        beast::error_code error;
        const auto ip = asio::ip::make_address(address, error);
        if (error) return "bad listen address " + address;
        const tcp::endpoint endpoint(ip, port);
        acceptor_.open(endpoint.protocol(), error);
        if (!error) acceptor_.set_option(asio::socket_base::reuse_address(true), error);
        if (!error) acceptor_.bind(endpoint, error);
        if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
        if (error) return "cannot listen on " + address + ":" + std::to_string(port) + ": " + error.message();
        port_ = acceptor_.local_endpoint().port();
        Accept();
        thread_ = std::thread([this] { context_.run(); });
        return std::nullopt;
    }

    std::uint16_t Port() const override { return port_; }

    void Stop() override {
        if (stopped_.exchange(true)) return;
        context_.stop();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Accept() {
        acceptor_.async_accept(asio::make_strand(context_), [this](beast::error_code error, tcp::socket socket) {
            if (error) {
                if (error == asio::error::operation_aborted) return;
                log::Warning("accept failed: {}", error.message());
            } else {
                if (tls_)
                    std::make_shared<Connection<TlsStream>>(std::move(socket), *tls_, handler_, upgrade_)->Start();
                else
                    std::make_shared<Connection<PlainStream>>(std::move(socket), handler_, upgrade_)->Start();
            }
            Accept();
        });
    }

    Handler handler_;
    UpgradeHandler upgrade_;
    std::optional<asio::ssl::context> tls_;
    asio::io_context context_{1};
    tcp::acceptor acceptor_;
    std::thread thread_;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopped_{false};
};

}  // namespace

std::variant<std::unique_ptr<HttpListener>, std::string> HttpListener::Start(const std::string& address,
                                                                            std::uint16_t port, Handler handler,
                                                                            const std::optional<TlsFiles>& tls,
                                                                            UpgradeHandler upgrade) {
    auto listener = std::make_unique<BeastListener>(std::move(handler), std::move(upgrade));
    if (tls) {
        if (auto error = listener->UseTls(*tls)) return *error;
    }
    if (auto error = listener->Open(address, port)) return *error;
    return std::unique_ptr<HttpListener>(std::move(listener));
}

}  // namespace zv::server
