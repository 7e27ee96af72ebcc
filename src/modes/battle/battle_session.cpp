/*
 * Turns the backend's opening slots into the device's local time and clears match state between
 * connections. SetLocalOpenTimes reads `timeSlotsFromBackend` and writes both the periods that
 * IsWithinOpenTimes tests and the text shown to the player, so it has to run again whenever the
 * slots or the zone change. Until it has run there are no periods and the battle counts as closed.
 */
#include "modes/battle/battle_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "base/log.h"

namespace zv::battle {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kServerZoneMinutes = 8 * 60;  // the battle server's times are in UTC+8

// "HH:MM" as hour and minute; a part that is not a number reads as 0.
std::pair<int, int> HourAndMinute(const std::string& text) {
    const auto colon = text.find(':');
    int hour = 0;
    int minute = 0;
    // Without a colon `substr` takes the whole text, so "20" reads as 20:00.
    const std::string hourText = text.substr(0, colon);
    std::from_chars(hourText.data(), hourText.data() + hourText.size(), hour);
    if (colon != std::string::npos) {
        const std::string minuteText = text.substr(colon + 1);
        std::from_chars(minuteText.data(), minuteText.data() + minuteText.size(), minute);
    }
    return {hour, minute};
}

}  // namespace

BattleSession& BattleSession::Instance() {
    static BattleSession holder;
    return holder;
}

std::pair<int, int> AdjustTimeWithOffset(int baseHour, int baseMinute, int offsetMinutes) {
    // The total must not be negative, as `%` would then give negative parts; SetLocalOpenTimes
    // sees to that with its extra day.
    const int total = baseHour * 60 + baseMinute + offsetMinutes;
    return {(total / 60) % 24, total % 60};
}

EDifficulty DifficultyOfWire(int code) {
    switch (code) {
        case 0: return EDifficulty::Detected;
        case 1: return EDifficulty::Invaded;
        case 3: return EDifficulty::Chaotic;
        default: return EDifficulty::Massive;
    }
}

void BattleSession::SetLocalOpenTimes(int utcOffsetMinutes) {
    log::Info("Player Current Time Zone: {}", utcOffsetMinutes);
    // The extra day keeps the shifted times positive.
    const int shift = utcOffsetMinutes - kServerZoneMinutes + kMinutesPerDay;
    LocalOpenTimes.clear();
    _openTimes.clear();
    struct Shown {
        int startHour, startMinute, endHour, endMinute;
    };
    std::vector<Shown> shown;
    for (const auto& slot : timeSlotsFromBackend) {
        const auto [sh, sm] = HourAndMinute(slot.start);
        const auto [eh, em] = HourAndMinute(slot.end);
        const auto [startHour, startMinute] = AdjustTimeWithOffset(sh, sm, shift);
        const auto [endHour, endMinute] = AdjustTimeWithOffset(eh, em, shift);
        const int start = startHour * 60 + startMinute;
        const int end = endHour * 60 + endMinute;
        // A slot that crosses local midnight is split, because the check compares within a single
        // day. At UTC+9, 22:00 to 23:30 becomes 23:00 to 00:30, stored as 1380 to 1440 and 0 to
        // 30. The shown text keeps it as one line.
        if (end < start) {
            LocalOpenTimes.emplace_back(start, kMinutesPerDay);
            LocalOpenTimes.emplace_back(0, end);
        } else {
            LocalOpenTimes.emplace_back(start, end);
        }
        shown.push_back({startHour, startMinute, endHour, endMinute});
    }
    // Only the shown lines need sorting, since a zone shift can reorder them; the check looks
    // through the periods in whatever order they have.
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        return a.startHour * 60 + a.startMinute < b.startHour * 60 + b.startMinute;
    });
    for (const auto& s : shown)
        _openTimes += fmt::format("{:02}:{:02} ~ {:02}:{:02}\n", s.startHour, s.startMinute, s.endHour, s.endMinute);
    log::Info("CurrentOpentTimes: \n{}", _openTimes);
}

bool BattleSession::IsWithinOpenTimes(int localMinuteOfDay) const {
    return std::any_of(LocalOpenTimes.begin(), LocalOpenTimes.end(), [&](const std::pair<int, int>& period) {
        return period.first <= localMinuteOfDay && localMinuteOfDay < period.second;
    });
}

void BattleSession::ResetForNewConnection() {
    // `_isMatchSuccess` and `isMatchSuccess` are separate fields, and both have to be lowered.
    _isMatchConfirm = false;
    _isMatchSuccess = false;
    isMatchSuccess = false;
    opponentReady = false;
    battlePlayersIsReady = false;
    needUpdateScore = false;
    battleIsOver = false;
    enemyNear = 0;
    enemyReceived = 0;
    enemyLost = 0;
    // A failed upload of the last play must not hand its predecessor's result to the next battle.
    battleResultID.clear();
}

}  // namespace zv::battle
