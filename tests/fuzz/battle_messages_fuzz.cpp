// Battle frames into the game: after the client has connected and asked for a match, each line of the bytes
// arrives from the server as one message, sealed with the shared key (so that it reaches the message handling),
// and the first line also as it stands. The client must never fail, and once it has let go of the connection it
// must be able to connect and ask again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/clock.h"
#include "modes/battle/battle_client.h"
#include "modes/battle/battle_session.h"
#include "tests/modes/battle_scripted.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zv::battle;
    using namespace zv::battle::testing;
    if (size == 0) return 0;
    zv::ManualClock clock;
    zv::ManualCalendar calendar{1'800'000'000'000};
    BattleSession session;
    ScriptedSocket socket;
    ScriptedHost host;
    host.battleScene = (data[0] & 1) != 0;
    BattleInfoManager client{{"http://127.0.0.1:9/", TestKey()}, session, socket, host, clock, calendar};
    client.StartMatchButtonPressed("token-1");
    socket.Accept();
    client.Update();

    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    bool first = true;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (first && (data[0] & 2)) socket.DeliverRaw(std::string(line));
        first = false;
        socket.events.emplace_back(zv::net::WsMessage{zv::wire::SealBattleFrame(TestKey(), line)});
        clock.Advance(0.05);
        client.Update();
        if (data[0] & 4) {
            client.UpdateScore(1000, 10, 1, 1, 1, false);
            client.BanChart(static_cast<int>(line.size() % 7) - 1);
            client.PlayerReady();
        }
    }
    for (int i = 0; i < 20; ++i) {
        clock.Advance(0.5);
        client.Update();
    }
    // Let go of whatever is left and ask again: a new connection must start.
    client.ForceDisconnect();
    for (int i = 0; i < 4; ++i) {
        clock.Advance(0.5);
        client.Update();
    }
    const int before = socket.connects;
    client.StartMatchButtonPressed("token-1");
    client.Update();
    if (socket.connects == before && !client.IsConnected()) std::abort();
    return 0;
}
