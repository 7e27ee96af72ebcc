/*
 * Runs the unlock pages of the special songs and launches their plays. A page's Start reads the
 * saved progress to tell a first visit from a return, then sets up its buttons and loads a video;
 * the per-frame code opens the way on once that video has played out. Video errors, failed loads
 * and a video that never shows a frame lead to fallbacks, so the player is not left without a way
 * on. Choosing a difficulty goes through EnterGame, which seeds the progress and hands over to
 * StartSpecialPlay; the seeded values are what make the next Start see a returning player.
 */
#include "story/setpieces/special_entry.h"

#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/unlock_storages.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/game_control.h"
#include "play/judge/judge_session.h"
#include "story/chapters/play_launch.h"
#include "story/chapters/story_road.h"
#include "story/setpieces/observatory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zv::story {

namespace {

constexpr const char* kTarget = "NWAD";

// Negative progress means not entered yet and gives an empty text, while 0 gives "0%".
std::string ProgressText(int value) { return value < 0 ? "" : std::to_string(value) + "%"; }

}  // namespace

// Song or chart may be missing from the catalogue: the selection then carries no difficulty, but
// the load still gets the requested one.
void StartSpecialPlay(World& world, const std::string& address, int difficulty) {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const SongMeta::Item* track = FindSong(address);
    const SongMeta::Chart* chart = track ? ChartOfDifficultyOrNull(*track, static_cast<EDifficulty>(difficulty)) : nullptr;
    if (info) info->SetSelectedTrackAndChart(address, chart ? std::optional<int>(difficulty) : std::nullopt);
    // Every special play sets its own gauge, so that none inherits the previous play's.
    GameControl::SetLifeType(LifeTypeEnum::Default);
    if (address == "s/nwad") GameControl::SetLifeType(LifeTypeEnum::NWAD);
    // Called for all addresses, not just the observatory's, because it also removes the set-piece
    // left by an earlier play.
    PrepareObservatoryPlay(address);
    PlayLoad load;
    load.address = address;
    load.difficulty = static_cast<EDifficulty>(difficulty);
    load.musicKey = Paddr::Music(address);
    load.waitBusy = false;
    StartPlayLoad(world, std::move(load));
}

// Seed comes first, so the progress is written before the sync starts and is at least 0 when the
// sudden-death test reads it. started_ lets only the first call launch; a second tap seeds and
// syncs again but starts no second load.
void SpecialEntry::EnterGame(int difficulty) {
    Seed();
    if (SyncsOnEnter() && road) road->StartSync(true);
    if (!started_) {
        if (std::string(Address()) == "s/cyberneticvampire" && save) {
            // Sudden death holds for a difficulty until its progress reaches 99: 98 still turns it
            // on, 99 turns it off.
            JudgeSession::SpecialCVSuddenDeath = DictStorage(*save).GetCVProgress(difficulty) < 99;
        }
        StartSpecialPlay(GetWorld(), Address(), difficulty);
    }
    started_ = true;
}

// ---- NWAD -------------------------------------------------------------------------------------------------------

void NWADUnlock::Start() {
    // The size test guards index 2, the third main chapter.
    if (StoryMeta::CommonInstance() && StoryMeta::AllMainChapters().size() > 2) {
        SelectChapter(&StoryMeta::AllMainChapters()[2]);
    }
    if (save) {
        DictStorage dict(*save);
        if (dict.GetNWADProgress(0) < 0) dict.UpsertNWADProgress(0, -1);
    }
    if (video) {
        // The callbacks can run after the page is gone, so they hold a Ref and test it before
        // touching the page.
        Ref<NWADUnlock> self = this;
        video->onError = [self](const std::string& message) {
            log::Warning("NWAD unlock video error, skipping: {}", message);
            if (self && self->finalCanvas) self->finalCanvas->SetActive(true);
        };
        video->Load("video/nwad", false, [self](bool ok, const std::string& error) {
            if (ok || !self) return;
            log::Error("Failed to load video: {}", error);
            if (self->finalCanvas) self->finalCanvas->SetActive(true);
        });
    }
}

// Turns one letter wheel and reports through playSound whether the letter came nearer to the
// target. Nearness is the plain alphabet distance, without wrapping: on the first wheel, A to Z
// goes from 13 away from N to 12 and counts as nearer. An equal distance does not.
void NWADUnlock::Change(int index, int delta) {
    if (index < 0 || index > 3) return;
    const char old = guess[index];
    // The second modulo keeps negative steps in range: A with delta -1 gives -1 % 26 = -1, then
    // 25, which is Z.
    const char now = static_cast<char>('A' + ((old - 'A' + delta) % 26 + 26) % 26);
    guess[index] = now;
    const int target = kTarget[index];
    if (playSound) playSound(std::abs(now - target) < std::abs(old - target));
}

