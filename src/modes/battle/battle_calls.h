// The battle server's HTTP calls: the season after login, the player's battle profile, the leaderboard and the
// report of an opponent. Each fills `BattleSession` and calls back exactly once; none throws to its caller. Every
// request gives up after ten seconds and takes its failure path, so no caller waits for ever.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "online/wire/battle_frame.h"

namespace zv {
class Calendar;
}

namespace zv::battle {

class BattleSession;

inline constexpr double kBattleRequestTimeoutSeconds = 10;
inline constexpr double kSeasonRetryWaitSeconds = 1.0;
inline constexpr int kSeasonAttempts = 2;

// The global busy overlay, held once per call that shows it.
class BusyOverlay {
public:
    virtual ~BusyOverlay() = default;
    virtual void Activate() = 0;
    virtual void Inactivate() = 0;
};

struct BattleCallsOptions {
    std::string serverUrl;          // http(s)://host:port
    std::string language = "en";    // the device preference "language"
    wire::BattleKey key;
    int utcOffsetMinutes = 0;       // the device's zone, for the open hours
};

class BattleCalls {
public:
    BattleCalls(BattleCallsOptions options, BattleSession& session, net::HttpClient& http, BusyOverlay& busy,
                const Clock& clock, const Calendar& calendar);

    // Polls the HTTP client and runs the retry wait. Once a frame.
    void Update();

    void GetBattleSeasonInfo(const std::string& battleToken, std::function<void(bool)> result);
    void GetMoreBattleSeasonInfo(const std::string& battleToken, std::function<void(bool)> result = {});
    void GetBattleRankList(const std::string& battleToken);
    // onResult(accepted, text key to show).
    void ReportOpponent(const std::string& battleToken, std::function<void(bool, std::string)> onResult);

private:
    net::HttpRequest Request(const std::string& method, const std::string& path, const std::string& token) const;
    void SeasonAttempt(std::string token, int attempt, std::function<void(bool)> result);

    BattleCallsOptions options_;
    BattleSession& session_;
    net::HttpClient& http_;
    BusyOverlay& busy_;
    const Clock& clock_;
    const Calendar& calendar_;
    net::HttpOwner owner_;
    struct Pending {
        double due;
        std::function<void()> run;
    };
    std::vector<Pending> waits_;
};

}  // namespace zv::battle
