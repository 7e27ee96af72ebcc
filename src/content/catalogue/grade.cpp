/*
 * Maps scores to grades, and grades to and from names, through tables in enum order.
 */
#include "content/catalogue/grade.h"

#include <fmt/format.h>

#include <stdexcept>

namespace zv {

Grade CalculateGrade(int score) {
    for (int i = 0; i < kGradeCount; ++i) {
        // The thresholds must fall from entry to entry for the first hit to be the best grade:
        // 985000 misses the first three and meets 980000 at index 3, which is AAA.
        if (score >= GradeScore[i]) return static_cast<Grade>(i);
    }
    // Reached only by negative scores, as the last threshold is 0.
    return Grade::D;
}

Grade GetGradeEnumFromName(std::string_view name) {
    for (int i = 0; i < kGradeCount; ++i) {
        if (GradeNames[i] == name) return static_cast<Grade>(i);
    }
    throw std::out_of_range(fmt::format("no grade is named \"{}\"", name));
}

std::string_view GradeName(Grade grade) {
    const int index = static_cast<int>(grade);
    if (index < 0 || index >= kGradeCount) throw std::out_of_range(fmt::format("no grade has the number {}", index));
    return GradeNames[index];
}

}  // namespace zv
