/*
 * Shows the chapters as a horizontal strip of pages that can be dragged or flown through, and
 * enters the one in front. Start works on the entries MakeEntries has left: it translates their
 * texts, applies earned openings, then records each lock and completion. From then on current_ is
 * the page at rest and frontX_ the strip's offset from it. Drag and Fly work on that pair, Update
 * eases the offset and moves current_ on landing, and LateUpdate places the pages, fades them and
 * fills the texts from both.
 */
#include "story/chapters/chapter_select.h"

#include "base/log.h"
#include "content/catalogue/level_reward_meta.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "progress/reward_reconciliation.h"
#include "engine/widgets/canvas.h"
#include "story/chapters/story_road.h"
#include "story/widgets/addressed_picture.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace zv::story {

namespace {
// Starts fast and settles slowly: at t = 0.1 half the way is already done. From t = 1 the end
// value is returned exactly, since the formula alone would stop just short of it.
float EaseOutExpo(float from, float to, float t) {
    const float e = t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    return from + (to - from) * e;
}
// A chapter's summary key sits beside its title key: "chap_m01_title" has "chap_m01_summary".
std::string SummaryKey(const Chapter& chapter) {
    const std::string& name = chapter.name;
    constexpr std::string_view kTitle = "_title";
    // The length test keeps the subtraction from wrapping below zero. A name without the suffix
    // just gets "_summary" added, so "intro" becomes "intro_summary".
    if (name.size() > kTitle.size() && name.compare(name.size() - kTitle.size(), kTitle.size(), kTitle) == 0) {
        return name.substr(0, name.size() - kTitle.size()) + "_summary";
    }
    return name + "_summary";
}

}  // namespace

// Title and summary hold text keys until Start replaces them. The butterfly chapter comes last,
// once its track is open, and its fullName "PUPA" is what makes Start count its completion in
// sections.
void StoryChapterSelector::MakeEntries() {
    entries_.clear();
    if (StoryMeta::CommonInstance() == nullptr) return;
    for (const Chapter& chapter : StoryMeta::AllMainChapters()) {
        entries_.push_back({.fullName = chapter.key, .chapterKey = chapter.key, .title = chapter.name,
                            .summary = SummaryKey(chapter)});
    }
    if (save && TrackUnlockStorage(*save).IsAnyDifficultyUnlocked("s/pupa")) {
        for (const Chapter& chapter : StoryMeta::AllSideChapters()) {
            if (chapter.key == kButterflyChapter) {
                entries_.push_back({.fullName = "PUPA", .chapterKey = chapter.key, .title = chapter.name,
                                    .summary = SummaryKey(chapter)});
            }
        }
    }
}

void StoryChapterSelector::Start() {
    if (save == nullptr || road == nullptr) return;
    // Keys are overwritten by their texts in place, so this must run once per MakeEntries.
    for (ChapterEntry& entry : entries_) {
        entry.title = road->Text(entry.title);
        entry.summary = road->Text(entry.summary);
    }
    if (preferences) {
        // The current static value is the fallback, so it survives when no preference is stored.
        ChapterSelection::InitStoryChapterKey =
            preferences->GetString(kLastChapterPreference, ChapterSelection::InitStoryChapterKey);
    }
    // Chapter openings that progress has earned; the other grants wait for the map and the result.
    if (rewards && LevelRewardMeta::Instance() == nullptr) {
        log::Warning("No level rewards are loaded yet: the chapter openings wait for the next visit");
    } else if (rewards) {
        // Openings are applied before the loop below reads the locks, so a chapter earned just now
        // already shows as open. A failed check is only logged and the selection still comes up.
        try {
            const InvarianceActions ia = rewards->CheckAll();
            StoryUnlockStorage story(*save);
            for (const std::string& key : ia.storySectionsToUnlock) {
                if (key != "4-8") story.Unlock(key);
            }
            road->StartSync(true);
        } catch (const std::exception& error) {
            log::Error("The chapter openings cannot be checked: {}", error.what());
        }
    }
    // Stays on the first page when the remembered chapter has no entry.
    current_ = 0;
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        ChapterEntry& entry = entries_[i];
        entry.isUnlocked = IsChapterUnlocked(entry.chapterKey, *save);
        entry.completeInfo = CompletionOf(StoryMeta::GetAnyChapter(entry.chapterKey), entry.fullName == "PUPA", *save);
        if (entry.chapterKey == ChapterSelection::InitStoryChapterKey) current_ = i;
    }
    layoutOrdered_ = true;
    if (ChapterSelection::AutoEnterStoryChapter) {
        Enter();
        // Cleared even if Enter was refused, so the next visit stays on the selection.
        ChapterSelection::AutoEnterStoryChapter = false;
    }
}