// Derives the look from the guess each frame, then handles the solved word. Nothing is
// accumulated, so turning a wheel back restores the earlier look.
void NWADUnlock::Update() {
    float first = 0, all = 0;
    for (int i = 0; i < 4; ++i) {
        const float d = static_cast<float>(guess[i] - kTarget[i]);
        if (i < 3) first += d * d;
        all += d * d;
    }
    // Only the first three letters count here. One of them 13 off already gives s = 1, so a cutoff
    // of 0.85, a displacement of 0.2 and a static alpha of 0.65.
    const float s = std::min(std::sqrt(first) / 13.0f, 1.0f);
    vhsCutoff = 1 - 0.15f * s;
    colorDisplace = 0.2f * s;
    // Only the second and fourth wheels drive the glitch. Their target letters are written out
    // here, so they must change together with kTarget.
    glitch = 0.5f * std::min(static_cast<float>(std::abs(guess[1] - 'W') + std::abs(guess[3] - 'D')) / 26.0f, 1.0f);
    // All four letters count, squared. A single letter 5 off gives t = 0.5, a turn of -45 and half
    // intensity; the right word gives -90 and full intensity.
    const float t = std::clamp(all / 50.0f, 0.0f, 1.0f);
    sunTurn = 90 * t - 90;
    sunIntensity = 1 - t;
    for (int i = 0; i < 4; ++i) {
        if (texts[i]) texts[i]->SetText(std::string(1, guess[i]));
    }
    // The look of it: static over the screen and wheels that shake with the glitch, calm once the word is right.
    if (staticOverlay) staticOverlay->color.a = std::min(1.0f, (1 - vhsCutoff) * 3 + colorDisplace);
    for (Ref<Object>& wheel : wheels) {
        if (!wheel) continue;
        const float shake = 24.0f * glitch;
        const float a = static_cast<float>(std::rand() % 1000) / 1000.0f * 6.2832f;
        if (auto* rect = wheel->GetComponent<RectTransform>()) rect->anchoredPosition = {shake * std::cos(a), shake * std::sin(a)};
    }
    // unlocked_ keeps the final canvas closed until the word is found, since the video is loaded
    // long before it is played.
    if (unlocked_ && video && video->HasShownFrame() && !video->IsPlaying() && finalCanvas) finalCanvas->SetActive(true);
    if (VideoStalled() && finalCanvas) finalCanvas->SetActive(true);
    if (guess == kTarget && !unlocked_) {
        unlocked_ = true;
        vhsCutoff = 1;
        colorDisplace = 0;
        glitch = 0;
        if (video) video->Play();
        // The wait starts here and not in Start, because playback only begins with the solved
        // word.
        AwaitVideo();
        if (beginCanvas) beginCanvas->SetActive(false);
        if (save) TrackUnlockStorage(*save).Unlock(NWADAddress, 3);
        if (road) road->StartSync(false);
    }
}

// Counts how long an awaited video has shown nothing and returns true once, when kVideoStartWait
// is reached. It must be called each frame, as the call itself adds the frame's unscaled time. A
// first frame or the timeout clears awaiting_, and later calls return false until AwaitVideo is
// called again.
bool SpecialEntry::VideoStalled() {
    if (!awaiting_ || !video) return false;
    if (video->HasShownFrame()) {
        awaiting_.reset();
        return false;
    }
    *awaiting_ += static_cast<float>(GetWorld().Time().unscaledDeltaTime);
    if (*awaiting_ < kVideoStartWait) return false;
    awaiting_.reset();
    log::Warning("The {} video has shown nothing for {} s; its way on is open", Address(), kVideoStartWait);
    return true;
}

// Lifts negative progress to 0 and leaves the rest: -1 becomes 0, 57 stays 57.
void NWADUnlock::Seed() {
    if (!save) return;
    DictStorage dict(*save);
    for (int d = 0; d < 3; ++d) dict.UpsertNWADProgress(d, std::max(dict.GetNWADProgress(d), 0));
}

// ---- CV ---------------------------------------------------------------------------------------------------------

void CVUnlock::Start() {
    if (!save) return;
    DictStorage dict(*save);
    // Seed makes this true after the first entry, so a first visit offers neither the back button
    // nor the screen tap.
    const bool returning = dict.GetCVProgress(0) >= 0;
    if (backButton) backButton->SetActive(returning);
    if (screenButton) screenButton->SetInteractable(returning);
    for (int d = 0; d < 3; ++d) {
        if (progresses[d]) progresses[d]->SetText(ProgressText(dict.GetCVProgress(d)));
    }
    if (finalCanvas) finalCanvas->SetActive(false);
    if (!video) return;
    Ref<CVUnlock> self = this;
    video->onError = [self](const std::string& message) {
        log::Warning("CV unlock video error, skipping: {}", message);
        if (self && self->finalCanvas) self->finalCanvas->SetActive(true);
    };
    // Started before Load, so the loading time counts towards the stall limit too.
    AwaitVideo();
    video->Load("video/cv", true, [self](bool ok, const std::string& error) {
        if (ok || !self) return;
        log::Error("Failed to load video: {}", error);
        self->loadFailed_ = true;
        if (self->backButton) self->backButton->SetActive(true);
        if (self->screenButton) self->screenButton->SetInteractable(true);
    });
}

