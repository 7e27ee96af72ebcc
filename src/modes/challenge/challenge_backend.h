// What the course screens ask of the game backend: the wallet to check a course's cost against, a ranked run's
// start, the upload of each track play and the run's report. `BackendChallenge` speaks through the backend
// client; the app registers one as a world service.
#pragma once

#include <functional>
#include <string>

#include "core/save/best_score.h"
#include "engine/routine/routine.h"

namespace zv {
class BackendAPI;
struct SaveState;
}  // namespace zv

namespace zv::challenge {

class ChallengeBackend {
public:
    virtual ~ChallengeBackend() = default;
    [[nodiscard]] virtual int DataParticles() const = 0;
    // Each runs on the backend's persistent host and survives a scene change; `done` runs when it has ended.
    // A run's start leaves its id in `Session`.
    virtual void StartRun(const std::string& rankId, std::function<void()> done) = 0;
    // done(true) once the backend holds the play; its result id then is in `Session`.
    virtual void UploadTrack(const BestScoreItem& play, std::function<void(bool)> done) = 0;
    virtual void ReportRun(int stars, bool clear, std::function<void()> done) = 0;
};

class BackendChallenge final : public ChallengeBackend {
public:
    BackendChallenge(BackendAPI& api, SaveState& save) : api_(&api), save_(&save) {}
    [[nodiscard]] int DataParticles() const override;
    void StartRun(const std::string& rankId, std::function<void()> done) override;
    void UploadTrack(const BestScoreItem& play, std::function<void(bool)> done) override;
    void ReportRun(int stars, bool clear, std::function<void()> done) override;

private:
    BackendAPI* api_;
    SaveState* save_;
};

}  // namespace zv::challenge
