// Requests into the backend: one real backend on a loopback port, signed in as one player, answers whatever the
// bytes make of a request to one of its operations. The first byte picks the operation, the second how it is
// sent (signed in or not, the body enciphered or as it is, the other method, the battle token); the rest is the
// query (or, for the operations that take one, the rest of the path), a line break, and the body. Every request
// must get an answer, and the backend must stay up and keep answering.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/clock.h"
#include "online/wire/cipher.h"
#include "online/wire/headers.h"
#include "server/backend.h"
#include "server/credential_accounts.h"
#include "server/route.h"

namespace {

// Row of the table that the input's first byte indexes. The post flag is the operation's usual
// method, which an input can flip, so it is a starting point and not a promise.
struct Endpoint {
    std::string path;
    bool post;
    bool takesRest;  // the first line continues the path rather than starting a query
};

// One request as raw HTTP on a fresh connection; the whole answer, or nothing when the backend is gone or silent.
std::optional<std::string> Exchange(std::uint16_t port, const std::string& request) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Minus one means not connected yet; the retry loop and the check after it both go by this.
    int fd = -1;
    // The fuzzer's watchdog alarm interrupts a waiting call now and then; that is no answer missing.
    for (int attempt = 0; fd < 0 && attempt < 5; ++attempt) {
        // Each attempt takes a new socket, because a connect broken off by a signal may still be
        // completing on the old one and cannot simply be called again there.
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return std::nullopt;
        // The bound holds for each single recv, not for the whole answer: ten silent seconds make
        // recv fail, and that ends as no answer.
        timeval bound{.tv_sec = 10, .tv_usec = 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            // Kept before close, which may overwrite errno.
            const int error = errno;
            ::close(fd);
            fd = -1;
            if (error == EINTR) continue;
            std::fprintf(stderr, "cannot connect: %s\n", std::strerror(error));
            return std::nullopt;
        }
    }
    // Still unconnected here only when all five attempts were interrupted.
    if (fd < 0) return std::nullopt;
    for (std::size_t sent = 0; sent < request.size();) {
        // MSG_NOSIGNAL turns a connection closed by the backend into an error return; otherwise
        // SIGPIPE could end the whole process.
        const ssize_t wrote = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR) continue;
        // A failed send does not settle the matter: the backend may have answered and closed
        // before taking the whole request, so reading goes on and decides.
        if (wrote <= 0) break;
        sent += static_cast<std::size_t>(wrote);
    }
    std::string answer;
    char buffer[16384];
    ssize_t n = 0;
    // Reads until the peer closes, without looking at any length in the answer. This relies on the
    // "Connection: close" that Request writes; a connection kept open would run into the receive
    // timeout.
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) answer.append(buffer, static_cast<std::size_t>(n));
    }
    const int error = errno;
    ::close(fd);
    // A timeout or reset in the middle of an answer discards the part already read, so a caller
    // gets either everything up to the close or nothing.
    if (n < 0) {
        std::fprintf(stderr, "reading the answer failed after %zu bytes: %s\n", answer.size(), std::strerror(error));
        return std::nullopt;
    }
    return answer;
}

// Target and headers go out exactly as given, so callers must keep spaces and line breaks out of
// the target and line breaks out of the headers. The body may hold any bytes, since its length is
// counted, and an empty one still sends a length of 0.
std::string Request(const std::string& method, const std::string& target, const zv::wire::HeaderList& headers,
                    const std::string& body) {
    std::string out = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    return out;
}

// Bytes that cannot stand in a request line are sent percent-encoded.
std::string Encoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed,
        // and the shift below would index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        // Visible ASCII passes through, including '%', '?', '&' and '/', so an input can write its
        // own escapes and separators. A space (0x20) becomes %20 and byte 0xE9 becomes %E9.
        if (byte > ' ' && byte < 0x7f) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string Status(const std::string& answer) {
    return answer.substr(0, answer.find("\r\n"));
}

