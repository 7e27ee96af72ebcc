// The online battle of one run: the state holder the screens poll, the socket client, the HTTP calls and the
// game around them, made once and kept as a world service. Each frame the client and the calls are polled before
// the screens update. The play's end reports a battle play through here.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/signal.h"
#include "core/save/best_score.h"
#include "modes/battle/battle_calls.h"
#include "modes/battle/battle_client.h"
#include "modes/battle/battle_ports.h"
#include "modes/battle/battle_session.h"

namespace zv {
class Clock;
class World;
}  // namespace zv

namespace zv::battle {

struct BattleServicesOptions {
    std::string serverUrl;  // http(s)://host:port of the battle server
    wire::BattleKey key;
    BattleSession* session = nullptr;  // none: the shared holder
    std::unique_ptr<BattleSocket> socket;  // none: the engine's WebSocket
    // A PEM file that the requests and the engine's WebSocket trust in place of the system's certificates, for a
    // battle server with a certificate of its own; none: the system's.
    std::optional<std::filesystem::path> serverCertificate;
};

class BattleServices {
public:
    // Made by Install.
    BattleServices(World& world, BattleServicesOptions options);
    ~BattleServices();

    // Makes the services, registers them with the world and polls them before every frame's updates.
    static std::shared_ptr<BattleServices> Install(World& world, BattleServicesOptions options);

    [[nodiscard]] BattleSession& Session() { return *session_; }
    [[nodiscard]] BattleInfoManager& Client() { return *client_; }
    [[nodiscard]] BattleCalls& Calls() { return *calls_; }
    [[nodiscard]] int BusyHolds() const;
    // Lets go of the hold a call with a callback took on the busy overlay.
    void ReleaseBusy();

    // Uploads a battle play to the game backend and gives its result id, or none when the upload failed. Set
    // by whoever holds the backend client; without it the play is reported with no result.
    std::function<void(const BestScoreItem&, std::function<void(std::optional<std::string>)>)> uploadPlay;
    // The play's end: upload, then the end-of-play report to the battle server.
    void ReportBattlePlay(const BestScoreItem& record);

    // The device's local time for the open hours: minutes of the day and the zone's offset.
    [[nodiscard]] int LocalMinuteOfDay() const;
    [[nodiscard]] int UtcOffsetMinutes() const;
    [[nodiscard]] bool IsWithinOpenTimes() const { return session_->IsWithinOpenTimes(LocalMinuteOfDay()); }

private:
    class Host;
    class Overlay;
    World* world_;
    BattleSession* session_;
    std::unique_ptr<BattleSocket> socket_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<Overlay> overlay_;
    std::unique_ptr<net::HttpClient> http_;
    std::unique_ptr<BattleInfoManager> client_;
    std::unique_ptr<BattleCalls> calls_;
    std::vector<Connection> hooks_;
};

// The game's battle: the services on the battle server at `serverUrl` with the frame key `keyText`, trusting
// `serverCertificate` when given (as the game's other requests do), and the play's end reporting battle plays
// through them. Nothing (a warning) when the key is no key.
std::shared_ptr<BattleServices> InstallForGame(World& world, const std::string& serverUrl, const std::string& keyText,
                                               std::optional<std::filesystem::path> serverCertificate = std::nullopt);

// The battle services of a world, or none when the game runs without a battle server.
[[nodiscard]] BattleServices* BattleOf(World& world);

}  // namespace zv::battle