void StoryChapterSelector::Enter() {
    if (current_ < 0 || current_ >= static_cast<int>(entries_.size()) || save == nullptr) return;
    // No lock test is needed here, as EnterChapter refuses a closed chapter itself.
    EnterChapter(entries_[current_].chapterKey, *save, preferences, *road);
}

// Starts a flight from wherever a drag has left the strip; current_ changes only when Update lands
// it. A delta of 0 is valid and eases the strip back to rest. Calls during a flight are ignored.
void StoryChapterSelector::Fly(int delta) {
    const int target = current_ + delta;
    if (flying_ || target < 0 || target >= static_cast<int>(entries_.size())) return;
    flying_ = true;
    startFlyX_ = frontX_;
    flyProgress_ = 0;
    indexDelta_ = delta;
    lightTime_ = 0;
}

// Out of range indices go to the nearest end: 9 with five entries flies to 4.
void StoryChapterSelector::FlyTo(int index) {
    if (flying_ || entries_.empty()) return;
    const int target = std::clamp(index, 0, static_cast<int>(entries_.size()) - 1);
    if (target == current_) return;
    Fly(target - current_);
}

void StoryChapterSelector::Drag(float dx) {
    if (flying_) return;
    frontX_ = std::clamp(frontX_ + dx, -kWidth, kWidth);
}

void StoryChapterSelector::EndDrag() {
    if (flying_) return;
    // Dragging left makes frontX_ negative and leads to the next page, dragging right to the
    // previous one. A shorter drag gives 0 and springs back.
    const int delta = frontX_ < -kWidth * kDragHalfway ? +1 : frontX_ > kWidth * kDragHalfway ? -1 : 0;
    const int target = current_ + delta;
    // Past either end the pages spring back.
    Fly(target >= 0 && target < static_cast<int>(entries_.size()) ? delta : 0);
}

// Unscaled time keeps the flight and lights moving whatever the time scale. Lights comes before
// the flying_ test because the beams may outlast the flight.
void StoryChapterSelector::Update() {
    Lights(static_cast<float>(GetWorld().Time().unscaledDeltaTime));
    if (!flying_) return;
    flyProgress_ += static_cast<float>(GetWorld().Time().unscaledDeltaTime) * kFlySpeed * 1.2f;
    const float p = std::min(flyProgress_, 1.0f);
    frontX_ = EaseOutExpo(startFlyX_, -kWidth * static_cast<float>(indexDelta_), p);
    if (flyProgress_ < 1.0f) return;
    // Moving current_ and zeroing frontX_ belong together with the new layout. After a flight of
    // +1 the target page sits at kWidth with the strip at -kWidth; afterwards both are 0, so
    // nothing jumps on screen.
    current_ += indexDelta_;
    frontX_ = 0;
    flying_ = false;
    if (preferences) preferences->SetString(kLastChapterPreference, entries_[current_].chapterKey);
    layoutOrdered_ = true;
}

void StoryChapterSelector::LateUpdate() {
    // Runs before the offset is applied, so a landing's new page positions and its zeroed frontX_
    // reach the same frame.
    if (layoutOrdered_) Layout();
    if (pages) {
        if (auto* rect = pages->GetComponent<RectTransform>()) rect->anchoredPosition = {frontX_, 0};
    }
    if (backgrounds) {
        if (auto* rect = backgrounds->GetComponent<RectTransform>()) {
            rect->anchoredPosition = {frontX_ * kBackgroundSpeed, 0};
        }
    }
    PageAlphas();
    StaticView();
}

