// The live battle service: the queue, pairing, five offered charts, bans, the final chart, readiness, relayed
// scores and the result. It knows nothing of sockets: each connection is a pair of callbacks, and every frame in
// and out is the enciphered text. Thread-safe; `Tick` applies the time-outs on the injected calendar.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "online/wire/battle_frame.h"
#include "server/battle_config.h"

namespace zv {
class Calendar;
}

namespace zv::server {

class BattleRecords;

// Close codes the service uses beyond 1000.
inline constexpr int kCloseBadFrame = 1007;     // a frame that does not decipher or parse
inline constexpr int kCloseReplaced = 4000;     // the same player connected again
inline constexpr int kCloseTimedOut = 4008;     // silent past a deadline

// Deadlines, on the service's clock.
inline constexpr double kBanWindowSeconds = 30;    // the client's countdown is about 21 s
inline constexpr double kReadyWindowSeconds = 30;  // from the final chart to both ready: load and animation
inline constexpr double kPlayLimitSeconds = 900;   // the longest chart, its upload and "donePlaying"

struct BattleLink {
    std::function<void(std::string frame)> send;
    std::function<void(int code, std::string reason)> close;
};

class BattleService {
public:
    using ConnectionId = std::uint64_t;

    BattleService(BattleConfig config, wire::BattleKey key, BattleRecords& records, const Calendar& clock);
    ~BattleService();
    BattleService(const BattleService&) = delete;
    BattleService& operator=(const BattleService&) = delete;

    // An authenticated player's new connection. An older one of the same player is closed first.
    ConnectionId Open(std::int64_t uid, BattleLink link);
    void Receive(ConnectionId connection, std::string_view frame);
    // The connection is gone, for whatever reason: a player who leaves a match loses it.
    void Closed(ConnectionId connection);
    void Tick();

    [[nodiscard]] const BattleConfig& Config() const;
    [[nodiscard]] std::size_t QueuedPlayers() const;
    [[nodiscard]] std::size_t OpenRooms() const;

    class State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace zv::server
