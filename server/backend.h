// The local backend as a library: the game starts it inside its own process, `zorvane-server` runs it alone.
// It answers the game backend's enciphered requests, the account server, the server-state document, the
// catalog and the signed pack files, all over real HTTP on one port.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "server/http_types.h"

namespace zv {
class Calendar;
}

namespace zv::server {

struct BackendOptions {
    std::filesystem::path dataDir;     // database, keys and client.json; made owner-only
    std::filesystem::path contentDir;  // the backend's data: assets/server
    std::filesystem::path packsDir;    // the built catalog, checksums and packs; may be empty
    std::string listenAddress = "127.0.0.1";
    std::uint16_t port = 0;     // 0 picks a free port
    std::string publicUrl;      // what clients are told to use; empty: http(s)://<listen address>:<port>
    // With both, the backend speaks only TLS (https) with this certificate chain and key (PEM files).
    std::filesystem::path tlsCertificate;
    std::filesystem::path tlsPrivateKey;
    const Calendar* calendar = nullptr;  // the wall clock for tokens, mail and expiry; the system's when empty
};

// Called before every request is handled, on the backend's thread. Returning a reply sends it in place of the
// real answer and changes nothing; blocking holds that request back. For tests of refusals, delays and garbage.
using FaultSeam = std::function<std::optional<HttpReply>(const HttpRequest&)>;

class Backend {
public:
    // Fails with a readable reason: the folder is in use by another backend, the database or keys cannot be
    // opened (they are left as they are), the content is broken or the port is taken.
    [[nodiscard]] static std::variant<std::unique_ptr<Backend>, std::string> Start(BackendOptions options);
    ~Backend();

    [[nodiscard]] std::uint16_t Port() const;
    [[nodiscard]] std::string Url() const;  // the serverUrl written into client.json
    [[nodiscard]] std::string RequestKeyHex() const;
    void SetFaultSeam(FaultSeam seam);
    // Stops answering; every acknowledged write is already on disk. Also done by the destructor.
    void Stop();

    class Impl;

private:
    explicit Backend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zv::server
