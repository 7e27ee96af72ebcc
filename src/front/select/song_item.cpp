/*
 * Fills a recycled list row from a track and an unlock mask, and runs the dialog behind its lock.
 * ResetComponent expects metaItem, difficultyUnlockMask and selectController to be set; it fills
 * the fixed parts, starts the cover loader and draws the part that depends on the difficulty,
 * which SetDisplayedDifficulty later redraws alone. A mask of 0 means that the whole track is
 * locked. The loader can outlive a binding, so it compares addresses before it touches the row.
 * The text helpers throw on malformed content, and the row's methods catch and log that.
 */
#include "front/select/song_item.h"

#include "base/log.h"
#include "base/text_format.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/game_constants.h"
#include "content/catalogue/grade.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/screen_handover.h"
#include "core/save/storage_service.h"
#include "core/scenes/scene_man.h"
#include "engine/render/color.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "front/select/front_ports.h"
#include "front/select/select_controller.h"
#include "front/select/select_look.h"
#include "online/backend/backend_api.h"
#include "ui/common/game_extensions.h"
#include "ui/common/rich_text_utils.h"
#include "ui/common/ui_sound.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/difficulty_item.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

#include <fmt/format.h>

#include <stdexcept>

namespace zv::front {
namespace {

// Puts the separator between lines and not after the last: two lines give one separator, one line
// comes back unchanged, and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += separator;
        out += lines[i];
    }
    return out;
}

// Returns the first lock listed for the difficulty, or null when there is none. The pointer leads
// into the track's own list, so it is good only as long as that list stays unchanged.
const SongMeta::DifficultyLock* LockFor(const SongMeta::Item& track, EDifficulty d) {
    for (const SongMeta::DifficultyLock& lock : track.difficultyLockList) {
        if (lock.lockedDifficulty == d) return &lock;
    }
    return nullptr;
}

// The price follows from the Massive chart's level and plus, so a track without that chart has no
// price and the call throws.
int MassivePrice(const SongMeta::Item& track) {
    const SongMeta::Chart* massive = ChartOfDifficultyOrNull(track, EDifficulty::Massive);
    if (massive == nullptr) throw std::out_of_range(track.address + " has no Massive chart to price");
    return GetMassiveUnlockRequireDataParticleAmount(massive->level, massive->isPlus);
}

}  // namespace

std::string SongItemControllerHelper::GetTrackUnlockRequirementTextString(const SongMeta::Item& track) {
    switch (track.trackType) {
        case TrackType::SpecialSingle:
            return "未分配";
        case TrackType::FreeMainStoryAlbum:
        case TrackType::PaidMainStoryAlbum: {
            int n = 0;
            // The chapter number is the index of the chapter whose key equals typeParams[1]: a
            // match at index 3 asks for the texts chap_m03_no and chap_m03_title_tight. With no
            // second parameter, no story data or no match, n stays 0 and the chap_m00 texts are
            // used.
            if (track.typeParams.size() > 1 && StoryMeta::CommonInstance() != nullptr) {
                const auto& chapters = StoryMeta::AllMainChapters();
                for (size_t i = 0; i < chapters.size(); ++i) {
                    if (chapters[i].key == track.typeParams[1]) n = int(i);
                }
            }
            return FormatText(ui::UiText("unlock_with_explore_main_chapter"),
                              ui::UiText(fmt::format("chap_m{:02d}_no", n)),
                              ui::UiText(fmt::format("chap_m{:02d}_title_tight", n)));
        }
        case TrackType::FreeDataParticleSingle:
            return FormatText(ui::UiText("unlock_with_data_particles"),
                              track.typeParams.empty() ? std::string() : track.typeParams[0]);
        case TrackType::FreeLevelSingle:
            return FormatText(ui::UiText("unlock_with_exploration_level"),
                              track.typeParams.empty() ? std::string() : track.typeParams[0]);
        case TrackType::PaidSingle:
        case TrackType::PaidSideStoryAlbum:
        case TrackType::PaidEventStoryAlbum:
            return "";
    }
    // The switch has no default, so a value outside the cases above ends here.
    throw std::out_of_range(fmt::format("track kind {} has no unlock text", int(track.trackType)));
}

