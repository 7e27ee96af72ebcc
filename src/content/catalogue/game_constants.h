// Constants of the play field shared by charts, the judge and the views: the edges, the kinds of note, the length
// of each edge, and the data-particle prices of opening the Massive difficulty.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zv {

// Edges of the 12 by 9 judge frame, and the space inside it.
inline constexpr int LEFT = 0;
inline constexpr int RIGHT = 1;
inline constexpr int UP = 2;
inline constexpr int DOWN = 3;
inline constexpr int SPACE = 4;
inline constexpr std::string_view EDGES = "LRUD";  // one letter per edge, by number
inline constexpr std::array<std::string_view, 4> EdgesFullName = {"Left", "Right", "Up", "Down"};

// Kinds of note. Edge and space notes store TAP or LINK; a snake point stores SNAKEDELTA; a snake head registers
// with the simultaneous-note cache as SNAKE.
inline constexpr int TAP = 0;
inline constexpr int LINK = 1;
inline constexpr int STAP = 2;
inline constexpr int SLINK = 3;
inline constexpr int SNAKE = 4;
inline constexpr int SNAKEDELTA = 2;

// Size of the judge frame in field units.
inline constexpr int kFieldWidth = 12;
inline constexpr int kFieldHeight = 9;

// The length of an edge in field units: 12 for up and down, 9 for left, right and anything else.
[[nodiscard]] constexpr int SideCooSize(int edge) {
    return (edge == UP || edge == DOWN) ? kFieldWidth : kFieldHeight;
}

// (chart level, data particles) in the order the price list is authored.
inline constexpr std::array<std::pair<int, int>, 8> UnlockMassiveFeatureRequireDataParticleAmount = {
    {{10, 5000}, {11, 5000}, {12, 5000}, {13, 10000}, {14, 10000}, {15, 10000}, {16, 15000}, {17, 15000}}};

// The price of the first entry with that level, or nothing when the list has none.
[[nodiscard]] std::optional<int> FindMassiveUnlockPrice(int level);

// As FindMassiveUnlockPrice, but a level without a price throws GameSystemException whose message is the text the
// player is shown for it (MassivePriceMissingBody); the caller that has a dialog queue shows it with
// kMassivePriceMissingTitle. The plus flag does not change the price.
[[nodiscard]] int GetMassiveUnlockRequireDataParticleAmount(int level, bool plus);

inline constexpr std::string_view kMassivePriceMissingTitle = "错误：数据缺失";
[[nodiscard]] std::string MassivePriceMissingBody(int level);

// The device preference that would turn the scroll direction; nothing writes it, so its default stands.
inline constexpr std::string_view kScrollDirPrefKey = "scroll_dir_pref";
inline constexpr int kScrollDirPrefDefault = 1;

}  // namespace zv
