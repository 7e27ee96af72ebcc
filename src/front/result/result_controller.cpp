/*
 * Runs the result panel that follows a play: it fills in the figures, stores and uploads the
 * score, pays out rewards and decides where the player goes next. Opening prepares the data and
 * starts side routines for the reveal, the music and the character, while the animator's named
 * events trigger the sound, the effects and the payout. TollCoins settles coins, navidata and
 * unlocks, then hands over to Toll and NoticeChain for the bar animation and the notices. Rewards
 * earned earlier arrive through the shared TheQueuedRewards(), and GlobalStaticInfo carries the
 * selected track and the challenge state between screens. LoopingCue is a separate looping sound
 * that follows the enabling and disabling of its component.
 */
#include "front/result/result_controller.h"

#include "base/log.h"
#include "base/text_format.h"
#include "collection/skins/skin_loader.h"
#include "collection/skins/song_data_handler.h"
#include "content/catalogue/arranged_album_meta.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/grade.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/logs/user_log.h"
#include "core/save/storage_service.h"
#include "core/scenes/scene_man.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/platform/preferences.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/frame_capture.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "front/result/result_exploration.h"
#include "front/result/result_rules.h"
#include "front/menu_widgets/reward_bar.h"
#include "front/select/front_ports.h"
#include "front/select/select_controller.h"
#include "front/select/select_look.h"
#include "front/select/select_worker.h"
#include "online/backend/backend_api.h"
#include "play/audio/menu_music.h"
#include "play/game_control.h"
#include "progress/achievement_hooks.h"
#include "progress/player_helper.h"
#include "progress/reward_reconciliation.h"
#include "progress/reward_step.h"
#include "ui/common/rich_text_utils.h"
#include "ui/common/ui_manager.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/difficulty_item.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"

#include <fmt/format.h>

#include <algorithm>