std::vector<std::string> SongItemControllerHelper::GetDifficultyUnlockRequirementTextString(
    const SongMeta::Item& track, EDifficulty d) {
    if (track.address == "s/nwad" || track.address == "s/cyberneticvampire") return {"???"};
    const SongMeta::DifficultyLock* lock = LockFor(track, d);
    if (lock == nullptr) return {};
    switch (lock->unlockDifficultyRequirementType) {
        case SongMeta::UnlockRequirementType::GetGradeOrHigherInDifficultyInThisTrack: {
            // The first parameter is the full name of the difficulty to be played, the second the
            // grade to reach there. The line takes the colour of that difficulty a, not of the
            // locked d.
            const auto& p = lock->unlockDifficultyRequirementParams;
            if (p.size() < 2) throw std::invalid_argument(track.address + ": a grade lock needs two parameters");
            const EDifficulty a = GetDifficultyEnumFromFullName(p[0]);
            const Grade g = GetGradeEnumFromName(p[1]);
            std::vector<std::string> lines;
            lines.push_back(FormatText(ui::UiText("unlock_with_grade"),
                                       ui::ToRgbaHex(DifficultyColour(a)), std::string(ShortName(a)),
                                       std::string(GradeName(g))));
            // Massive has a second way in, so it gets a second line with the price; other
            // difficulties return the grade line alone.
            if (d == EDifficulty::Massive) {
                lines.push_back(FormatText(ui::UiText("unlock_with_data_particle_or"), MassivePrice(track)));
            }
            return lines;
        }
        case SongMeta::UnlockRequirementType::None:
            return {"You should not see this"};
    }
    throw std::out_of_range(track.address + ": unknown difficulty lock");
}

std::string SongItemControllerHelper::LockText(const SongMeta::Item& track, int mask, EDifficulty d) {
    // Bit int(d) stands for the difficulty. With mask 5 (bits 0 and 2) the difficulty of value 1
    // is locked, because 5 and 2 share no bit, while the one of value 2 is open.
    const bool bit = (mask & (1 << int(d))) != 0;
    std::string text;
    // The track's own requirement comes up when nothing is open at all. s/observatory also shows
    // it for a closed difficulty while another one is open.
    if (mask == 0 || (track.address == "s/observatory" && !bit)) {
        text = GetTrackUnlockRequirementTextString(track);
        if (d == EDifficulty::Chaotic) text = "<color=#282828>" + text + "</color>";
    }
    // Adds the difficulty's lines when it is closed and has both a lock and a chart. With mask 0
    // the track text stands before them, so a rule of 50 dashes parts the two.
    if (!bit && LockFor(track, d) != nullptr && ChartOfDifficultyOrNull(track, d) != nullptr) {
        if (mask == 0) text += "\n" + std::string(50, '-') + "\n";
        text += Join(GetDifficultyUnlockRequirementTextString(track, d), "\n");
    }
    return text;
}

void SongItemController::SetSelected(bool selected) {
    isSelected_ = selected;
    if (kit::PanelShape* shape = board.TryGet()) {
        shape->look = selected ? kit::PanelLook::Selected() : kit::PanelLook::Plain();
    }
}

void SongItemController::SetDisplayedDifficulty(EDifficulty difficulty) {
    displayedDifficulty_ = difficulty;
    UpdateDifficultyDisplay(difficulty);
}

void SongItemController::ResetComponent() {
    isSelected_ = false;
    if (zv::Button* b = button.TryGet()) {
        // A recycled row still has the handler of its last binding; without the Clear, one tap
        // would run SongItemClick several times.
        b->onClick.Clear();
        SongItemController* self = this;
        b->onClick.Connect(Watch(), [self] {
            ui::PlayCue(ui::kCuePress);
            if (self->selectController != nullptr) self->selectController->SongItemClick(*self);
        });
    }
    Fill();
    displayedDifficulty_ = selectController ? selectController->ActiveDifficulty() : EDifficulty::Detected;
    UpdateDifficultyDisplay(displayedDifficulty_);
}

