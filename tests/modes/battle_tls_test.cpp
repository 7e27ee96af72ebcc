// The battle against a backend that speaks only TLS with a certificate of its own: the game's battle services
// reach it, requests and socket alike, when they trust that certificate, and are refused with any other.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/clock.h"
#include "engine/host/host.h"
#include "engine/scene/world.h"
#include "modes/battle/battle_services.h"
#include "modes/battle/battle_session.h"
#include "server/battle_peer.h"
#include "server/test_certificate.h"

namespace zv::battle::testing {
namespace {

using server::testing::Certificate;

// An empty `season` means no answer came in time, while false means the request was settled as
// failed, so the test can tell a refusal from a hang.
struct Reached {
    std::optional<bool> season;
    bool connected = false;
};

// One game's battle services on a headless world, trusting `certificate`, asked for the season and a search.
Reached TryTheBattle(const std::string& url, const wire::BattleKey& key, const std::string& token,
                     std::optional<std::filesystem::path> certificate) {
    // The manual clock makes world time advance by what Frame is given, which the loop below
    // measures.
    HostOptions options;
    options.graphics = false;
    options.offscreen = true;
    options.manualClock = true;
    std::string error;
    auto host = Host::Create(options, error);
    EXPECT_TRUE(host) << error;
    if (!host) return {};
    BattleSession session;
    auto services = BattleServices::Install(host->GetWorld(), {.serverUrl = url, .key = key, .session = &session,
                                                                .serverCertificate = std::move(certificate)});
    Reached reached;
    bool pressed = false;
    // Both callbacks write to locals by reference, so they must not run once this function has
    // returned.
    services->Calls().GetBattleSeasonInfo(token, [&](bool ok) { reached.season = ok; });
    services->Client().StartMatchButtonPressed(token, [&] { pressed = true; });
    // The requests' time-outs count on the world's clock, which here keeps to the wall clock.
    auto last = std::chrono::steady_clock::now();
    const auto until = last + server::testing::kTransferBound;
    // `season` is tested for having a value, not for being true, so a refused request ends the
    // wait as well as a granted one. Both answers are needed; otherwise the loop runs to the time
    // bound.
    while (!(reached.season && pressed) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto now = std::chrono::steady_clock::now();
        host->Frame(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    EXPECT_TRUE(pressed) << "the search never settled";
    // Read before the disconnect below, so that it tells how the search itself ended.
    reached.connected = services->Client().isConnected && services->Client().isMatching;
    if (reached.connected) services->Client().ForceDisconnect();
    host->Frame(0.2);
    return reached;
}

TEST(BattleTlsTest, TheServersOwnCertificateIsTrustedAndNoOther) {
    const auto folder = server::testing::FreshFolder("battle-tls");
    const Certificate real = server::testing::MakeCertificate(folder / "certs", "backend");
    // Made the same way as the real one but not given to the backend, so it stands for a
    // well-formed certificate of somebody else.
    const Certificate stranger = server::testing::MakeCertificate(folder / "certs", "stranger");
    server::BackendOptions options = server::testing::OptionsFor(folder / "data");
    options.tlsCertificate = real.certificate;
    options.tlsPrivateKey = real.key;
    auto backend = server::testing::StartOrFail(options);
    ASSERT_TRUE(backend);
    ASSERT_TRUE(backend->Url().starts_with("https://"));
    SteadyClock steady;
    // The account's own requests go over TLS too, so this peer has to trust the real certificate
    // or the sign-in would fail before the battle is tried.
    server::testing::Peer account(*backend, steady, {.caFile = real.certificate});
    ASSERT_EQ(account.SignIn(501, std::string(server::testing::kToken) + "501").value("status", ""), "OK");
    const auto login = account.Call("/user/login");
    ASSERT_TRUE(login);
    const std::string token = login->value("battle_token", "");
    ASSERT_FALSE(token.empty());
    const wire::BattleKey key = server::testing::BattleKeyOf(folder / "data");

    // The accepted case runs first with the same address, key and token as the refused ones. That
    // leaves the certificate as the difference when the later tries fail.
    const Reached trusted = TryTheBattle(backend->Url(), key, token, real.certificate);
    EXPECT_EQ(trusted.season, std::optional<bool>(true));
    EXPECT_TRUE(trusted.connected);
    // Two ways to be wrong: trusting a different certificate, and naming none, which leaves the
    // system's own.
    for (const auto& other : {std::optional<std::filesystem::path>(stranger.certificate), std::optional<std::filesystem::path>()}) {
        const Reached refused = TryTheBattle(backend->Url(), key, token, other);
        EXPECT_EQ(refused.season, std::optional<bool>(false)) << other.value_or("the system's");
        EXPECT_FALSE(refused.connected) << other.value_or("the system's");
    }
    // The backend is stopped before its data folder is deleted under it.
    backend.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zv::battle::testing