void StoryChapterSelector::Layout() {
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        ChapterEntry& entry = entries_[i];
        if (entry.lockText) entry.lockText->SetText(UnlockWayString(StoryMeta::GetAnyChapter(entry.chapterKey), *road));
        const float x = kWidth * static_cast<float>(i - current_);
        if (entry.page) {
            entry.page->SetActive(true);
            if (auto* rect = entry.page->GetComponent<RectTransform>()) rect->anchoredPosition = {x, 0};
        }
        if (entry.background) {
            entry.background->SetActive(true);
            if (auto* rect = entry.background->GetComponent<RectTransform>()) {
                // The spacing uses the same factor as the strip's movement in LateUpdate, so a
                // background is centred exactly when its page is.
                rect->anchoredPosition = {x * kBackgroundSpeed, 0};
            }
        }
        if (entry.lock) entry.lock->SetActive(!entry.isUnlocked);
    }
    layoutOrdered_ = false;
}

void StoryChapterSelector::PageAlphas() {
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        // Opacity falls with the distance from the centre in page widths. With current_ 2 and
        // frontX_ at -0.25 of kWidth, page 2 gets 0.75, page 3 gets 0.25 and the others 0.
        const float a = std::clamp(1.0f - std::abs(frontX_ / kWidth + static_cast<float>(i - current_)), 0.0f, 1.0f);
        for (Object* object : {entries_[i].page.TryGet(), entries_[i].background.TryGet()}) {
            if (object == nullptr) continue;
            CanvasGroup* group = object->GetComponent<CanvasGroup>();
            if (group == nullptr) group = &object->AddComponent<CanvasGroup>();
            group->alpha = a;
        }
    }
}

void StoryChapterSelector::Lights(float dt) {
    // A negative time means the lights are idle; Fly sets it to 0 to start them.
    if (lightTime_ < 0) return;
    lightTime_ = std::min(lightTime_ + dt, kLightDuration);
    const float t = lightTime_ / kLightDuration;
    const float alpha = EaseOutExpo(1, 0, t);
    // The inset shrinks from kLightInset to 0, so the height below grows from 0 to twice
    // kLightInset. A tenth of the way through, alpha is 0.5 and the height equals kLightInset.
    const float inset = (1 - EaseOutExpo(0, 1, t)) * kLightInset;
    for (const Ref<Object>& light : lights) {
        if (!light) continue;
        if (auto* image = light->GetComponent<Image>()) image->color.a = alpha;
        // The beam opens from the middle of the page outward as it fades.
        if (auto* rect = light->GetComponent<RectTransform>()) rect->sizeDelta.y = 2 * (kLightInset - inset);
    }
    // Goes idle only after the final alpha of 0 and full height have been written.
    if (lightTime_ >= kLightDuration) lightTime_ = -1;
}

void StoryChapterSelector::StaticView() {
    if (entries_.empty()) return;
    // The position in pages, so the texts change as the strip passes halfway: current_ 2 with
    // frontX_ at -0.6 of kWidth gives 2.6, hence page 3. The clamp covers drags beyond either end.
    const float f = static_cast<float>(current_) - frontX_ / kWidth;
    const int shown = std::clamp(static_cast<int>(std::nearbyint(f)), 0, static_cast<int>(entries_.size()) - 1);
    const ChapterEntry& entry = entries_[shown];
    const CompleteInfo& info = entry.completeInfo;
    if (titleText) titleText->SetText(entry.title);
    if (summaryText) summaryText->SetText(entry.summary);
    if (progressText) progressText->SetText(PercentText(info.currentExp, info.completeExp));
    if (trackUnlockModule) trackUnlockModule->SetActive(info.trackTotalCount > 0);
    if (unlockedTrackText) {
        unlockedTrackText->SetText("<size=75>" + std::to_string(info.trackCount) + "</size>/" +
                                   std::to_string(info.trackTotalCount));
    }
    if (unlockedStoryText) {
        unlockedStoryText->SetText("<size=75>" + std::to_string(info.storyCount) + "</size>/" +
                                   std::to_string(info.storyTotalCount));
    }
    for (int i = 0; i < static_cast<int>(logos.size()); ++i) {
        if (logos[i]) logos[i]->color = i == shown ? theme::kCyan : theme::kDimText;
    }
    if (enterButton) enterButton->SetInteractable(entry.isUnlocked);
    // This runs every frame, so the logo is requested only when another page comes into view.
    if (chapterFullLogo && shown != logoShown_) {
        logoShown_ = shown;
        if (auto* picture = chapterFullLogo->GetComponent<AddressedPicture>()) {
            picture->Show("chapter/" + entry.chapterKey + "/logo");
        }
    }
}

}  // namespace zv::story