void SongItemController::Fill() {
    if (metaItem == nullptr) return;
    const std::string& address = metaItem->address;
    if (Label* t = titleText.TryGet()) t->SetText(metaItem->title);
    if (Label* s = subtitleText.TryGet()) s->SetText(metaItem->musician);
    // The fragments show on the locked wheel's entry alone, each once it is collected.
    std::array<bool, 3> fragments{};
    if (address == kLockWheel) {
        if (StorageService* storage = FrontStorage(GetWorld()); storage && storage->save) {
            const DictStorage dict = storage->Dict();
            fragments = {dict.FragmentCollabA() == 1, dict.FragmentCollabB() == 1, dict.FragmentCollabC() == 1};
        }
    }
    // Runs for ordinary entries too, with all three flags false, so a row that last showed the
    // wheel loses its marks.
    for (size_t i = 0; i < fragmentMarks.size(); ++i) {
        if (Object* mark = fragmentMarks[i].TryGet()) mark->SetActive(fragments[i]);
    }
    // Special entries get the unknown look and no loader. One still running from the last binding
    // finds a different address and leaves the cleared picture alone.
    if (IsSpecialAddress(address)) {
        if (Object* o = newMark.TryGet()) o->SetActive(false);
        if (Object* o = originalMark.TryGet()) o->SetActive(false);
        if (kit::CoverArt* art = coverArt.TryGet()) art->look = UnknownCoverLook();
        if (Image* cover = coverImage.TryGet()) cover->color = kClear;
        return;
    }
    if (Object* o = newMark.TryGet()) o->SetActive(metaItem->isNewlyUpdated);
    if (Object* o = originalMark.TryGet()) o->SetActive(metaItem->isOriginal || metaItem->isVersionOriginal);
    if (kit::CoverArt* art = coverArt.TryGet()) {
        art->look = CoverLookOf(address);
    }
    StartRoutine(CoverLoader(address));
}

Routine SongItemController::CoverLoader(std::string address) {
    // The Image may still draw the old sprite while the new one loads, so its handle is kept here
    // until the change is done. The address is taken by value because the row can be rebound
    // during the wait.
    SpriteHandle previous = coverHandle_;
    Assets* assets = GetWorld().TryService<Assets>();
    // A track whose picture is not in the content keeps its drawn cover.
    if (assets == nullptr || !assets->Has(Paddr::Cover(address))) {
        if (Image* cover = coverImage.TryGet()) cover->color = kClear;
        coverHandle_.Release();
        previous.Release();
        co_return;
    }
    coverHandle_ = assets->LoadSprite(Paddr::Cover(address));
    // Another loader on this row can replace coverHandle_ during the wait, so this one waits on
    // its own handle and not on the member.
    const SpriteHandle mine = coverHandle_;
    co_await mine;
    // After a rebind to another address neither branch runs, so a slow load cannot put the last
    // track's cover on the next one.
    if (metaItem != nullptr && metaItem->address == address && mine.Ready()) {
        if (Image* cover = coverImage.TryGet()) {
            cover->SetSprite(mine.Get());
            cover->color = kWhite;
        }
    } else if (metaItem != nullptr && metaItem->address == address) {
        if (Image* cover = coverImage.TryGet()) cover->color = kClear;  // the drawn cover shows through
    }
    // The frame in progress may already use the old sprite, so it is released after the frame has
    // ended.
    co_await EndOfFrame{};
    previous.Release();
}

