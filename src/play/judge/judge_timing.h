// When a moment is judgeable for a note and what it is worth: a list of windows, tried in order. All sums and
// comparisons are single precision, as the stored scores were made with them.
#pragma once
#include "play/judge/judge_result.h"

#include <functional>
#include <utility>
#include <vector>

namespace zv {

struct JudgeSystemConstants {
    // The priority that goes with no result.
    static constexpr int LowestPriority = 1073741823;
};

struct TimingAnswer {
    EJudgeResult result = EJudgeResult::None;
    int priority = JudgeSystemConstants::LowestPriority;
};

class IJudgeTiming {
public:
    virtual ~IJudgeTiming() = default;
    [[nodiscard]] virtual TimingAnswer TimeToResultWithPriority(float playTimeSecs, float noteTimeSecs) const = 0;
    [[nodiscard]] virtual bool IsJudgable(float playTimeSecs, float noteTimeSecs) const = 0;
};

class StaticListJudgeTiming : public IJudgeTiming {
public:
    using Condition = std::function<bool(float playTime, float noteTime)>;
    struct Entry {
        Condition condition;
        EJudgeResult result;
        int priority;
    };

    // The first entry whose condition holds.
    [[nodiscard]] TimingAnswer TimeToResultWithPriority(float playTimeSecs, float noteTimeSecs) const override;
    // Any entry with a real result whose condition holds, tried from the last.
    [[nodiscard]] bool IsJudgable(float playTimeSecs, float noteTimeSecs) const override;

    void Add(Condition condition, EJudgeResult result, int priority) {
        entries_.push_back({std::move(condition), result, priority});
    }

private:
    std::vector<Entry> entries_;
};

// A perfect window inside a good window, both centred on the note; the windows are read at every call.
class SimpleJudgeTiming : public StaticListJudgeTiming {
public:
    SimpleJudgeTiming();
    [[nodiscard]] virtual float PerfectTime() const = 0;
    [[nodiscard]] virtual float GoodTime() const = 0;
    [[nodiscard]] virtual float MissTime() const = 0;
};

// The windows of every note of a play.
class NoteTimer final : public SimpleJudgeTiming {
public:
    [[nodiscard]] float PerfectTime() const override { return 0.06f; }
    [[nodiscard]] float GoodTime() const override { return 0.12f; }
    [[nodiscard]] float MissTime() const override { return 0.13f; }
    // The one instance every judger shares.
    [[nodiscard]] static const NoteTimer& Shared();
};

// A timing that answers only while an extra condition holds.
class ExtraConditionJudgeTiming final : public IJudgeTiming {
public:
    ExtraConditionJudgeTiming(const IJudgeTiming& wrapped, StaticListJudgeTiming::Condition extra)
        : wrapped_(&wrapped), extra_(std::move(extra)) {}
    [[nodiscard]] TimingAnswer TimeToResultWithPriority(float playTimeSecs, float noteTimeSecs) const override;
    [[nodiscard]] bool IsJudgable(float playTimeSecs, float noteTimeSecs) const override;
    [[nodiscard]] const IJudgeTiming& WrappedTiming() const { return *wrapped_; }

private:
    const IJudgeTiming* wrapped_;
    StaticListJudgeTiming::Condition extra_;
};

}  // namespace zv