namespace zv::front {
namespace {

// A bar of height 10 is drawn 60 canvas units tall, and the 38 units that fill the area come to
// 228. A change in the height of the bar area needs a matching change here.
constexpr float kBarUnit = 6.0f;  // canvas units per histogram unit (38 units fill the bar area)

GlobalStaticInfo* Info() { return GlobalStaticInfo::Instance(); }

// Groups digits in threes from the right. For 1234567 a comma goes in before index 1 (six digits
// left) and index 4 (three left), giving "1,234,567". The i > 0 test keeps a six-digit number from
// starting with a comma. The result carries no sign, so callers add their own "+".
std::string Grouped(int value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// The cut-offs 2, 4 and 8 are the same as in GradeClipKey, so colour and sound change at the same
// grade index. Move them together.
Color GradeColour(int index) {
    if (index < 2) return theme::kGold;
    if (index < 4) return theme::kCyan;
    if (index < 8) return theme::kText;
    return theme::kDimText;
}

}  // namespace

// Folds "no service" and "service without a loaded save" into one null, so callers need a single
// check before they touch scores, unlocks or the dictionary.
StorageService* ResultController::Storage() const {
    StorageService* storage = FrontStorage(GetWorld());
    return storage && storage->save ? storage : nullptr;
}

FrontPorts* ResultController::Ports() const { return FrontPortsOf(GetWorld()); }

// The strings are the event names the animator raises and have to match them exactly. The grade
// effects, the rolling sound and the payout hang on these events; Opening calls none of those
// handlers itself.
void ResultController::OnCreated() {
    if (Animator* a = animator.TryGet()) {
        a->OnEvent("CheckThenActivateRollingAudio", *this, &ResultController::CheckThenActivateRollingAudio);
        a->OnEvent("InactivateRollingAudio", *this, &ResultController::InactivateRollingAudio);
        a->OnEvent("ActivateGradeAnimation", *this, &ResultController::ActivateGradeAnimation);
        a->OnEvent("ActivateParticlesAndBlur", *this, &ResultController::ActivateParticlesAndBlur);
        a->OnEvent("BurstFlash", *this, &ResultController::BurstFlash);
        a->OnEvent("TollCoins", *this, &ResultController::TollCoins);
    }
}

void ResultController::OnEnabled() {
    // Opening runs once even if the panel is switched off and on again. A second run would submit
    // the score again and start another music source. Update also reads opened_ to know when it
    // may write the score text.
    if (opened_) return;
    opened_ = true;
    StartRoutine(Opening());
}

// Picks the background by the first rule that matches: difficulty, then particular tracks, then
// story chapter, then the product type table. An empty result tells Opening to ask albumPicture
// instead, whereas a key whose asset is absent does not lead there.
std::optional<std::string> ResultController::PictureKey(const std::string& track, int difficulty) const {
    if (difficulty == int(EDifficulty::Chaotic)) return "illust/薇岚的避难所";
    if (track == "s/stormyrage") return "illust/stormyragebg";
    SongMeta* songs = SongMeta::CommonInstance();
    // Song data supplied through the ports takes precedence over the common instance. Opening,
    // NoticeChain and TollCoins follow the same order, so the same track resolves to the same item
    // throughout.
    if (FrontPorts* ports = Ports(); ports && ports->songs) songs = ports->songs;
    const SongMeta::Item* item = songs ? songs->FindTrack(track) : nullptr;
    if (!item) return std::nullopt;
    if (item->address == "s/letyoudive") return "illust/side10";
    // For a story album the first type parameter is the chapter used for the lookup. A chapter
    // with no entry ends the search here, so a story track never takes a picture from the product
    // type table below.
    if ((item->trackType == TrackType::FreeMainStoryAlbum || item->trackType == TrackType::PaidMainStoryAlbum) &&
        !item->typeParams.empty()) {
        const auto& map = SelectController::ChapterToIllust(Storage());
        if (const auto found = map.find(item->typeParams[0]); found != map.end()) return found->second;
        return std::nullopt;
    }
    static const std::pair<int, const char*> kRows[] = {
        {41, "illust/side10"}, {42, "illust/side11"}, {49, "illust/side13"}, {63, "illust/side22"},
        {67, "illust/side23"}, {70, "illust/side23"}, {68, "illust/side24"}, {71, "illust/side24"},
        {73, "illust/side27"}, {74, "illust/side28"}, {75, "illust/side29"}, {76, "illust/side30"},
        {78, "illust/side31"}, {79, "illust/side32"}, {82, "illust/sideTSL"}, {83, "illust/sideTSL"},
        {84, "illust/sideTSL"}, {89, "illust/side38"}, {94, "illust/side42"}};
    // Tested ahead of the table so that this track gets its picture whatever product type its item
    // carries.
    if (item->address == "s/wheelof4tune") return "illust/sideTSL";
    for (const auto& [kind, key] : kRows) {
        if (int(item->fromProductType) == kind) return key;
    }
    return std::nullopt;
}

// A coroutine that can pause twice, for the background and for the cover. The order in between
// matters: the record is settled before the music is chosen, and the old best is read before the
// new score is stored.
Routine ResultController::Opening() {
    GlobalStaticInfo* info = Info();
    const bool challenge = GlobalStaticInfo::IsChallengeScene;
    // Histogram.
    const std::vector<HistogramBar> bars = HistogramBars(GlobalStaticInfo::JudgeTimingStats);
    // Stops at the shorter of the two lists, so a layout with fewer bars than the histogram, or
    // the reverse, stays within bounds.
    for (size_t i = 0; i < judgeTimingStatRects.size() && i < bars.size(); ++i) {
        if (Image* bar = judgeTimingStatRects[i].TryGet()) {
            if (auto* rect = bar->GetObject().GetComponent<RectTransform>()) {
                rect->sizeDelta.y = bars[i].height * kBarUnit;
            }
            bar->color.a = bars[i].alpha;
        }
    }
    // Started before the first wait of this routine, so loading the background does not delay the
    // moment the reveal may begin.
    StartRoutine(RevealWait());

    // Without the shared info or a selection this falls back to an empty track and difficulty 0.
    // The lookups below then find no song item, and the title and musician keep their present
    // text.
    const auto [trackId, chartDifficulty] =
        info ? info->SelectedTrackAndChart() : std::pair<std::optional<std::string>, std::optional<int>>{};
    const std::string track = trackId.value_or("");
    const int difficultyIndex = chartDifficulty.value_or(0);

    // Background picture: a track with no picture of its own keeps the panel's, and the opening goes on.
    if (!challenge) {
        std::optional<std::string> key;
        // A failed lookup costs only the picture. If the exception left this block, the rest of
        // the opening, including storing the score, would not run.
        try {
            key = PictureKey(track, difficultyIndex);
        } catch (const std::exception& e) {
            log::Warning("no result picture for {}: {}", track, e.what());
        }
        SpritePtr sprite;
        if (key) {
            backgroundKey_ = *key;
            if (Assets* assets = GetWorld().TryService<Assets>(); assets && assets->Has(*key)) {
                // The handle is kept in a member because OnDestroyed releases it from there.
                backgroundHandle_ = assets->LoadSprite(*key);
                const SpriteHandle handle = backgroundHandle_;
                co_await handle;
                if (handle.Ready()) sprite = handle.Get();
            }
        } else if (albumPicture) {
            sprite = albumPicture(track);
        }
        if (Image* bg = resultBackgroundImage.TryGet()) {
            // The sprite is replaced only when one has arrived, but the image object is switched
            // on either way, so the panel's own picture shows when there is nothing better.
            if (sprite) {
                bg->SetSprite(sprite);
                bg->color = kWhite;
            }
            bg->GetObject().SetActive(true);
        }
    }

    // The active mark item wins over a record set on the controller beforehand. If neither exists
    // an empty record stands in, because the reference r below and the handlers that run later
    // need something to read.
    if (info && info->activeMarkItem) newPlayRecord = info->activeMarkItem;
    if (!newPlayRecord) newPlayRecord = std::make_shared<BestScoreItem>();
    const BestScoreItem& r = *newPlayRecord;
    // Has to follow the choice of record: MusicFadeIn gives up when there is none, and it picks
    // the track from what the record says.
    StartRoutine(MusicFadeIn());

    // Exploration of the chapter the play counted for.
    QueuedRewards& queued = TheQueuedRewards();
    if (Object* row = explorationRow.TryGet()) row->SetActive(!challenge && queued.chapter.has_value());
    if (!challenge && queued.chapter) {
        StorageService* storage = Storage();
        const int stored = storage ? storage->StoryExploration().QueryExplore(*queued.chapter) : 0;
        // Without a queued baseline the old value equals the stored one and the gain reads "+0".
        // With a baseline of 40 and 55 stored it reads "+15".
        const int old = queued.oldExploration.value_or(stored);
        std::string name = *queued.chapter;
        if (FrontPorts* ports = Ports(); ports && ports->chapterName) name = ports->chapterName(*queued.chapter);
        if (Label* t = explorationTitle.TryGet()) t->SetText(name);
        std::string gain = fmt::format("+{}", stored - old);
        if (NewRewardBar* bar = newRewardBar.TryGet()) {
            // A bar that cannot be shown is switched off, and Toll later takes an inactive bar as
            // the sign to skip the fill animation.
            if (!ShowExploration(*bar, *queued.chapter, old, stored, gain)) bar->GetObject().SetActive(false);
        }
        if (Label* d = explorationDelta.TryGet()) d->SetText(gain);
    }

    const auto setText = [](const Ref<Label>& label, const std::string& text) {
        if (Label* l = label.TryGet()) l->SetText(text);
    };
    setText(dec, std::to_string(r.decrypted));
    setText(rec, std::to_string(r.received));
    setText(lost, std::to_string(r.lost));
    // Takes the early and late hits out of the decrypted count: 500 decrypted with 12 early and 8
    // late shows "+480".
    setText(decPlusP2, "+" + std::to_string(r.decrypted - r.decryptedEarly - r.decryptedLate));
    setText(earlyP2, std::to_string(r.receivedEarly));
    setText(lateP2, std::to_string(r.receivedLate));
    // These two labels join decrypted and received notes on the same side of the beat, unlike
    // earlyP2 and lateP2, which count received notes alone.
    setText(earlyP3, std::to_string(r.decryptedEarly + r.receivedEarly));
    setText(lateP3, std::to_string(r.decryptedLate + r.receivedLate));

    StorageService* storage = Storage();
    // Read before TryUpdateScore below, which may overwrite the stored best. Read afterwards, a
    // new best would be compared with itself, so the delta would be zero and no record would be
    // found. With no stored play the old best counts as 0.
    const BestScoreRecord stored = storage ? storage->BestScore().QueryHighScore(r.chartAddress) : nullptr;
    _oldBest = stored ? stored->score : 0;
    _isFC = (r.flags & BestScoreItem::FLAG_FC) != 0;
    _isAD = (r.flags & BestScoreItem::FLAG_AD) != 0;
    _isClear = (r.flags & BestScoreItem::FLAG_CLR) != 0;
    _currentBest = r.score;
    setText(best, SevenDigits(_oldBest));
    setText(score2, SevenDigits(r.score));
    setText(delta, DeltaText(r.score - _oldBest));
    // An equal score counts as green here, although it does not count as a new record further
    // down.
    if (Label* d = delta.TryGet()) d->color = r.score >= _oldBest ? theme::kGreen : theme::kRed;
    setText(maxCombo, std::to_string(r.maxCombo));
    setText(allCombo, "/ " + std::to_string(r.decrypted + r.received + r.lost));

    // The character: the voice of the clear kind, then the current skin in its grade's picture.
    StartRoutine(ShowCharacter(ClearType(r), _isClear && r.score > _oldBest, r.score));

    TryUpdateScore(newPlayRecord);
    // Strictly greater: matching an old best of 950000 shows no mark. The flag also decides
    // whether the rolling sound plays and how brightly the grade plate lights, so it must be set
    // before those events arrive.
    IsNewRecord = _oldBest < r.score;
    if (Label* mark = newBestMark.TryGet()) mark->GetObject().SetActive(IsNewRecord);

    _gradeIndex = kit::Grades::IndexOf(r.score);
    // Loaded ahead of time because ActivateGradeAnimation does not wait for the clip; if it is not
    // ready when the grade lands, the grade is silent.
    if (Assets* assets = GetWorld().TryService<Assets>(); assets && assets->Has(GradeClipKey(_gradeIndex))) {
        gradeClip_ = assets->LoadClip(GradeClipKey(_gradeIndex));
    }
    if (Label* g = gradeText.TryGet()) {
        g->SetText(std::string(GradeNames[size_t(_gradeIndex)]));
        g->color = GradeColour(_gradeIndex);
    }
    if (kit::PanelShape* plate = gradePlate.TryGet()) plate->look = kit::PanelLook::Tinted(GradeColour(_gradeIndex));
    if (Label* b = badgeText.TryGet()) {
        // The strongest result is tested first. A play flagged both FLAG_AD and FLAG_FC reads as
        // all decrypted; with the tests swapped it would show as a full combo.
        b->SetText(_isAD ? ui::UiText("result_all_decrypted") : _isFC ? ui::UiText("result_full_combo")
                   : _isClear ? ui::UiText("result_cleared") : ui::UiText("result_failed"));
        b->color = _isAD || _isFC ? theme::kCyan : _isClear ? theme::kDimText : theme::kRed;
    }
    // A count of zero fades its group to 0.2 so that the groups with something to report stand
    // out.
    if (CanvasGroup* g = lstGroup.TryGet()) g->alpha = r.lost == 0 ? 0.2f : 1.0f;
    if (CanvasGroup* g = recGroup.TryGet()) g->alpha = r.received == 0 ? 0.2f : 1.0f;

    SongMeta* songs = SongMeta::CommonInstance();
    if (FrontPorts* ports = Ports(); ports && ports->songs) songs = ports->songs;
    const SongMeta::Item* item = songs ? songs->FindTrack(track) : nullptr;
    if (item) {
        setText(title, item->title);
        setText(musician, item->musician);
        if (kit::CoverArt* art = coverArt.TryGet()) art->look = CoverLookOf(item->address);
        if (const SongMeta::Chart* c = ChartOfDifficultyOrNull(*item, EDifficulty(difficultyIndex))) {
            std::string level = ui::GetLevelRenderStringForTMP(40.0f, c->level, c->isPlus);
            // The rendered level may begin with a space. One is removed because the line below
            // puts its own space between the difficulty name and the level.
            if (!level.empty() && level.front() == ' ') level.erase(0, 1);
            setText(difficulty, kit::UpperAscii(std::string(FullName(c->difficulty))) + " " + level);
            if (Label* d = difficulty.TryGet()) d->color = DifficultyColour(c->difficulty);
        }
    }
    // A cover that is already loaded is used at once. Otherwise it is loaded into the same member,
    // which OnDestroyed releases, and the image is looked up again after the wait because it may
    // have gone in the meantime.
    if (CoverHandle.Ready()) {
        if (Image* c = cover.TryGet()) {
            c->SetSprite(CoverHandle.Get());
            c->color = kWhite;
        }
    } else if (Assets* assets = GetWorld().TryService<Assets>(); assets && assets->Has(Paddr::Cover(track))) {
        CoverHandle = assets->LoadSprite(Paddr::Cover(track));
        const SpriteHandle handle = CoverHandle;
        co_await handle;
        if (handle.Ready()) {
            if (Image* c = cover.TryGet()) {
                c->SetSprite(handle.Get());
                c->color = kWhite;
            }
        }
    }
}

// Ends quietly if the display is absent or still inactive after one frame. A clear type of -1
// skips the voice but still loads the picture.
Routine ResultController::ShowCharacter(int clearType, bool newScore, int score) {
    // The panel's children are switched on after the panel itself: the picture waits for the next frame.
    co_await NextFrame{};
    SkinLoader* tachie = tachieDisplay.TryGet();
    if (!tachie || !tachie->GetObject().ActiveInHierarchy()) co_return;
    if (clearType != -1) tachie->StartRoutine(tachie->ResultVoiceEvent(newScore, clearType));
    // The second argument tells the loader whether the score reaches the GradeScore[3] threshold;
    // a score exactly on it counts.
    tachie->LoadCurrentWithScore(score, score >= GradeScore[3]);
}

// Holds the reveal until the scene transition has ended, so the animation does not play behind it.
// The wait also ends when there is no SceneMan to report a transition, or when test is set.
Routine ResultController::RevealWait() {
    const bool* t = &test;
    co_await Until([t] {
        SceneMan* man = SceneMan::Instance();
        return *t || man == nullptr || man->isTransitionEnded;
    });
    if (Animator* a = animator.TryGet()) a->SetBool("Go", true);
}

// Starts the loop silently and raises it by the frame time, so full volume is reached after about
// one second: frames of 0.25 s would give 0.25, 0.5, 0.75 and 1. A missing service, record or clip
// ends the routine without music, but the shared result volume has been set by then.
Routine ResultController::MusicFadeIn() {
    if (GlobalStaticInfo* info = Info()) info->globalResultBGMVolume = 1.0f;
    Assets* assets = GetWorld().TryService<Assets>();
    AudioService* audio = GetWorld().TryService<AudioService>();
    if (!assets || !audio || !newPlayRecord) co_return;
    const std::string key = PlaysClearMusic(*newPlayRecord) ? "music/result" : "music/story_calm";
    if (!assets->Has(key)) co_return;
    musicHandle_ = assets->LoadClip(key);
    const ClipHandle handle = musicHandle_;
    co_await handle;
    if (!handle.Ready()) co_return;
    music_ = audio->Mixer().CreateSource();
    music_.SetClip(handle.Get());
    music_.SetLoop(true);
    music_.SetVolume(0.0f);
    music_.Play();
    float volume = 0.0f;
    while (volume < 1.0f) {
        co_await NextFrame{};
        // Capped at 1 so that a long frame cannot push the volume past full and the loop ends on
        // exactly 1.
        volume = std::min(1.0f, volume + float(GetWorld().Time().deltaTime));
        music_.SetVolume(volume);
    }
}

// Storing and uploading are independent. The local best is updated only for a track with some
// difficulty unlocked, while the upload goes out for a locked track too, provided a backend is
// connected.
void ResultController::TryUpdateScore(const BestScoreRecord& record) {
    StorageService* storage = Storage();
    GlobalStaticInfo* info = Info();
    const std::string track = info ? info->SelectedTrackAndChart().first.value_or("") : "";
    if (storage && storage->TrackUnlock().IsAnyDifficultyUnlocked(track)) storage->BestScore().UpdateHighScore(record);
    FrontPorts* ports = Ports();
    if (ports && ports->api) {
        bool* done = &uploadDone_;
        bool* ok = &uploadOk_;
        // Read now rather than in the callback, so the answer is handled by the mode in which the
        // play was submitted.
        const bool challenge = GlobalStaticInfo::IsChallengeScene;
        ports->api->Run(ports->api->ScoreUploadRoutine(*record, [done, ok, challenge](bool success) {
            *done = true;
            *ok = success;
            if (challenge) GlobalStaticInfo::ChallengeDataTransmissionOver = success;
        }));
    }
}

// Writes the rolling score over whatever Opening put in score2, working from the old best, the new
// score, scoreRoller and the record flag. Changes to that label made elsewhere last only until the
// next frame.
void ResultController::Update() {
    if (Label* s = score2.TryGet(); s && opened_) {
        s->SetText(SevenDigits(RolledScore(_oldBest, _currentBest, scoreRoller, IsNewRecord)));
    }
    if (GlobalStaticInfo::IsChallengeScene && GlobalStaticInfo::ChallengeDataTransmissionOver) {
        // Cleared before the routine starts, so one finished upload leads to one
        // ChallengeAfterUpload rather than a new one on every frame.
        GlobalStaticInfo::ChallengeDataTransmissionOver = false;
        StartRoutine(ChallengeAfterUpload());
    }
}

// In a challenge the buttons wait for this point, 1.2 seconds after a successful upload. Outside a
// challenge NoticeChain enables them once the notices are through.
Routine ResultController::ChallengeAfterUpload() {
    log::Info("挑战单曲数据传输完毕，开始60s计时+解锁下一首歌曲");
    co_await Seconds(1.2);
    EnableButtons();
}

void ResultController::EnableButtons() {
    for (const Ref<zv::Button>& b : afterTollEnableButtons) {
        if (zv::Button* button = b.TryGet()) button->SetInteractable(true);
    }
}

void ResultController::ActivateGradeAnimation() {
    // A new record lights the plate fully and any other result halfway. BurstFlash may later raise
    // the half value to full for a high score.
    if (kit::PanelShape* plate = gradePlate.TryGet()) plate->highlight = IsNewRecord ? 1.0f : 0.5f;
    // The grade sounds as it lands.
    AudioService* audio = GetWorld().TryService<AudioService>();
    if (audio && gradeClip_.Ready()) {
        // The source is kept in a member so that OnDestroyed can cut the sound off if the panel
        // goes while it is still playing.
        gradeVoice_ = audio->Mixer().CreateSource();
        gradeVoice_.SetClip(gradeClip_.Get());
        gradeVoice_.Play();
    }
}

void ResultController::ActivateParticlesAndBlur() {
    // The event comes from the animator and may arrive before Opening has settled on a record.
    if (!newPlayRecord) return;
    const RevealEffects e = EffectsOf(_gradeIndex, *newPlayRecord);
    if (Object* o = gradeInfinityBlur.TryGet()) o->SetActive(e.infinityBlur);
    if (Object* o = gradeAaaBlur.TryGet()) o->SetActive(e.aaaBlur);
    if (Object* o = gradeParticles.TryGet()) o->SetActive(e.particles);
}

void ResultController::BurstFlash() {
    // Scores from 900000 upwards get the full flash, whether or not they are a record.
    if (newPlayRecord && newPlayRecord->score > 899999) {
        if (kit::PanelShape* plate = gradePlate.TryGet()) plate->highlight = 1.0f;
    }
}

void ResultController::CheckThenActivateRollingAudio() {
    // The rolling sound belongs to a new record only. InactivateRollingAudio needs no such test,
    // since switching off an inactive object changes nothing.
    if (Object* o = rollingAudio.TryGet(); o && IsNewRecord) o->SetActive(true);
}

void ResultController::InactivateRollingAudio() {
    if (Object* o = rollingAudio.TryGet()) o->SetActive(false);
}

// Pays out once per controller: tolled_ is set before anything is granted, so a repeated animation
// event cannot pay again. Coins owed by the invariance check and coins queued by the play are
// merged into one sum, so 30 and 50 are shown and paid as 80.
void ResultController::TollCoins() {
    if (tolled_) return;
    tolled_ = true;
    FrontPorts* ports = Ports();
    QueuedRewards& queued = TheQueuedRewards();
    InvarianceActions actions;
    if (ports && ports->invariance) actions = ports->invariance->CheckAll();
    const int total = actions.coinsToReward + queued.coins;
    if (total > 0) logs::UserLog::Add("coins", {std::int64_t(total)});
    // The merged total goes back into the actions so that Commit receives the queued coins as
    // well. Commit is called even at zero, because the actions can also carry unlocks.
    actions.coinsToReward = total;
    if (ports && ports->invariance) {
        // Either Commit or the player helper handles the coins, never both; doing both would grant
        // the same total twice. The helper is the fallback when no invariance service is
        // connected.
        ports->invariance->Commit(actions);
    } else if (ports && ports->player && total > 0) {
        ports->player->GiveOrTakeDataParticles(total, false, true);
    }
    if (Label* c = coinsText.TryGet()) c->SetText("+" + Grouped(total));
    if (Object* row = coinsRow.TryGet()) row->SetActive(total > 0);
    // Emptied once handled, because the queue is shared and outlives this panel; a leftover amount
    // would be paid again at the next result. Navidata is cleared in the same way below.
    queued.coins = 0;
    const int navi = queued.navi;
    if (navi > 0) {
        if (ports && ports->player) ports->player->GiveOrTakeNavidata(navi, false, true);
        logs::UserLog::Add("navi", {std::int64_t(navi)});
        queued.navi = 0;
    }
    if (Label* n = naviText.TryGet()) n->SetText("+" + Grouped(navi));
    if (Object* row = naviRow.TryGet()) row->SetActive(navi > 0);

    // Builds one list for the notices in the order story, level, special. The special list is
    // copied before it is cleared, so its tracks are announced once and do not return after the
    // next play.
    std::vector<std::string> tracks = actions.storyTracksToUnlock;
    tracks.insert(tracks.end(), actions.levelTracksToUnlock.begin(), actions.levelTracksToUnlock.end());
    tracks.insert(tracks.end(), GlobalStaticInfo::SpecialUnlockTrackList.begin(),
                  GlobalStaticInfo::SpecialUnlockTrackList.end());
    GlobalStaticInfo::SpecialUnlockTrackList.clear();

    GlobalStaticInfo* info = Info();
    StorageService* storage = Storage();
    const std::string track = info ? info->SelectedTrackAndChart().first.value_or("") : "";
    // Applies to this one track in this one chapter. A value of 2 unlocks section P-4 and 1
    // unlocks P-5, each only while its own track is still locked.
    if (info && storage && info->SelectedChapter().value_or("") == "relic_butterfly" && track == "s/pupa" &&
        GlobalStaticInfo::PupaClgSuc > 0) {
        if (GlobalStaticInfo::PupaClgSuc == 2 && !storage->TrackUnlock().IsAnyDifficultyUnlocked("s/pupagarigari")) {
            storage->StoryUnlock().Unlock("P-4");
        } else if (GlobalStaticInfo::PupaClgSuc == 1 &&
                   !storage->TrackUnlock().IsAnyDifficultyUnlocked("s/pupauma")) {
            storage->StoryUnlock().Unlock("P-5");
        }
        // The sync is requested even if neither section was newly unlocked, as it sits outside
        // both branches.
        if (ports && ports->api) ports->api->StartKVSync(nullptr);
    }
    StartRoutine(Toll(tracks, actions.storySectionsToUnlock, actions.skinsToUnlock));
    // Achievements are checked only for a track with some difficulty unlocked. This comes after
    // the coins and unlocks have been handed on, and completePlayFacts gets its chance to fill in
    // the facts before CheckAfterPlay reads them.
    if (storage && storage->TrackUnlock().IsAnyDifficultyUnlocked(track) && ports && ports->achievements) {
        PlayFacts facts;
        facts.play = newPlayRecord;
        facts.track = track;
        facts.difficulty = EDifficulty(info ? info->SelectedTrackAndChart().second.value_or(0) : 0);
        SongMeta* songs = ports->songs ? ports->songs : SongMeta::CommonInstance();
        if (const SongMeta::Item* item = songs ? songs->FindTrack(track) : nullptr) {
            facts.album = int(item->fromProductType);
            facts.freeSingleAlbum = int(item->fromFreeDataSingleAlbum);
        }
        if (ports->completePlayFacts) ports->completePlayFacts(facts);
        ports->achievements->CheckAfterPlay(facts);
        ports->achievements->CheckInvariance();
    }
    // Last on purpose: the coin and navidata entries added above are flushed with it.
    if (logs::UserLog* log = logs::UserLog::Instance()) log->Flush();
}

// The lists are taken by value because this coroutine goes on after TollCoins has returned and its
// local vectors are gone. NoticeChain does the same for the same reason.
Routine ResultController::Toll(std::vector<std::string> tracks, std::vector<std::string> sections,
                               std::vector<std::string> skins) {
    // A copy, so the chapter and baseline stay fixed while the bar fills. BackClick can write a
    // new chapter into the shared queue during that wait.
    const QueuedRewards queued = TheQueuedRewards();
    NewRewardBar* bar = newRewardBar.TryGet();
    if (queued.chapter && !GlobalStaticInfo::IsChallengeScene && bar && bar->GetObject().ActiveInHierarchy()) {
        StorageService* storage = Storage();
        const int stored = storage ? storage->StoryExploration().QueryExplore(*queued.chapter) : 0;
        // A missing baseline is the stored exploration: the bar has nothing to fill.
        Routine fill = AnimateExploration(*bar, *queued.chapter, queued.oldExploration.value_or(stored), stored);
        co_await fill;
    }
    co_await RealSeconds(0.3);
    const bool wheel = std::find(tracks.begin(), tracks.end(), "s/wheelof4tune") != tracks.end();
    StartRoutine(NoticeChain(tracks, sections, skins));
    // Unlocking this track also switches the title background setting and saves it. isBackToTTS is
    // then passed to RouteBack at the next BackClick, which is how the unlock affects where the
    // player lands.
    if (wheel) {
        log::Info("W4T挑战完成,解锁新开屏背景图并返回后回到tts");
        const std::string body = FormatText(ui::UiText("dialog_body_tap_to_start_unlocked"), ui::UiText("tap_to_start_name_12"));
        StartRoutine(ui::Dialogs::Confirm(ui::UiText("dialog_title_tap_to_start_unlocked"), body, nullptr, ""));
        if (Preferences* prefs = GetWorld().TryService<Preferences>()) {
            prefs->SetInt("global_title_background", 12);
            (void)prefs->Save();
        }
        isBackToTTS = true;
    }
}

// Shows the notices one after another, tracks before skins, since each is awaited before the next
// opens. The buttons come on after the last one, so the player cannot leave through them in the
// middle of the chain.
Routine ResultController::NoticeChain(std::vector<std::string> tracks, std::vector<std::string> sections,
                                      std::vector<std::string> skins) {
    SongMeta* songs = SongMeta::CommonInstance();
    if (FrontPorts* ports = Ports(); ports && ports->songs) songs = ports->songs;
    for (const std::string& address : tracks) {
        ui::UnlockTrackInfo shown;
        shown.address = address;
        // A track missing from the song data still gets its notice, with the address as the only
        // detail filled in.
        if (const SongMeta::Item* item = songs ? songs->FindTrack(address) : nullptr) {
            shown.title = item->title;
            shown.musician = item->musician;
            shown.genre = item->genre;
            shown.comment = item->comment;
            shown.illustrator = item->illustrator;
        }
        Routine notice = ui::Dialogs::UnlockTrack(shown, nullptr);
        co_await std::move(notice);
    }
    for (const std::string& skin : skins) {
        ui::UnlockSkinInfo shown;
        shown.name = skin;
        // The part before the slash is the character: "zorv/default" gives "zorv". With no slash,
        // find returns npos and the whole name is used.
        shown.characterId = skin.substr(0, skin.find('/'));
        shown.characterName = shown.characterId;
        shown.displayName = skin;
        Routine notice = ui::Dialogs::UnlockChar(shown, false, nullptr, nullptr);
        co_await std::move(notice);
    }
    GlobalStaticInfo* info = Info();
    StorageService* storage = Storage();
    // Has to come before the retry rule below. The retry button may be among those enabled here,
    // and the other order would undo its lock.
    if (!GlobalStaticInfo::IsChallengeScene) EnableButtons();
    const std::string track = info ? info->SelectedTrackAndChart().first.value_or("") : "";
    if (zv::Button* retry = retryButton.TryGet()) {
        // The track stays closed to retries until one of its difficulties is unlocked; without
        // storage it counts as locked.
        const bool wheelLocked = track == "s/wheelof4tune" && !(storage && storage->TrackUnlock().IsAnyDifficultyUnlocked(track));
        // The special CV notes of the play just ended cannot be played again from here.
        const bool cvLocked = track == "s/cyberneticvampire" && GameControl::lastSpecialNotes.AllowCVNotes;
        const bool noRetry =
            cvLocked || wheelLocked || (info && info->carnivalSignal == ECarnivalSignal::UnlockNotice);
        if (noRetry) retry->SetInteractable(false);
    }
    noticesDone_ = true;
    // Unlocking section 1-1 brings one more character notice. It is started without being awaited,
    // as nothing in this routine follows it.
    if (std::find(sections.begin(), sections.end(), "1-1") != sections.end()) {
        ui::UnlockSkinInfo shown{"zorv/default", "zorv", "zorv", "zorv/default"};
        StartRoutine(ui::Dialogs::UnlockChar(shown, false, nullptr, nullptr));
    }
}

// Collects the facts, lets RouteBack choose the destination and then carries the choice out.
// Shared state is tidied on the way: the carousel position, the carnival signal and the scene the
// play was started from.
void ResultController::BackClick() {
    GlobalStaticInfo* info = Info();
    StorageService* storage = Storage();
    FrontPorts* ports = Ports();
    const auto [trackId, chart] =
        info ? info->SelectedTrackAndChart() : std::pair<std::optional<std::string>, std::optional<int>>{};
    const bool chaotic = chart.value_or(0) == int(EDifficulty::Chaotic);
    // Leaving a Chaotic result marks the carnival for re-entry, the state in which RetryClick asks
    // for a price. A signal that is already set is left alone.
    if (info && chaotic && info->carnivalSignal == ECarnivalSignal::None) info->carnivalSignal = ECarnivalSignal::Reentrance;
    // The carousel keeps its place unless the selected album is found among the albums.
    ArrangedAlbumMeta* albums = ports && ports->albums ? ports->albums : ArrangedAlbumMeta::CommonInstance();
    // A hook set on this controller comes before the one in the ports. With neither, the carousel
    // is not moved.
    const std::function<void(int)> moveCarousel =
        setCarouselIndex ? setCarouselIndex : ports ? ports->setCarouselIndex : nullptr;
    if (albums && info && moveCarousel) {
        std::vector<std::string> ids;
        for (const ArrangedAlbum& album : albums->arrangedAlbums) ids.push_back(album.scopedId);
        if (const std::optional<int> index = CarouselIndexAfterBack(info->selectedArrangedAlbum, ids)) {
            moveCarousel(*index);
        }
    }
    if (auto* worker = pWorker ? pWorker->GetComponent<SelectWorker>() : nullptr) {
        // The fade is started on the select worker rather than on this controller, so it does not
        // hang on the panel being left. The image is passed as a parameter because a coroutine
        // copies its parameters into its own frame, whereas captures would vanish with this
        // temporary lambda.
        worker->StartRoutine([](Ref<Image> image) -> Routine {
            float p = 0.0f;
            while (p < 1.0f) {
                co_await NextFrame{};
                Image* img = image.TryGet();
                if (!img) co_return;
                // At twice the frame time the picture fades out in half a second. The object is
                // switched off at the end so that an invisible image does not stay active over the
                // screen.
                p = std::min(1.0f, p + 2.0f * float(img->GetWorld().Time().deltaTime));
                img->color = Color{1, 1, 1, 1.0f - p};
                if (p >= 1.0f) img->GetObject().SetActive(false);
            }
        }(resultBackgroundImage));
    }
    BackFacts facts;
    facts.track = trackId.value_or("");
    facts.chaotic = chaotic;
    facts.playFromScene = info ? info->playFromScene : "";
    facts.isBackToTTS = isBackToTTS;
    facts.hasChapter = info && info->SelectedChapter().has_value();
    // Without storage the story and progress facts keep the defaults of BackFacts, and the route
    // is chosen from those.
    if (storage) {
        facts.viewed2_5 = storage->StoryUnlock().HasViewed("2-5");
        facts.nwadDetected = storage->Dict().GetNWADProgress(0);
        facts.viewed3_6 = storage->StoryUnlock().HasViewed("3-6");
        facts.cvDetected = storage->Dict().GetCVProgress(0);
        facts.viewed4_7 = storage->StoryUnlock().HasViewed("4-7");
        facts.observatoryProgress = storage->Dict().GetObsProgress();
    }
    const BackRoute route = RouteBack(facts);
    if (route.clearBackToTTS) isBackToTTS = false;
    if (route.queueChapter && info) TheQueuedRewards().chapter = info->SelectedChapter();
    // Cleared only after facts has copied it. Cleared earlier, RouteBack would not know where the
    // play began; left set, it would carry over into the next play.
    if (info) info->playFromScene.clear();
    if (route.kind == BackKind::SongList) {
        if (ui::UIManager* manager = uiManager.TryGet()) {
            manager->TransitionFrom(3);
            manager->TransitionTo(2);
            manager->IssueTransition();
        }
        return;
    }
    // If no story opener is connected this route is not dropped: control falls through to the
    // scene named in the route.
    if (route.kind == BackKind::StoryOf4_7 && ports && ports->openStory) {
        StoryJump jump;
        jump.storyIndex = "4-7";
        jump.storyTitle = ports->sectionTitle ? ports->sectionTitle("4-7") : "4-7";
        // Its end leads where a map story's does, to the chapter map, where the chapter's last story has opened.
        jump.returnScene.clear();
        if (info) info->selectedSection = "4-7";
        ports->openStory(jump);
        return;
    }
    // SceneMan is preferred because it runs a transition. Without one the scene is loaded
    // directly, and only if it is defined.
    if (SceneMan* man = SceneMan::Instance()) {
        man->IssueTransition(route.scene, false);
    } else if (GetWorld().Scenes().IsDefined(route.scene)) {
        GetWorld().Scenes().Load(route.scene);
    }
}

// The result arrives later through a callback, so a press only files the request. A device with no
// share sheet is dealt with before sharing_ is set, so the button stays usable.
void ResultController::ShareClick() {
    // One picture a press: a press while the last one is on its way does nothing.
    if (sharing_) return;
    logs::UserLog::Add("share", {});
    ShareSheet* sheet = GetWorld().TryService<ShareSheet>();
    if (sheet == nullptr) {
        log::Warning("share: this device offers no share sheet");
        ui::Dialogs::ConfirmNormally(ui::UiText("share"), ui::UiText("result_share_unavailable"), {});
        return;
    }
    sharing_ = true;
    // The frame may come back after the panel has been destroyed. The callback therefore holds a
    // Ref and tests it before touching the controller.
    const Ref<ResultController> self(this);
    // The picture is the screen as the player sees it: the frame drawn next.
    GetWorld().Service<FrameCapture>().Request([self, sheet](std::optional<CapturedFrame> frame) {
        // Reset before the outcome is examined, so a missing frame or a failed share does not
        // block the next press.
        if (self) self.Get()->sharing_ = false;
        if (!frame) {
            log::Warning("share: nothing is drawn here, so there is no picture to share");
            ui::Dialogs::ConfirmNormally(ui::UiText("share"), ui::UiText("result_share_unavailable"), {});
            return;
        }
        const ShareOutcome outcome = sheet->SharePicture(frame->width, frame->height, frame->pixels);
        if (outcome.ok) {
            ui::Dialogs::ConfirmNormally(ui::UiText("share"),
                                         FormatText(ui::UiText("result_share_kept"), outcome.where.string()), {});
        } else {
            ui::Dialogs::ConfirmNormally(ui::UiText("share"),
                                         FormatText(ui::UiText("result_share_failed"), outcome.error), {});
        }
    });
}

// Starts the same selection again. In the carnival re-entry state it first takes a price that
// depends on whether 4-S4 has been viewed, and having exactly the price is enough. Missing storage
// counts as being unable to pay, so the player sees the refusal and stays here.
void ResultController::RetryClick() {
    GlobalStaticInfo* info = Info();
    StorageService* storage = Storage();
    FrontPorts* ports = Ports();
    if (info && info->carnivalSignal == ECarnivalSignal::Reentrance) {
        const int price = CarnivalPrice(storage && storage->StoryUnlock().HasViewed("4-S4"));
        if (!storage || storage->Dict().DataParticle() < price) {
            ui::Dialogs::ConfirmNormally(ui::UiText("dialog_title_cannot_exchange"),
                                         ui::UiText("dialog_body_no_enough_data_particles"), nullptr);
            return;
        }
        if (ports && ports->player) ports->player->GiveOrTakeDataParticles(-price, false, true);
    }
    // The same signal makes NoticeChain disable the retry button; this check also stops a press
    // that arrives by another way.
    if (info && info->carnivalSignal == ECarnivalSignal::UnlockNotice) return;
    if (ui::UIManager* manager = uiManager.TryGet()) {
        manager->TransitionFrom(3);
        manager->TransitionTo(4);
        manager->IssueTransition();
    }
    // CheckEncore runs only for a retry that goes ahead, since both refusals above return first.
    if (ports && ports->achievements && info) ports->achievements->CheckEncore(info->SelectedTrackAndChart().first);
}

void ResultController::ChallengeNextSongClick() {
    if (BGMManaging::instance) BGMManaging::instance->targetVolume = 0.0f;
    // _started lets one press advance the course. Further presses stop here, so a double click
    // cannot skip a song.
    if (_started || !GlobalStaticInfo::IsChallengeScene) {
        _started = true;
        return;
    }
    ui::UIManager* manager = uiManager.TryGet();
    const CourseStep step = NextCourseStep(GlobalStaticInfo::ChallengeScores.size(),
                                           GlobalStaticInfo::ChallengeItemList.size(),
                                           handover::UIManager::ChallengeOver);
    // The difficulty list is separate from the song list, so its length is checked as well. A next
    // index with no difficulty is treated like a finished course and leads to the challenge
    // result.
    if (!step.over && size_t(step.next) < GlobalStaticInfo::ChallengeItemDifficultyList.size()) {
        const std::string next = GlobalStaticInfo::ChallengeItemList[size_t(step.next)];
        if (GlobalStaticInfo* info = Info()) {
            // The selection is switched before the transition is issued, so the preparation screen
            // opens on the next song and not on the one just played.
            info->SetSelectedTrackAndChart(next, GlobalStaticInfo::ChallengeItemDifficultyList[size_t(step.next)]);
        }
        if (kit::CoverArt* art = coverArt.TryGet()) art->look = CoverLookOf(next);
        if (manager) {
            if (Image* order = manager->ChallengeOrderImage.TryGet();
                order && size_t(step.next) < manager->ChallengeOrderList.size()) {
                order->SetSprite(manager->ChallengeOrderList[size_t(step.next)]);
            }
            manager->TransitionFrom(manager->SingleSongResultSub.TryGet());
            manager->TransitionTo(manager->PrepareCanvasGroup.TryGet());
            manager->IssueTransition();
        }
    } else if (manager) {
        manager->TransitionFrom(manager->SingleSongResultSub.TryGet());
        manager->TransitionTo(manager->ChallengeResultSub.TryGet());
        manager->IssueTransition();
    }
    _started = true;
}

// Works out one round of the side event: song row and saved state go in, and the new state is
// written back to the dictionary. Level 0, missing storage or no record leaves everything as it
// was.
void ResultController::ShikaDataCount(const std::string& address, int level) {
    if (level == 0) return;
    StorageService* storage = Storage();
    Assets* assets = GetWorld().TryService<Assets>();
    if (!storage || !newPlayRecord) return;
    SongDataHandler table;
    table.LoadSongData(SongDataHandler::kShikaDataKey, [assets](const std::string& key) -> std::optional<std::string> {
        return assets ? assets->ReadNow(key) : std::nullopt;
    });
    const std::optional<SongDataHandler::Row> found = table.GetSongData(address);
    if (!found) {
        log::Error("the side event has no row for {}", address);
        return;
    }
    // A column absent from the row reads as 0 instead of failing.
    const auto column = [&found](const char* name) {
        const auto it = found->find(name);
        return it == found->end() ? 0.0f : it->second;
    };
    const ShikaRow row{column("BPM"), column("shikaCore"), column("shikaSoothing"), column("shikaMystery"),
                       column("SpecialTrack")};
    DictStorage dict = storage->Dict();
    ShikaState st{dict.shikaRound(), dict.shikaHp(),      dict.shikaSpeed(), dict.shikaCore(),
                  dict.shikaSoothing(), dict.shikaMystery(), dict.shikaLastTrack().value_or(""), dict.shikaTrackRepeat()};
    // The front:: prefix is required. Inside this method the plain name finds the member of the
    // same name and not the free function that holds the rules.
    const std::optional<ShikaOutcome> out = front::ShikaDataCount(st, address, level, row, *newPlayRecord, shikaEndIndex);
    // No outcome means no round: the return comes before the first setter, so the saved state is
    // not partly updated.
    if (!out) return;
    dict.SetShikaRound(st.round);
    dict.SetShikaHp(st.hp);
    dict.SetShikaSpeed(st.speed);
    dict.SetShikaCore(st.core);
    dict.SetShikaSoothing(st.soothing);
    dict.SetShikaMystery(st.mystery);
    dict.SetShikaLastTrack(st.lastTrack);
    dict.SetShikaTrackRepeat(st.repeat);
    if (GlobalStaticInfo* info = Info()) {
        // The picture changes only if the outcome sets one; otherwise the previous choice stays.
        // The track cache below is replaced every time.
        if (out->pictureSet) info->_shikaEnum = out->picture;
        info->shikaTrackCache = {out->core, out->soft, out->mysteryColumn, out->adOrFc, out->lastScore};
    }
    log::Info("回合{}鹿结算数值: 体力：{};速度：{};硬核：{};舒缓：{};神秘：{};", st.round, st.hp, st.speed, st.core,
              st.soothing, st.mystery);
    // The ending is passed into the rules above and replaced by their answer, so it carries over
    // from one call to the next.
    shikaEndIndex = out->ending;
    log::Info("结局: {}", shikaEndIndex);
}

// The playing sources are stopped before the clips they play from are released.
void ResultController::OnDestroyed() {
    CoverHandle.Release();
    backgroundHandle_.Release();
    music_.Stop();
    musicHandle_.Release();
    gradeVoice_.Stop();
    gradeClip_.Release();
}

// Smaller indexes have the grander sounds: 1 gives the infinite clip, 5 the double one, and 8 or
// more the plain one. Opening checks that the asset exists before loading it.
const char* GradeClipKey(int gradeIndex) {
    if (gradeIndex < 2) return "sounds/grade_infinite";
    if (gradeIndex < 4) return "sounds/grade_triple";
    if (gradeIndex < 8) return "sounds/grade_double";
    return "sounds/grade_plain";
}

// Only notes that the sound is wanted and makes sure the clip is loading; playback starts in
// Update. A valid clip from an earlier enable is reused.
void LoopingCue::OnEnabled() {
    wanted_ = true;
    Assets* assets = GetWorld().TryService<Assets>();
    if (!clip_.Valid() && assets && assets->Has(key)) clip_ = assets->LoadClip(key);
}

void LoopingCue::Update() {
    // The clip may still be decoding when the roll begins; it joins the roll when it has arrived.
    if (!wanted_ || started_ || !clip_.Ready()) return;
    AudioService* audio = GetWorld().TryService<AudioService>();
    if (!audio) return;
    started_ = true;
    source_ = audio->Mixer().CreateSource();
    source_.SetClip(clip_.Get());
    source_.SetLoop(true);
    source_.SetVolume(0.5f);
    source_.Play();
}

// Clearing both flags lets the next enable start the loop afresh. The clip stays loaded, so that
// start does not wait for another load.
void LoopingCue::OnDisabled() {
    wanted_ = false;
    started_ = false;
    source_.Stop();
}

void LoopingCue::OnDestroyed() {
    source_.Stop();
    clip_.Release();
}

}  // namespace zv::front