void SongItemController::UpdateDifficultyDisplay(EDifficulty d) {
    if (metaItem == nullptr) return;
    const std::string& address = metaItem->address;
    Label* level = levelText.TryGet();
    Label* grade = gradeText.TryGet();
    Label* badge = badgeText.TryGet();
    Object* lock = lockCover.TryGet();
    if (IsSpecialAddress(address)) {
        if (lock) lock->SetActive(true);
        if (Label* r = unlockRequirement.TryGet()) r->SetText("");
        // The sign goes once the entry can be opened: the stormy rage with its title and background worn, the
        // wheel with all three fragments; the other locked entries never show it.
        bool open = true;
        if (StorageService* storage = FrontStorage(GetWorld()); storage && storage->save) {
            const DictStorage dict = storage->Dict();
            if (address == kFakeStormyRage) {
                open = dict.CurrentTitle().achievement == "SRainWalker" &&
                       dict.CurrentBackground() == "BGEverlastingRain";
            } else if (address == kLockWheel) {
                open = dict.FragmentLockTSL();
            }
        } else if (address == kFakeStormyRage || address == kLockWheel) {
            open = false;
        }
        // Only the alpha changes, so the sign keeps the colour it was built with.
        if (kit::IconShape* sign = lockSign.TryGet()) sign->color.a = open ? 0.0f : 1.0f;
        if (level) {
            level->SetText(address == kFakeStormyRage ? "??" : "");
            level->color = theme::kDimText;
        }
        if (grade) grade->SetText("");
        if (badge) badge->SetText("");
        return;
    }
    const SongMeta::Chart* c = ChartOfDifficultyOrNull(*metaItem, d);
    if (level) {
        level->SetText(c ? ui::GetLevelRenderStringForTMP(level->size * 1.5f, c->level, c->isPlus) : std::string());
        level->color = theme::kDifficulty[size_t(d)];
    }
    // Stays empty without a controller, without a save or when no score is found. Grade and badge
    // are then blanked, which also clears what the row showed before.
    BestScoreRecord best;
    if (selectController != nullptr) {
        if (StorageService* storage = FrontStorage(GetWorld()); storage && storage->save) {
            best = storage->BestScore().QueryHighScore(Paddr::Chart(address, d));
        }
    }
    if (grade) grade->SetText(best ? std::string(GradeNames[size_t(kit::Grades::IndexOf(best->score))]) : "");
    if (badge) {
        // The index has to lie within 0 to 3: 0 gives AD, 1 gives FC, and the last two show
        // nothing.
        static constexpr const char* kBadges[] = {"AD", "FC", "", ""};
        badge->SetText(best ? kBadges[kit::Grades::BadgeIndexFromFlag(best->flags)] : "");
    }
    const bool open = (difficultyUnlockMask & (1 << int(d))) != 0;
    if (lock) lock->SetActive(!open);
    // The text is renewed only while the difficulty is closed. Once it is open the old text stays
    // in the label, unseen, because the label lies inside the lock cover that was just hidden.
    if (!open) {
        std::string text;
        try {
            text = SongItemControllerHelper::LockText(*metaItem, difficultyUnlockMask, d);
        } catch (const std::exception& e) {
            log::Error("the lock text of {}: {}", address, e.what());
        }
        if (Label* r = unlockRequirement.TryGet()) r->SetText(text);
    }
}

