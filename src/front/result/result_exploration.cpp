/*
 * Looks the chapter up by key in the story catalogue, then hands it to the reward bar, either to
 * draw it still or to fill it.
 */
#include "front/result/result_exploration.h"

#include "content/catalogue/story_meta.h"
#include "front/menu_widgets/reward_bar.h"

#include <fmt/format.h>

namespace zv::front {
namespace {

const Chapter* FindChapter(const std::string& key) {
    if (StoryMeta::CommonInstance() == nullptr) return nullptr;
    for (const Chapter* chapter : StoryMeta::AllChapters()) {
        if (chapter->key == key) return chapter;
    }
    return nullptr;
}

}  // namespace

bool ShowExploration(NewRewardBar& bar, const std::string& chapterKey, int before, int stored, std::string& delta) {
    const Chapter* chapter = FindChapter(chapterKey);
    if (chapter == nullptr) return false;
    bar.UpdateBar(*chapter, before, false);
    // Read after the bar is drawn; from 40 to 55 this gives "+15", or "-15" at a boss.
    delta = fmt::format("{}{}", bar.bossActive ? "-" : "+", stored - before);
    return true;
}

// The key is taken by value to survive suspension; the bar must outlive the routine.
Routine AnimateExploration(NewRewardBar& bar, std::string chapterKey, int before, int stored) {
    const Chapter* chapter = FindChapter(chapterKey);
    if (chapter == nullptr) co_return;
    // After each level the boss guide would run; the bar itself carries on.
    Routine fill = bar.AnimateBar(*chapter, before, stored, 0.9f, nullptr, nullptr, false);
    co_await fill;
}

}  // namespace zv::front
