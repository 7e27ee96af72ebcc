// A chart from text and hand-driven clocks for judging without a scene: the judge clock is song time and the
// input clock runs a fixed distance ahead of it, as the real ones do.
#pragma once
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "play/judge/judge_session.h"

#include <memory>
#include <string>
#include <vector>

namespace zv::testing {

inline std::unique_ptr<Chart> ParseChart(const std::string& text) {
    ParsaZorv parser;
    parser.Execute(text);
    return std::move(parser.chart);
}

// The input clock reads song time plus this: touches are stamped on it.
inline constexpr double kInputAhead = 1000.0;

struct ManualJudgeClocks final : JudgeClocks {
    float song = 0.0f;
    [[nodiscard]] float JudgeTime() const override { return song; }
    [[nodiscard]] double InputNow() const override { return static_cast<double>(song) + kInputAhead; }
};

struct RecordingHost final : JudgeHost {
    int life = 1'000'000;
    std::vector<std::pair<EJudgeResult, float>> hp;
    int special = 0;
    std::vector<bool> apfc;
    bool playing = true;
    void AddHP(EJudgeResult result, float multiplier) override { hp.emplace_back(result, multiplier); }
    void AddHPSpecial(int delta) override { special += delta; }
    void ActivateAPFCEffect(bool isFC) override { apfc.push_back(isFC); }
    [[nodiscard]] bool IsSongPlaying() const override { return playing; }
};

// A touch script line: song seconds, id, phase, position in the judge frame.
struct ScriptTouch {
    double time;
    int id;
    TouchPhase phase;
    float x;
    float y;
};

inline TouchEvent Stamped(const ScriptTouch& t) {
    // The judge frame is the screen here: the normaliser is the identity.
    return {t.phase, t.id, t.x, t.y, t.time + kInputAhead};
}

inline FluidTouchExp::Normaliser Identity() {
    return [](glm::vec2 p) { return p; };
}

// Plays the script at `fps` frames a second until `end`, each frame pumping the events stamped up to its time.
inline void PlayScript(JudgeSession& session, ManualJudgeClocks& clocks, const std::vector<ScriptTouch>& script,
                       double fps, double end) {
    std::size_t next = 0;
    std::vector<TouchEvent> frame;
    for (long k = 0;; ++k) {
        const double now = static_cast<double>(k) / fps - 1.0;
        if (now > end) break;
        clocks.song = static_cast<float>(now);
        frame.clear();
        while (next < script.size() && script[next].time <= now) frame.push_back(Stamped(script[next++]));
        session.Update(static_cast<float>(1.0 / fps), now);
        session.Pump(frame);
    }
}

}  // namespace zv::testing
