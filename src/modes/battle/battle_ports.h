// What the battle client needs from outside: a WebSocket, and the game around it (the play flag, the scene
// change to the menu, localised texts, the last play's timing counts). Connected once by the application.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/websocket_client.h"

namespace zv::battle {

class BattleSocket {
public:
    virtual ~BattleSocket() = default;
    // Starts a fresh connection, dropping any earlier one; its outcome arrives through Poll().
    virtual void Connect(const std::string& url, std::vector<std::pair<std::string, std::string>> headers) = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    // False when the socket is not open.
    virtual bool SendText(std::string text) = 0;
    virtual void Close(int code, std::string reason) = 0;
    virtual void Dispose() = 0;
    [[nodiscard]] virtual std::vector<net::WsEvent> Poll() = 0;
};

struct MatchPreferences {
    bool hideName = false;    // the device preference "global_show_player_name" is 2
    bool hideRating = false;  // "global_rating_display_way" is 2
    int playerLevel = 0;      // the total story exploration level
};

class BattleHost {
public:
    [[nodiscard]] virtual MatchPreferences Preferences() const = 0;
    virtual ~BattleHost() = default;
    [[nodiscard]] virtual bool IsBattleScene() const = 0;
    virtual void GoToMenu() = 0;
    [[nodiscard]] virtual std::string Text(const std::string& key) const = 0;
    // Decrypted early, decrypted late, received early, received late of the last play.
    [[nodiscard]] virtual std::array<int, 4> LastJudgeDetails() const = 0;
};

}  // namespace zv::battle
