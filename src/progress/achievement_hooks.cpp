/*
 * Checks progress at particular game moments and passes each earned style to the style road
 * through Unlock. Conditions come from the save, from the picked track, or from the pick history
 * that CheckShakeTP keeps. Styles granted by the backend take another path: they are acknowledged
 * together, then shown one by one through a chain of callbacks. The save, style road and calendar
 * are tested for null once, at construction, whereas the sync service may be null and is tested at
 * each use.
 */
#include "progress/achievement_hooks.h"

#include <array>
#include <stdexcept>

#include "core/save/storage_service.h"
#include "progress/progress_ports.h"
#include "progress/style_unlocker.h"

namespace zv {
namespace {

using A = EAchievement;

struct SectionStyle {
    const char* section;
    EAchievement style;
};

constexpr std::array kStorySectionStyles{
    SectionStyle{"0-5", A::NNewJourney},   SectionStyle{"0-2", A::BGStory02},   SectionStyle{"1-4", A::BGStory14},
    SectionStyle{"1-7", A::BGStory17},     SectionStyle{"2-6", A::BGStory26},   SectionStyle{"3-3", A::BGStory33},
    SectionStyle{"3-7", A::BGStory37},     SectionStyle{"4-3B", A::BGStory43B}, SectionStyle{"4-7", A::BGStory47},
};

// Ratings from the highest band down; a band awards its style and every one below it.
struct RatingBand {
    int atLeast;
    EAchievement style;
};
constexpr std::array kRatingBands{
    RatingBand{1600000, A::RRateS},
    RatingBand{1400000, A::GRateA},
    RatingBand{1200000, A::SRateB},
    RatingBand{700000, A::BRateC},
};

constexpr const char* kIntroTrack = "/special/intro_bc";

}  // namespace

// The save is tested inside the initializer list because records_ is built from it there, before
// the body could run a check.
AchievementHooks::AchievementHooks(ProgressContext context)
    : context_(context),
      records_(context.save != nullptr ? *context.save
                                       : throw std::invalid_argument("achievement checks need the save")) {
    if (context_.styles == nullptr || context_.calendar == nullptr) {
        throw std::invalid_argument("achievement checks need the style road and the calendar");
    }
}

void AchievementHooks::Unlock(EAchievement value) { context_.styles->UnlockAchievement(value); }

void AchievementHooks::UnlockSkinWithDialog(const std::string& skinId, bool firstOfCharacter) {
    SkinUnlockStorage skins(*context_.save);
    // An owned skin ends the call here, so a repeated award shows no second dialog and starts no
    // sync.
    if (skins.IsUnlocked(skinId)) return;
    skins.Unlock(skinId);
    context_.styles->Dialogs().UnlockSkin(skinId, firstOfCharacter);
    if (context_.sync != nullptr) context_.sync->StartSync(false, 0, 0);
}

void AchievementHooks::CheckWelcomeBack() { Unlock(A::NWelcomeBack); }

void AchievementHooks::CheckCarnival() {
    DictStorage dict(*context_.save);
    // Goes on only between the carnival being done and being acknowledged. The acknowledgement is
    // set before the notice, so a later menu opening returns here.
    if (!dict.IsFirstCarnivalDone() || dict.IsFirstCarnivalAck()) return;
    dict.SetFirstCarnivalAck();
    if (context_.sync != nullptr) context_.sync->StartSync(true, 0, 0);
    context_.styles->Dialogs().Notice("dialog_title_data_mining_unlock", "dialog_body_data_mining_unlock");
}

void AchievementHooks::CheckServerSideNewRoutine(std::function<void()> done) {
    StyleBackendPort& backend = context_.styles->Backend();
    // The list is shared because the callbacks that walk it can run after this call has returned.
    auto ids = std::make_shared<std::vector<std::string>>(backend.NewStyles());
    if (ids->empty()) {
        if (done) done();
        return;
    }
    backend.AcknowledgeNewStyles(*ids);
    AnnounceFrom(std::move(ids), 0, std::move(done));
}

// Shows the entry at next and hands Celebrate a callback for the one after it. With two ids the
// calls run with 0, 1 and 2, and the last finds the end and runs done. The callback captures this,
// so the object must outlive an open dialog.
void AchievementHooks::AnnounceFrom(std::shared_ptr<std::vector<std::string>> ids, std::size_t next,
                                    std::function<void()> done) {
    if (next >= ids->size()) {
        if (done) done();
        return;
    }
    // These are owned already: celebrate only, one dialog closing before the next opens.
    const AchievementStruct style((*ids)[next]);
    context_.styles->Celebrate(style, [this, ids, next, done = std::move(done)]() mutable {
        AnnounceFrom(ids, next + 1, std::move(done));
    });
}

void AchievementHooks::CheckInvarianceStory() {
    StoryUnlockStorage story(*context_.save);
    for (const SectionStyle& row : kStorySectionStyles) {
        if (story.HasViewed(row.section)) Unlock(row.style);
    }
}

void AchievementHooks::CheckMDSZ() {
    if (TrackUnlockStorage(*context_.save).IsAnyDifficultyUnlocked("s/pupagarigari")) Unlock(A::GMengDieShiZai);
}

void AchievementHooks::CheckForgotNothing(const std::optional<std::string>& selectedTrack,
                                          bool hasBeenIntoTutorial) {
    // An absent selection compares unequal to the address, so it returns here as well.
    if (selectedTrack != kIntroTrack) return;
    Unlock(hasBeenIntoTutorial ? A::GForgotNothing : A::GUnknownLogin);
}

void AchievementHooks::CheckEncore(const std::optional<std::string>& selectedTrack) {
    if (selectedTrack == "s/encore") encore_ = true;
}

void AchievementHooks::CheckShakeTP(const std::string& now) {
    // Room is made first, so the list never grows past kSelections, and the pick just made sits at
    // n - 1.
    if (selections_.size() >= kSelections) selections_.pop_front();
    selections_.push_back(now);
    const std::size_t n = selections_.size();
    if (n < 2) return;
    const auto lastTwo = [&](const char* a, const char* b) { return selections_[n - 2] == a && selections_[n - 1] == b; };
    const bool lastThree = n >= 3 && selections_[n - 3] == "s/psychedfevereiro" && selections_[n - 2] == "s/bpmrt" &&
                           selections_[n - 1] == "s/chartreusegreen";
    if (lastTwo("s/dogbite", "s/chartreusegreen") || lastTwo("s/psychedfevereiro", "s/dogbite") || lastThree) {
        Unlock(A::BShakeTP);
    }
}

void AchievementHooks::CheckRating() {
    const int rating = DictStorage(*context_.save).Rating();
    for (const RatingBand& band : kRatingBands) {
        // There is no break after a match: a rating of 1450000 fails the first band and passes the
        // other three, giving GRateA, SRateB and BRateC.
        if (rating >= band.atLeast) Unlock(band.style);
    }
}

}  // namespace zv
