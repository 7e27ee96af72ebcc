// A save update must cost the same however many keys the account already holds.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "online/wire/cipher.h"
#include "online/wire/headers.h"
#include "server/backend.h"

namespace {

using Json = nlohmann::ordered_json;

// One blocking HTTP/1.1 exchange on a fresh loopback connection; returns the body.
std::string Exchange(std::uint16_t port, const std::string& method, const std::string& path,
                     const zv::wire::HeaderList& headers, const std::string& body) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("connect");
    // Connection: close asks the server to end the connection after its answer, and that is what
    // lets the receive loop below finish.
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    // The body starts after the first blank line, 4 bytes past the match. An answer without one
    // yields an empty string.
    const auto split = answer.find("\r\n\r\n");
    return split == std::string::npos ? std::string() : answer.substr(split + 4);
}

// Runs a real backend on a scratch folder, logs in, stores the requested number of keys and then
// times small updates over loopback.
void SaveUpdate(benchmark::State& state) {
    // The process id keeps parallel runs apart, and the removal gives each run an empty account to
    // fill.
    const auto data = std::filesystem::temp_directory_path() / ("zv-bench-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    zv::server::BackendOptions options;
    options.dataDir = data;
    options.contentDir = std::filesystem::path(ZV_ASSETS_DIR) / "server";
    auto started = zv::server::Backend::Start(options);
    if (auto* error = std::get_if<std::string>(&started)) {
        state.SkipWithError(error->c_str());
        return;
    }
    auto& backend = std::get<std::unique_ptr<zv::server::Backend>>(started);
    const auto key = *zv::wire::RequestKey::FromHex(backend->RequestKeyHex());
    const Json login = Json::parse(Exchange(backend->Port(), "POST", "/account/login", {},
                                            Json{{"uid", 1}, {"access_token", "bench-access-token-000000"}}.dump()));
    const auto headers = zv::wire::RequestHeaders({.session = login["session"], .uid = "1"});
    const auto update = [&](const Json& entries) {
        const std::string body = zv::wire::Seal(key, Json{{"update_data", entries}}.dump());
        return Exchange(backend->Port(), "POST", "/server/user/update_save", headers, body);
    };
    const int stored = static_cast<int>(state.range(0));
    // Filling happens outside the timed loop: 5000 keys take five requests of 1000, and 50 keys
    // take one.
    constexpr int kFillChunk = 1000;
    for (int first = 0; first < stored; first += kFillChunk) {
        Json entries = Json::object();
        for (int i = first; i < std::min(stored, first + kFillChunk); ++i) entries["/fill/" + std::to_string(i)] = i;
        update(entries);
    }
    int round = 0;
    // The same ten keys are written each time, so the account stops growing after the first pass.
    // The values still change: key 3 gets 3.5 in round 0 and 4.5 in round 1. Building, sealing and
    // the connection are timed too, equally for both sizes.
    for (auto _ : state) {
        Json entries = Json::object();
        for (int i = 0; i < 10; ++i) entries["/play/" + std::to_string(i)] = round + i + 0.5;
        benchmark::DoNotOptimize(update(entries));
        ++round;
    }
    // The backend is destroyed before its data folder is deleted from under it.
    backend.reset();
    std::filesystem::remove_all(data);
}
// The two sizes differ by a factor of 100, so a cost that grows with the stored keys shows up as a
// gap between the two times.
BENCHMARK(SaveUpdate)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