void CVUnlock::Update() {
    if (video && video->HasShownFrame() && !video->IsPlaying() && finalCanvas) finalCanvas->SetActive(true);
    if (VideoStalled()) {
        // As after a failed load: the way back, and the screen tap that opens the choice.
        loadFailed_ = true;
        if (backButton) backButton->SetActive(true);
        if (screenButton) screenButton->SetInteractable(true);
    }
}

void CVUnlock::Click() {
    const bool returning = save && DictStorage(*save).GetCVProgress(0) >= 0;
    // After a failed load the screen tap is the only way on, whatever the progress.
    if (!returning && !loadFailed_) return;
    if (video) video->Stop();
    if (finalCanvas) finalCanvas->SetActive(true);
}

void CVUnlock::Seed() {
    if (!save) return;
    DictStorage dict(*save);
    for (int d = 0; d < 3; ++d) dict.UpsertCVProgress(d, std::max(dict.GetCVProgress(d), 0));
}

// ---- Zavarozize and the observatory -------------------------------------------------------------------------

void RevealEntry::Open(bool returning, const char* videoKey, const char* name) {
    if (skipButton) skipButton->SetActive(returning);
    if (backButton) backButton->SetActive(returning);
    if (difficulties) difficulties->SetActive(false);
    if (!video) {
        Reveal();
        return;
    }
    Ref<RevealEntry> self = this;
    // The callback outlives this call, so it keeps its own copy of the name.
    std::string label = name;
    video->onError = [self, label](const std::string& message) {
        log::Warning("{} unlock video error, skipping: {}", label, message);
        if (self) self->Reveal();
    };
    AwaitVideo();
    video->Load(videoKey, true, [self](bool ok, const std::string& error) {
        if (ok || !self) return;
        log::Error("Failed to load video: {}", error);
        if (self->skipButton) self->skipButton->SetActive(true);
        if (self->backButton) self->backButton->SetActive(true);
    });
}

void RevealEntry::WatchVideo() {
    if (lock_ && video && video->HasShownFrame() && !video->IsPlaying()) Reveal();
    // VideoStalled stands before lock_ so that its wait goes on and ends even after the reveal;
    // lock_ then keeps the skip button from coming back.
    if (VideoStalled() && lock_) {
        // As after a failed load: the skip and the way back.
        if (skipButton) skipButton->SetActive(true);
        if (backButton) backButton->SetActive(true);
    }
}

// Video end, error and skip all lead here, and lock_ lets only the first take effect.
void RevealEntry::Reveal() {
    if (!lock_) return;
    lock_ = false;
    if (skipButton) skipButton->SetActive(false);
    if (difficulties) difficulties->SetActive(true);
}

void RevealEntry::Skip() {
    if (video) video->Stop();
    Reveal();
}

void RevealEntry::Back() {
    if (road) road->GoTo("Scenes/StoryChapter");
}

void AbyUnlock::Start() {
    if (!save) return;
    DictStorage dict(*save);
    const int sum = dict.GetAbyProgress(0) + dict.GetAbyProgress(1) + dict.GetAbyProgress(2);
    for (int d = 0; d < 3; ++d) {
        if (progresses[d]) progresses[d]->SetText(ProgressText(dict.GetAbyProgress(d)));
    }
    // With -1 on all three difficulties the sum is -3, a first visit; after Seed none is negative,
    // so the sum is at least 0.
    Open(sum >= 0, "video/aby", "Aby");
}

void AbyUnlock::Seed() {
    if (!save) return;
    DictStorage dict(*save);
    for (int d = 0; d < 3; ++d) dict.UpsertAbyProgress(d, std::max(dict.GetAbyProgress(d), 0));
}

void OBSUnlock::Start() {
    if (!save) return;
    // The observatory has one progress value, and here -1 already means entered: Seed raises lower
    // values to -1, not to 0, so a first visit is anything below -1.
    Open(DictStorage(*save).GetObsProgress() >= -1, "video/obs", "Obs");
}

void OBSUnlock::Seed() {
    if (!save) return;
    DictStorage dict(*save);
    if (dict.GetObsProgress() < 0) dict.UpsertObsProgress(-1);
}

}  // namespace zv::story
