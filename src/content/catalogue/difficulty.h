// The difficulties a track's charts come in, with the names and colours every screen shows for them. Their full
// names, lower-cased, end every chart's asset key and best-score key.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>

#include "content/catalogue/rgba.h"

namespace zv {

enum class EDifficulty { Detected = 0, Invaded = 1, Massive = 2, Zorvane = 3, Chaotic = 4 };

inline constexpr int kDifficultyCount = 5;

// Integer forms used where a difficulty is stored as a number (there is none for Chaotic).
inline constexpr int DETECTED = 0;
inline constexpr int INVADED = 1;
inline constexpr int MASSIVE = 2;
inline constexpr int ZORVANE = 3;

inline constexpr Rgba ThemeColor = Rgba::FromBytes(255, 151, 49, 255);
inline constexpr Rgba ThemePurple = Rgba::FromBytes(95, 26, 245, 255);

inline constexpr std::array<std::string_view, kDifficultyCount> difficultyFullNames = {"Detected", "Invaded", "Massive",
                                                                                       "Zorvane", "Chaotic"};
inline constexpr std::array<std::string_view, kDifficultyCount> difficultyShortNames = {"DET", "IVD", "MSV", "ZRV",
                                                                                        "CHT"};
inline constexpr std::array<Rgba, kDifficultyCount> DifficultyColors = {
    Rgba::FromBytes(63, 203, 255, 255), Rgba::FromBytes(255, 107, 107, 255), Rgba::FromBytes(235, 136, 255, 255),
    ThemeColor, Rgba::FromBytes(112, 112, 112, 255)};
inline constexpr std::array<Rgba, kDifficultyCount> DifficultyColorsDark = {
    Rgba::FromBytes(7, 24, 75, 255), Rgba::FromBytes(58, 6, 6, 255), Rgba::FromBytes(51, 10, 39, 255), ThemeColor,
    Rgba::FromBytes(96, 96, 96, 255)};

[[nodiscard]] std::string_view FullName(EDifficulty difficulty);
[[nodiscard]] std::string_view ShortName(EDifficulty difficulty);

// The full name in lower case by ASCII rules, whatever the locale: "invaded".
[[nodiscard]] std::string_view LowerName(EDifficulty difficulty);

// Exact match on the full name; throws std::out_of_range for any other text.
[[nodiscard]] EDifficulty GetDifficultyEnumFromFullName(std::string_view name);

// Full name compared ignoring case by ASCII rules, so "massive" and "CHAOTIC" match in every locale; throws
// std::out_of_range for a name that no difficulty has.
[[nodiscard]] EDifficulty ToEDifficulty(std::string_view name);

// Bit d set for every difficulty d given.
[[nodiscard]] int ToDifficultyMask(std::span<const EDifficulty> difficulties);
[[nodiscard]] int ToDifficultyMask(std::initializer_list<EDifficulty> difficulties);

// The filter cycle of the screens that count plays by difficulty: all (-1), Detected, Invaded, Massive, all again.
[[nodiscard]] constexpr int NextDifficulty(int current) {
    return current >= 2 ? -1 : current + 1;
}

}  // namespace zv
