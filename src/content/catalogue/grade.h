// The grades a play earns from its score (out of 1,010,000), best first, with the names screens and keys use.
#pragma once

#include <array>
#include <string_view>

namespace zv {

enum class Grade { InfinityPlus = 0, Infinity, AAAPlus, AAA, AAPlus, AA, APlus, A, B, C, D };

inline constexpr int kGradeCount = 11;

inline constexpr std::array<std::string_view, kGradeCount> GradeNames = {"INF+", "INF", "AAA+", "AAA", "AA+", "AA",
                                                                         "A+",   "A",   "B",    "C",   "D"};
// The least score of each grade.
inline constexpr std::array<int, kGradeCount> GradeScore = {1009000, 1000000, 990000, 980000, 970000, 950000,
                                                            930000,  900000,  850000, 800000, 0};

// The first grade whose least score the score reaches; "D" for any score below all of them, negative ones too.
[[nodiscard]] Grade CalculateGrade(int score);

// The grade of exactly that name; throws std::out_of_range for any other text.
[[nodiscard]] Grade GetGradeEnumFromName(std::string_view name);

[[nodiscard]] std::string_view GradeName(Grade grade);

}  // namespace zv