Routine SongItemController::OnClickUnlockButton() {
    if (metaItem == nullptr) co_return;
    const SongMeta::Item& track = *metaItem;
    const EDifficulty d = displayedDifficulty_;
    const bool bit = (difficultyUnlockMask & (1 << int(d))) != 0;
    StorageService* storage = FrontStorage(GetWorld());
    // A partly open track goes on to the difficulty's lock, a wholly locked one to the track's
    // requirement further down. s/observatory takes the second way for a closed difficulty, the
    // same split as in LockText.
    if (difficultyUnlockMask != 0 && (track.address != "s/observatory" || bit)) {
        if (bit) co_return;
        const SongMeta::DifficultyLock* lock = LockFor(track, d);
        if (lock == nullptr || d != EDifficulty::Massive ||
            lock->unlockDifficultyRequirementType !=
                SongMeta::UnlockRequirementType::GetGradeOrHigherInDifficultyInThisTrack) {
            co_return;
        }
        int price = 0;
        std::string body;
        try {
            price = MassivePrice(track);
            body = Join(SongItemControllerHelper::GetDifficultyUnlockRequirementTextString(track, d), "\n");
        } catch (const std::exception& e) {
            log::Error("the Massive price of {}: {}", track.address, e.what());
            co_return;
        }
        // A balance equal to the price is enough: 300 against 300 opens the dialog, 299 ends the
        // routine without one.
        if (storage == nullptr || storage->save == nullptr || storage->Dict().DataParticle() < price) co_return;
        body += "\n\n" + ui::UiText("dialog_body_ask_exchange");
        SongItemController* self = this;
        // The row may show another track by the time the player answers; with these copies the
        // purchase still goes to the track that was asked about.
        const std::string address = track.address;
        Routine dialog = ui::Dialogs::YesOrNo(
            ui::UiText("dialog_title_list_difficulty_unlock_way"), body,
            [self, address, price] { self->StartRoutine(self->PurchaseMassive(address, price)); }, nullptr, "", "");
        co_await std::move(dialog);
        co_return;
    }
    std::string requirement;
    try {
        requirement = SongItemControllerHelper::GetTrackUnlockRequirementTextString(track);
    } catch (const std::exception& e) {
        log::Error("the unlock text of {}: {}", track.address, e.what());
        co_return;
    }
    if (track.trackType == TrackType::FreeDataParticleSingle) {
        World* world = &GetWorld();
        Routine dialog = ui::Dialogs::YesOrNo(
            ui::UiText("dialog_title_list_track_unlock_way"), requirement + "\n" + ui::UiText("dialog_body_ask_enter_shop"),
            [world] {
                handover::StoreManager::SwitchTab = 2;
                if (SceneMan* man = SceneMan::Instance()) {
                    man->IssueTransition("Scenes/Store", false);
                } else {
                    world->Scenes().Load("Scenes/Store");
                }
            },
            nullptr, "", "");
        co_await std::move(dialog);
    } else {
        Routine dialog = ui::Dialogs::Confirm(ui::UiText("dialog_title_list_track_unlock_way"), requirement, nullptr, "");
        co_await std::move(dialog);
    }
}

Routine SongItemController::PurchaseMassive(std::string address, int price) {
    FrontPorts* ports = FrontPortsOf(GetWorld());
    StorageService* storage = FrontStorage(GetWorld());
    SelectController* screen = selectController;
    if (ports != nullptr && ports->api != nullptr && storage != nullptr && storage->save != nullptr) {
        bool synced = false;
        // The flag lives in this routine's frame, which stays in place while it is suspended on
        // the first sync. If the callback does not run, synced stays false and neither the unlock
        // nor the second sync happens.
        bool* flag = &synced;
        Routine first = ports->api->SyncRoutine([flag] { *flag = true; }, false, 0, 0, false);
        co_await std::move(first);
        if (synced) {
            storage->TrackUnlock().Unlock(address, EDifficulty::Massive);
            Routine second = ports->api->SyncRoutine(nullptr, false, 0, -price, true);
            co_await std::move(second);
        }
    }
    // Runs after a failed sync as well, so the list is rebuilt from what the save holds in either
    // case.
    if (screen != nullptr) screen->RefreshList();
}

void SongItemController::AdvanceShine(float unscaledDelta, bool forward) {
    // Timer and state are shared by all rows, so one call per frame is right; a call from each row
    // would speed the flicker up with the number of rows.
    ShineTimer += unscaledDelta;
    if (ShineTimer < 0.033f) return;
    // The surplus is dropped, so a long frame still makes one step. Adding 2 modulo 3 steps back
    // without going negative: from 0 it gives 2, from 2 it gives 1.
    ShineTimer = 0.0f;
    ShineState = (ShineState + (forward ? 1 : 2)) % 3;
}

void SongItemController::Update() {
    if (!metaItem || !metaItem->isNewlyUpdated) return;
    if (Label* label = newLabel.TryGet()) {
        label->color = ShineState == 1 ? theme::kOrange : ShineState == 2 ? theme::kCyan : theme::kOrange.WithAlpha(0.0f);
    }
}

void SongItemController::OnDestroyed() { coverHandle_.Release(); }

}  // namespace zv::front
