// The battle client's test fixture: a client on a scripted socket and host, with clocks the test moves.
#pragma once

#include <gtest/gtest.h>

#include "modes/battle/battle_client.h"
#include "modes/battle/battle_session.h"
#include "battle_scripted.h"

namespace zv::battle::testing {

class BattleClientTest : public ::testing::Test {
protected:
    // Runs frames of `step` seconds for `seconds` seconds.
    void Run(double seconds, double step = 0.02) {
        client.Update();
        for (double t = 0; t < seconds; t += step) {
            clock.Advance(step);
            client.Update();
        }
    }
    void Connected() {
        client.StartMatchButtonPressed("token-1");
        socket.Accept();
        client.Update();
    }

    ManualClock clock;
    ManualCalendar calendar{1'800'000'000'000};
    BattleSession session;
    ScriptedSocket socket;
    ScriptedHost host;
    BattleInfoManager client{{"http://127.0.0.1:9/", TestKey()}, session, socket, host, clock, calendar};
};

}  // namespace zv::battle::testing
