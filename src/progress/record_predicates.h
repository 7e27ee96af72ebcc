// Questions about a chart's best record: full score, all perfect, full combo, cleared, played. A chart with no
// record meets none. The any-difficulty forms ask the three base difficulties only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "content/catalogue/difficulty.h"

namespace zv {

struct SaveState;

// The record condition of a table row. A value outside these never holds.
enum class TargetCondition : int32_t { Clear = 0, FC = 1, AD = 2, MAX = 3 };

class RecordPredicates {
public:
    static constexpr int kFullScore = 1010000;

    explicit RecordPredicates(SaveState& save) : save_(&save) {}

    [[nodiscard]] bool IsMax(const std::string& addr, EDifficulty difficulty) const;
    [[nodiscard]] bool IsAD(const std::string& addr, EDifficulty difficulty) const;
    [[nodiscard]] bool IsFC(const std::string& addr, EDifficulty difficulty) const;
    [[nodiscard]] bool IsCleared(const std::string& addr, EDifficulty difficulty) const;
    [[nodiscard]] bool IsPlayed(const std::string& addr, EDifficulty difficulty) const;
    [[nodiscard]] bool Meets(const std::string& addr, EDifficulty difficulty, TargetCondition condition) const;

    // Detected, then Invaded, then Massive; the first that meets it answers.
    [[nodiscard]] bool IsAnyDifficulty(const std::string& addr, TargetCondition condition) const;
    [[nodiscard]] bool IsAnyDifficultyMAX(const std::string& addr) const;
    [[nodiscard]] bool IsAnyDifficultyAD(const std::string& addr) const;
    [[nodiscard]] bool IsAnyDifficultyFC(const std::string& addr) const;
    [[nodiscard]] bool IsAnyDifficultyCleared(const std::string& addr) const;
    [[nodiscard]] bool IsAnyDifficultyPlayed(const std::string& addr) const;

    // The best score on a difficulty; none without a record.
    [[nodiscard]] std::optional<int> Score(const std::string& addr, EDifficulty difficulty) const;

private:
    [[nodiscard]] std::optional<int> Flags(const std::string& addr, EDifficulty difficulty) const;

    SaveState* save_;
};

}  // namespace zv
