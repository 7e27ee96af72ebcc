// A real backend on an ephemeral loopback port in a fresh folder, and a peer that speaks its envelope through
// the game's HTTP client.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "base/clock.h"
#include "base/durable_file.h"
#include "engine/net/http_client.h"
#include "online/wire/cipher.h"
#include "online/wire/headers.h"
#include "server/backend.h"

namespace zv::server::testing {

using Json = nlohmann::ordered_json;

// Real transfers take real time; this only bounds a hung test, it is not a clock any result depends on.
inline constexpr auto kTransferBound = std::chrono::seconds(20);

// Call this only while a test is running, because gtest reports no current test otherwise and the
// pointer is dereferenced. The process id keeps test processes that run in parallel apart, and
// `name` separates several folders within one test. Whatever an earlier run left under the same
// path is removed, but the folder itself is not created here.
inline std::filesystem::path FreshFolder(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto folder = std::filesystem::temp_directory_path() /
                  ("zv-server-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + name + "-" +
                   std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

// The packs folder is a sibling of the data folder, not a child: data in "x-data-77" gives packs
// in "x-data-77-packs". Removing the data folder therefore leaves the packs behind, and both have
// to be cleared separately. The calendar is passed on as a plain pointer, so it must outlive the
// backend that is started with these options.
inline BackendOptions OptionsFor(const std::filesystem::path& data, const Calendar* calendar = nullptr) {
    BackendOptions options;
    options.dataDir = data;
    options.contentDir = std::filesystem::path(ZV_ASSETS_DIR) / "server";
    options.packsDir = data.parent_path() / (data.filename().string() + "-packs");
    options.calendar = calendar;
    return options;
}

// A start error becomes a non-fatal test failure carrying the backend's own message, and the
// result is then null. Callers must assert on the pointer before they dereference it.
inline std::unique_ptr<Backend> StartOrFail(BackendOptions options) {
    auto started = Backend::Start(std::move(options));
    if (auto* error = std::get_if<std::string>(&started)) {
        ADD_FAILURE() << *error;
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<Backend>>(started));
}

// Holds one client identity: the backend's address and request key are taken once at construction,
// while session and uid stay empty until SignIn or SetSession fills them. A Peer outlasting its
// backend would keep talking to the old address.
class Peer {
public:
    // `options`: what the client trusts, for a backend with a certificate of its own.
    Peer(Backend& backend, const Clock& clock = steady_, net::HttpClientOptions options = {})
        : url_(backend.Url()), key_(*wire::RequestKey::FromHex(backend.RequestKeyHex())), client_(clock, std::move(options)) {}

    // Turns the callback client into a blocking call: the callback fills a local and Wait polls
    // until it is set. When the bound runs out, Wait records the failure and a default HttpResult
    // comes back, so the caller's own checks still run.
    net::HttpResult Send(net::HttpRequest request) {
        std::optional<net::HttpResult> result;
        client_.Send(std::move(request), [&](net::HttpResult r) { result = std::move(r); });
        Wait([&] { return result.has_value(); });
        return result.value_or(net::HttpResult{});
    }

    // `done` is called repeatedly and once more after the loop, so it must be cheap and free to
    // repeat. The function returns void because ASSERT_TRUE needs that, and a failed assertion
    // leaves only Wait, not the test that called it.
    template <class Done>
    void Wait(Done done) {
        const auto until = std::chrono::steady_clock::now() + kTransferBound;
        while (!done() && std::chrono::steady_clock::now() < until) {
            client_.Poll();
            std::this_thread::yield();
        }
        ASSERT_TRUE(done()) << "no result within the bound";
    }

    net::HttpClient& Client() { return client_; }

    // The account exchange: true when the account server handed out a session.
    Json SignIn(std::int64_t uid, const std::string& accessToken) {
        net::HttpRequest request;
        request.method = "POST";
        request.url = url_ + "/account/login";
        request.headers = {{"Content-Type", "application/json;charset=utf-8"}, {"X-Device-Id", "device-1"}};
        request.body = Json{{"uid", uid}, {"access_token", accessToken}, {"status", ""}, {"session", ""},
                            {"msg", ""}, {"sdkmsg", ""}}
                           .dump();
        const auto result = Send(request);
        // Parsing without exceptions turns a body that is not JSON into a discarded value, which
        // the is_object check below then rejects.
        const Json reply = Json::parse(result.body, nullptr, false);
        if (reply.is_object() && reply.value("status", "") == "OK") {
            // The identity is stored only after an OK, so a refused sign-in leaves an earlier
            // session in use for later envelopes.
            session_ = reply["session"].get<std::string>();
            uid_ = std::to_string(uid);
        }
        return reply;
    }

    // The presence of `body` picks the method: nothing gives a GET without a body, while an empty
    // JSON object still gives a POST with a sealed "{}". The request is only built, not sent,
    // which lets a test swap the body or headers first.
    net::HttpRequest Envelope(const std::string& path, const std::optional<Json>& body) {
        net::HttpRequest request;
        request.method = body ? "POST" : "GET";
        request.url = url_ + std::string(wire::kPathBase) + path;
        wire::ClientHeaders client{.language = "en", .gameVersion = "test", .gameBuild = "test",
                                   .deviceId = "device-1", .session = session_, .uid = uid_};
        for (auto& header : wire::RequestHeaders(client)) request.headers.push_back(header);
        if (body) {
            request.headers.emplace_back("Content-Type", "application/octet-stream");
            request.body = wire::Seal(key_, body->dump());
        }
        return request;
    }

    // One enciphered call; the deciphered reply, or nothing when the answer was no readable success.
    std::optional<Json> Call(const std::string& path, const std::optional<Json>& body = std::nullopt,
                             int* status = nullptr) {
        const auto result = Send(Envelope(path, body));
        // Written before any check, so a caller that gets nothing back can still tell a 503 from a
        // 400.
        if (status) *status = result.status;
        if (result.outcome != net::HttpOutcome::Response || result.status != 200) return std::nullopt;
        const auto plain = wire::Open(key_, result.body);
        if (!plain) return std::nullopt;
        Json j = Json::parse(*plain, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    }

    const std::string& Url() const { return url_; }
    const wire::RequestKey& Key() const { return key_; }
    void SetSession(std::string session, std::string uid) {
        session_ = std::move(session);
        uid_ = std::move(uid);
    }
    const std::string& Session() const { return session_; }

private:
    // Static because the constructor uses it as a default argument, which cannot name an ordinary
    // member. It also outlives every Peer whose client refers to it.
    static inline SteadyClock steady_;
    std::string url_;
    wire::RequestKey key_;
    net::HttpClient client_;
    std::string session_;
    std::string uid_;
};

// Sends `request` as it stands (no client tidies its path) and returns the status code of the answer, or 0.
inline int RawStatus(std::uint16_t port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return 0;
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    ssize_t n = 0;
    // Only the status line matters, so reading stops at the first line end, or when the server
    // closes the connection or an error occurs.
    while (answer.find("\r\n") == std::string::npos && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    // "HTTP/1.1 " takes 9 characters and the code the next 3, hence the minimum of 12: "HTTP/1.1
    // 404 Not Found" yields 404.
    if (!answer.starts_with("HTTP/1.1 ") || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

inline constexpr const char* kToken = "local-access-token-0123456789";

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = FreshFolder("data");
        // FreshFolder cleared the data folder only; packs left by an earlier run would otherwise
        // be visible to this test.
        std::filesystem::remove_all(OptionsFor(data_).packsDir);
        backend_ = StartOrFail(OptionsFor(data_, &calendar_));
        ASSERT_TRUE(backend_);
        peer_ = std::make_unique<Peer>(*backend_);
        ASSERT_EQ(peer_->SignIn(42, kToken).value("status", ""), "OK");
    }
    // Runs from user to used: the peer goes before the backend it talks to, and the folders go
    // last, once no backend is working in them.
    void TearDown() override {
        peer_.reset();
        backend_.reset();
        std::filesystem::remove_all(data_);
        std::filesystem::remove_all(OptionsFor(data_).packsDir);
    }

    // Checks only that a readable 200 reply came back. A reply whose "status" is "FAIL" passes,
    // and tests of logical errors depend on that. After a failure the empty object lets the
    // caller's indexing yield null, so the test goes on to report its own mismatch.
    Json CallOk(const std::string& path, const std::optional<Json>& body = std::nullopt) {
        auto reply = peer_->Call(path, body);
        EXPECT_TRUE(reply) << path;
        return reply.value_or(Json::object());
    }

    // Stands still until a test advances it. It is declared before backend_ and so destroyed after
    // it, which matters because the backend was given its address.
    ManualCalendar calendar_{1'800'000'000'000};
    std::filesystem::path data_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Peer> peer_;
};

}  // namespace zv::server::testing
