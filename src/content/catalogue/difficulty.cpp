/*
 * Converts difficulties between enum values, names and bit masks, using tables indexed by the
 * enum's number. Conversions from an enum value go through IndexOf, which throws std::out_of_range
 * instead of letting a bad number index a table. Name lookups scan the full names and turn the
 * position found back into the enum.
 */
#include "content/catalogue/difficulty.h"

#include <fmt/format.h>

#include <stdexcept>

namespace zv {
namespace {

// The order must follow the enum, since IndexOf's result is the subscript. Changing a name here
// changes the chart keys that Paddr::Chart builds.
constexpr std::array<std::string_view, kDifficultyCount> kLowerNames = {"detected", "invaded", "massive", "zorvane",
                                                                        "chaotic"};

int IndexOf(EDifficulty difficulty) {
    const int index = static_cast<int>(difficulty);
    if (index < 0 || index >= kDifficultyCount) {
        throw std::out_of_range(fmt::format("no difficulty has the number {}", index));
    }
    return index;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below, and a name that is only a prefix of the other fails
    // here.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string_view FullName(EDifficulty difficulty) {
    return difficultyFullNames[IndexOf(difficulty)];
}
std::string_view ShortName(EDifficulty difficulty) {
    return difficultyShortNames[IndexOf(difficulty)];
}
std::string_view LowerName(EDifficulty difficulty) {
    return kLowerNames[IndexOf(difficulty)];
}

EDifficulty GetDifficultyEnumFromFullName(std::string_view name) {
    for (int i = 0; i < kDifficultyCount; ++i) {
        if (difficultyFullNames[i] == name) return static_cast<EDifficulty>(i);
    }
    throw std::out_of_range(fmt::format("no difficulty is named \"{}\"", name));
}

EDifficulty ToEDifficulty(std::string_view name) {
    for (int i = 0; i < kDifficultyCount; ++i) {
        if (EqualsIgnoringAsciiCase(difficultyFullNames[i], name)) return static_cast<EDifficulty>(i);
    }
    throw std::out_of_range(fmt::format("no difficulty is named \"{}\"", name));
}

int ToDifficultyMask(std::span<const EDifficulty> difficulties) {
    int mask = 0;
    // Invaded and Massive give 2 | 4 = 6. A repeated difficulty sets the same bit again, and an
    // empty span gives 0.
    for (const EDifficulty difficulty : difficulties) mask |= 1 << IndexOf(difficulty);
    return mask;
}

int ToDifficultyMask(std::initializer_list<EDifficulty> difficulties) {
    // The span only borrows the list's elements, which live until this call returns.
    return ToDifficultyMask(std::span<const EDifficulty>(difficulties.begin(), difficulties.size()));
}

}  // namespace zv
