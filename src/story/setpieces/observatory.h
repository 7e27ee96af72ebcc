// The observatory set-piece: played from chapter four, the observatory's song passes through three scored phases
// (the prepare bars, the three towers, the nine ropes) fed by the judgements, with help that grows with every
// failed attempt until the first clear.
#pragma once

#include "play/play_mode_plugin.h"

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
