// The observatory set-piece: played from chapter four, the observatory's song passes through three scored phases
// (the prepare bars, the three towers, the nine ropes) fed by the judgements, with help that grows with every
// failed attempt until the first clear.
#pragma once

#include "engine/render/color.h"
#include "play/play_mode_plugin.h"

#include <glm/vec2.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {
struct SaveState;
}

namespace zv::story {

class ObservatorySetPiece {
public:
    enum class State { Immune = 0, Prepare = 1, Tower = 2, Rope = 3 };
    static constexpr int kFull = 10000;

    // Help from the save: the failed attempts while the observatory has never been cleared.
    ObservatorySetPiece(int obsProgress, int failedTimes, int difficulty);

    void OnJudge(EJudgeResult judge, int direction);
    // Runs the schedule up to the song time `now` and updates the display values and the failure test.
    void Tick(float now, float dt);

    [[nodiscard]] State Phase() const { return state_; }
    [[nodiscard]] int PreparePoint() const { return preparePoint_; }
    [[nodiscard]] std::array<int, 3> TowerPoints() const { return {towerL_, towerR_, towerFar_}; }
    [[nodiscard]] int RopePoint() const { return ropePoint_; }
    [[nodiscard]] int HelpLevel() const { return helpLevel_; }
    [[nodiscard]] bool IsFailed() const { return failed_; }
    [[nodiscard]] bool IsEnded() const { return ended_; }
    // The failure effect has run its 1.2 s.
    [[nodiscard]] bool CanDie() const { return failed_ && sinceFailure_ >= 1.2f; }
    // Display: the prepare percentage, the alpha of each rope, the tower bars' fills.
    [[nodiscard]] int PreparePercent() const;
    [[nodiscard]] float RopeAlpha(int rope) const;
    [[nodiscard]] std::vector<std::string> Log() const { return log_; }

private:
    void When(float time, std::function<void()> action);

    struct Event {
        float time;
        std::function<void()> action;
        bool done = false;
    };
    std::vector<Event> events_;
    State state_ = State::Immune;
    int difficulty_ = 0;
    int preparePoint_ = 0;
    int towerL_ = 0, towerR_ = 0, towerFar_ = 0;
    int ropePoint_ = 9;
    int helpLevel_ = 0;
    bool failed_ = false;
    bool ended_ = false;
    float sinceFailure_ = 0;
    std::vector<std::string> log_;
};

// What the set-piece shows at a song time: the side bars and their bases, the towers rising and sinking, the clean
// towers, the station, the ropes and the two markers, as the schedule of the set-piece moves them. Positions are
// in the play's units (the bars' side groups at x = -6.4 and 6.4); the drawing maps them onto its canvas.
struct ObservatoryLook {
    float canvasAlpha = 0;
    bool sides = false;            // L, R, the bars, the bases and the number boxes
    float baseFill = 0;            // the bar bases' fill
    Color baseColor{0, 0, 0, 0};
    Color barColor{1, 1, 1, 1};
    bool towerLook = false;        // the side bars' tower look (else the prepare look)
    float glitch = 0;              // the side bars' glitch scale
    bool towers = false;
    std::array<glm::vec2, 4> towerAt{};  // left, right, far, bottom
    float towerAlpha = 0;
    float bottomGrey = 0;
    bool cleanTowers = false;
    std::array<glm::vec2, 3> cleanAt{};  // left, right, far
    float cleanAlphaSide = 0, cleanAlphaFar = 0;
    float farBarAlpha = 0;
    bool station = false;
    float stationNoise = 0;        // the noise's progress, 0 to 1; 1 is plain white
    bool ropes = false;
    std::array<float, 9> ropeShown{};    // how far each rope is drawn in, times its base alpha
    float squareL = 1, squareR = 1;
    float closeFill = -1;          // after 147 s: how far the three bars have filled towards 1; -1 not yet
    int flicker = -1;              // after 149 s: the closing flicker's step, -1 none
};
[[nodiscard]] ObservatoryLook ObservatoryLookAt(float now);
// The base alpha of rope i: the two that hold the markers stand out.
[[nodiscard]] float RopeBaseAlpha(int rope);

// The set-piece as the play controller's plug-in; it draws its bars over the play.
class GameplayObservatoryPlugin final : public PlayModePlugin {
public:
    explicit GameplayObservatoryPlugin(std::function<int(const char*)> saveValue);
    void Init(GameControl& game) override;
    [[nodiscard]] bool DecidesEnd() const override { return piece_ != nullptr; }
    [[nodiscard]] bool CanDie() const override { return piece_ && piece_->CanDie(); }
    [[nodiscard]] bool IsEnded() const override { return piece_ && piece_->IsEnded(); }
    void OnJudge(EJudgeResult judge, int direction) override {
        if (piece_) piece_->OnJudge(judge, direction);
    }
    [[nodiscard]] ObservatorySetPiece* Piece() { return piece_.get(); }

private:
    std::function<int(const char*)> saveValue_;
    std::unique_ptr<ObservatorySetPiece> piece_;
};

// Installs the set-piece for the coming play when the observatory is played from chapter four (not in a course
// or a battle), and takes it away for any other play.
void PrepareObservatoryPlay(const std::string& address);

}  // namespace zv::story
