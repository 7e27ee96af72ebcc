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

class HttpListener {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    // Port 0 picks a free port. Returns the error text when the address cannot be bound.
    [[nodiscard]] static std::variant<std::unique_ptr<HttpListener>, std::string> Start(const std::string& address,
                                                                                        std::uint16_t port,
                                                                                        Handler handler,
                                                                                        const std::optional<TlsFiles>& tls = std::nullopt);
    virtual ~HttpListener() = default;
    [[nodiscard]] virtual std::uint16_t Port() const = 0;
    // Closes the listening socket and every connection, and joins the thread. Safe to call twice.
    virtual void Stop() = 0;
};

}  // namespace zv::server
