// Player values that come from the server's user information and live in memory only: rating, balances and the
// styles worn. The player dictionary's setters bump the save's version so that displays refresh.
#pragma once

#include <optional>
#include <string>

namespace zv {

// A title style: an achievement name and, for a per-track style, its track address. Names stay text here; the
// achievements layer parses them.
struct StyleTitle {
    std::string achievement = "NWelcomeBack";
    std::optional<std::string> trackAddr;
    friend bool operator==(const StyleTitle&, const StyleTitle&) = default;
};

inline constexpr const char* kDefaultBackground = "BGDefault";

struct PlayerValues {
    int rating = 0;
    int dataParticle = 0;
    int navidata = 0;
    int isFoolSp = 0;
    int maxClearCommonChallenge = 0;
    std::string currentBackground = kDefaultBackground;
    StyleTitle currentTitle;
};

}  // namespace zv