// One backend and one signed-in player shared by all inputs of the process, so what one request
// stores is still there for the next. The constructor's order matters: the key needs the running
// backend, the battle token needs key and session, and Send and GameHeaders read these members.
struct Rig {
    zv::ManualCalendar calendar{1'800'000'000'000};
    // The process id keeps fuzzers running side by side out of each other's data.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zv-fuzz-requests-" + std::to_string(::getpid()));
    std::unique_ptr<zv::server::Backend> backend;
    std::optional<zv::wire::RequestKey> key;
    std::string session;
    std::string battleToken;
    std::vector<Endpoint> endpoints;

    Rig() {
        // Process ids get reused, so a killed run may have left a folder of the same name.
        std::filesystem::remove_all(folder);
        zv::server::BackendOptions options;
        options.dataDir = folder / "data";
        options.contentDir = std::filesystem::path(ZV_ASSETS_DIR) / "server";
        options.packsDir = folder / "packs";
        options.calendar = &calendar;
        auto started = zv::server::Backend::Start(std::move(options));
        if (auto* error = std::get_if<std::string>(&started)) Fail("the backend does not start: " + *error);
        backend = std::move(std::get<std::unique_ptr<zv::server::Backend>>(started));
        key = zv::wire::RequestKey::FromHex(backend->RequestKeyHex());
        if (!key) Fail("the backend's request key cannot be read");

        // The uid must stay the one GameHeaders sends, 42.
        const nlohmann::json login = {{"uid", 42},    {"access_token", "local-access-token-0123456789"},
                                      {"status", ""}, {"session", ""},
                                      {"msg", ""},    {"sdkmsg", ""}};
        const auto signedIn =
            Send(Request("POST", "/account/login", {{"Content-Type", "application/json"}}, login.dump()));
        session = nlohmann::json::parse(Body(signedIn), nullptr, false).value("session", "");
        if (session.empty()) Fail("no session: " + signedIn);
        // This reply comes enciphered, unlike the login above, so it is opened with the key before
        // the token is read from it.
        const auto opened =
            key ? zv::wire::Open(*key, Body(Send(Request("GET", std::string(zv::wire::kPathBase) + "/user/login",
                                                         GameHeaders(true), ""))))
                : std::nullopt;
        if (opened) battleToken = nlohmann::json::parse(*opened, nullptr, false).value("battle_token", "");
        if (battleToken.empty()) Fail("no battle token");

        // Table order and length decide which operation a first byte means, so adding or moving a
        // row gives kept inputs a different target. One byte reaches 256 rows at most.
        for (auto list : {zv::server::AccountRoutes(), zv::server::SaveRoutes(), zv::server::PlayRoutes(),
                          zv::server::MailStyleRoutes(), zv::server::ContentRoutes()})
            for (const auto& route : list)
                endpoints.push_back({std::string(zv::wire::kPathBase) + std::string(route.path), route.post, false});
        const std::string global(zv::server::kGlobalAccountPrefix), phone(zv::server::kPhoneAccountPrefix);
        for (const char* path : {"/user/login/status", "/user/login/password", "/user/login/email/send_code",
                                 "/user/login/email/confirm", "/user/register/send_code", "/user/register/verify",
                                 "/user/register/confirm", "/user/refresh_token", "/user/migration"})
            endpoints.push_back({global + path, true, false});
        for (const char* path : {"/account/login", "/account/register/send_code", "/account/register/verify",
                                 "/account/register/confirm", "/account/adult_verify", "/account/refresh_token"})
            endpoints.push_back({phone + path, true, false});
        // Paths that take a rest end in a slash, because the line is appended to them directly.
        endpoints.insert(endpoints.end(), {{"/account/login", true, false},
                                           {"/init_client", false, false},
                                           {"/get_info", false, false},
                                           {"/rank_list", false, false},
                                           {"/report", true, false},
                                           {"/android_rename.html", false, false},
                                           {"/android_rename.html", true, false},
                                           {"/login/forget", true, false},
                                           {"/handoff.html", false, false},
                                           {"/a194.html", false, false},
                                           {"/cn-android.json", false, false},
                                           {"/packs/", false, true},
                                           {"/content/", false, true},
                                           {"/api/collect", true, false},
                                           {"/api/report/info", true, false},
                                           {"/api/report/upload/", false, true},
                                           {"/", false, true}});
    }
    ~Rig() {
        // Stopped before its folder is deleted; left to member destruction, it would outlive the
        // files.
        backend.reset();
        std::filesystem::remove_all(folder);
    }

