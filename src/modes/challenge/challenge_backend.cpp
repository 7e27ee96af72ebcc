/*
 * Turns three backend calls into routines run by the client's host, each wrapped so that `done`
 * fires once the awaited work has ended; an empty `done` is skipped. The client and the save are
 * held by pointer and must outlive this object.
 */
#include "modes/challenge/challenge_backend.h"

#include <memory>

#include "core/save/dict_storage.h"
#include "online/backend/backend_api.h"

namespace zv::challenge {
namespace {

Routine Then(Routine work, std::function<void()> done) {
    co_await work;
    if (done) done();
}

// The callback writes through a shared flag, so a copy of it still sets the value read after the
// await.
Routine Upload(BackendAPI* api, BestScoreItem play, std::function<void(bool)> done) {
    auto held = std::make_shared<bool>(false);
    std::function<void(bool)> callback = [held](bool ok) { *held = ok; };
    Routine upload = api->ScoreUploadRoutine(std::move(play), std::move(callback));
    co_await upload;
    // The client calls back only on success: an upload that ended without it failed.
    if (done) done(*held);
}

}  // namespace

int BackendChallenge::DataParticles() const { return DictStorage(*save_).DataParticle(); }

void BackendChallenge::StartRun(const std::string& rankId, std::function<void()> done) {
    api_->Run(Then(api_->RankStartPlayRoutine(rankId), std::move(done)));
}

void BackendChallenge::UploadTrack(const BestScoreItem& play, std::function<void(bool)> done) {
    api_->Run(Upload(api_, play, std::move(done)));
}

void BackendChallenge::ReportRun(int stars, bool clear, std::function<void()> done) {
    api_->Run(Then(api_->RankResultRoutine(stars, clear), std::move(done)));
}

}  // namespace zv::challenge
