// The backend's HTTP/1.1 listener: accepts connections on one address and hands each request, whole, to a handler
// on the listener's own thread. Bodies beyond the limit are refused before they are read.
#pragma once

#include <cstdint>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "server/http_types.h"

namespace zv::server {

inline constexpr std::size_t kMaxRequestBodyBytes = 1 << 20;
// Error reports carry an archive of logs and the old save; only a PUT may be this large.
inline constexpr std::size_t kMaxUploadBodyBytes = 64u << 20;

// A certificate chain and its private key, both PEM files.
struct TlsFiles {
    std::filesystem::path certificateChain;
    std::filesystem::path privateKey;
};

// One accepted WebSocket. Send and Close may be called from any thread; what was sent before Close still goes
// out, and nothing after it.
class WsLink {
public:
    virtual ~WsLink() = default;
    virtual void Send(std::string text) = 0;
    virtual void Close(int code, std::string reason) = 0;
};

// Called on the listener's thread: each whole message, then once when the connection has ended either way.
struct WsCallbacks {
    std::function<void(std::string message)> onMessage;
    std::function<void()> onClosed;
};

// A larger message ends the connection (close code 1009).
inline constexpr std::size_t kMaxWsMessageBytes = 64u << 10;

class HttpListener {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    // Decides on a WebSocket upgrade: callbacks take it, a reply refuses it. The link is live once accepted.
    using UpgradeHandler = std::function<std::variant<WsCallbacks, HttpReply>(const HttpRequest&, std::shared_ptr<WsLink>)>;

    // Port 0 picks a free port. Returns the error text when the address cannot be bound.
    [[nodiscard]] static std::variant<std::unique_ptr<HttpListener>, std::string> Start(const std::string& address,
                                                                                        std::uint16_t port,
                                                                                        Handler handler,
                                                                                        const std::optional<TlsFiles>& tls = std::nullopt,
                                                                                        UpgradeHandler upgrade = {});
    virtual ~HttpListener() = default;
    [[nodiscard]] virtual std::uint16_t Port() const = 0;
    // Closes the listening socket and every connection, and joins the thread. Safe to call twice.
    virtual void Stop() = 0;
};

}  // namespace zv::server