    // Aborting makes the fuzzer record the current input as a crash.
    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::abort();
    }

    static std::string Body(const std::string& answer) {
        const auto at = answer.find("\r\n\r\n");
        return at == std::string::npos ? "" : answer.substr(at + 4);
    }

    // Any status counts as an answer, errors included; only silence, a broken connection or
    // something other than HTTP/1.1 aborts.
    std::string Send(const std::string& request) const {
        auto answer = Exchange(backend->Port(), request);
        if (!answer || !answer->starts_with("HTTP/1.1 "))
            Fail("no answer (" + std::to_string(answer ? answer->size() : 0) + " bytes) to:\n" +
                 request.substr(0, 400));
        return *answer;
    }

    zv::wire::HeaderList GameHeaders(bool signedIn) const {
        zv::wire::ClientHeaders client{.language = "en",
                                       .gameVersion = "fuzz",
                                       .gameBuild = "fuzz",
                                       .deviceId = "device-1",
                                       .session = signedIn ? session : "",
                                       .uid = signedIn ? "42" : ""};
        return zv::wire::RequestHeaders(client);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    if (size < 2) return 0;
    const Endpoint& endpoint = rig.endpoints[data[0] % rig.endpoints.size()];
    const std::uint8_t how = data[1];
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    // Without a line break everything is body: "a=1\n{}" gives the query a=1 and the body {},
    // while "{}" alone gives just the body.
    const auto lineEnd = rest.find('\n');
    const std::string_view line = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(0, lineEnd);
    std::string body(lineEnd == std::string_view::npos ? rest : rest.substr(lineEnd + 1));

    // Bit 4 flips the usual method: a POST operation is then asked with GET, and the other way
    // round.
    const bool post = endpoint.post != ((how & 4) != 0);
    std::string target = endpoint.path;
    if (endpoint.takesRest) {
        target += Encoded(line);
    } else if (!line.empty()) {
        target += "?" + Encoded(line);
    }
    zv::wire::HeaderList headers = rig.GameHeaders((how & 1) != 0);
    if (how & 8) headers.emplace_back("Authorization", "Bearer " + rig.battleToken);
    // Sealing applies to POST only. With a second byte of 3 a POST operation gets a signed-in,
    // enciphered body; with 7 it turns into a GET and the body goes as it is.
    if ((how & 2) && post) {
        body = zv::wire::Seal(*rig.key, body);
        headers.emplace_back("Content-Type", std::string(zv::wire::kBodyContentType));
    } else {
        headers.emplace_back("Content-Type", (how & 16) ? "application/x-www-form-urlencoded" : "application/json");
    }
    // PUT needs bit 32, a path that takes a rest and a request that is not POST after the flip: on
    // "/api/report/upload/" 32 gives PUT, but 36 gives POST.
    const std::string method = post ? "POST" : ((how & 32) && endpoint.takesRest ? "PUT" : "GET");
    // The answer's content is not looked at; Send has already aborted if there was none.
    rig.Send(Request(method, target, headers, body));
    // Whatever that did, the backend still answers its simplest question.
    if (Status(rig.Send(Request("GET", "/", {}, ""))) != "HTTP/1.1 200 OK") Rig::Fail("the backend stopped answering");
    return 0;
}
