/*
 * Keeps one process-wide story catalogue, answers chapter lookups from it, and prepares a
 * chapter's reward levels. The constructor may claim the common pointer and the destructor gives
 * it up again. The chapter lookups reach the catalogue through Common(), so they throw
 * CatalogueError while no common catalogue lives. Preprocess does not touch that pointer and works
 * only on the chapter it is handed.
 */
#include "content/catalogue/story_meta.h"

#include <algorithm>

#include "base/log.h"
#include "content/catalogue/catalogue_error.h"

namespace zv {
namespace {

StoryMeta* gCommon = nullptr;

const StoryMeta& Common() {
    if (!gCommon) throw CatalogueError("There is no common story catalogue");
    return *gCommon;
}

std::string SectionKey(const std::string& key, std::string_view ending) {
    std::string out = "sec_" + key;
    // Key "4-7" with the ending "_title" gives "sec_4_7_title".
    std::replace(out.begin(), out.end(), '-', '_');
    out += ending;
    return out;
}

// The section whose reward takes the next point's key and boss.
constexpr std::string_view kSharedSection = "4-7";
constexpr std::string_view kSharedSectionReward = "4-8";

}  // namespace

std::string StorySection::TitleKey() const {
    return SectionKey(key, "_title");
}
std::string StorySection::IntroductionKey() const {
    return SectionKey(key, "_intro");
}

StoryMeta::StoryMeta(std::vector<Chapter> main, std::vector<Chapter> side, bool isCommonInstance)
    : mainChapters(std::move(main)), sideChapters(std::move(side)) {
    // A later instance that asks for the role is passed over while another holds it, and is not
    // promoted when that one is destroyed.
    if (isCommonInstance && !gCommon) {
        gCommon = this;
        log::Info("Setting CommonInstance when Length of AllMainChapters = {}", mainChapters.size());
    }
}

StoryMeta::~StoryMeta() {
    if (gCommon == this) gCommon = nullptr;
}

StoryMeta* StoryMeta::CommonInstance() {
    return gCommon;
}
const std::vector<Chapter>& StoryMeta::AllMainChapters() {
    return Common().mainChapters;
}
const std::vector<Chapter>& StoryMeta::AllSideChapters() {
    return Common().sideChapters;
}

std::vector<const Chapter*> StoryMeta::AllChapters() {
    std::vector<const Chapter*> all;
    for (const Chapter& chapter : AllMainChapters()) all.push_back(&chapter);
    for (const Chapter& chapter : AllSideChapters()) all.push_back(&chapter);
    return all;
}

const Chapter& StoryMeta::GetMainChapter(std::string_view key) {
    for (const Chapter& chapter : AllMainChapters()) {
        if (chapter.key == key) return chapter;
    }
    throw CatalogueError("No main chapter has the key " + std::string(key));
}

const Chapter& StoryMeta::GetAnyChapter(std::string_view key) {
    // Main chapters come first, so a key used by both kinds finds the main one. The returned
    // reference points into the catalogue, not into this temporary list.
    for (const Chapter* chapter : AllChapters()) {
        if (chapter->key == key) return *chapter;
    }
    throw CatalogueError("No chapter has the key " + std::string(key));
}

void StoryMeta::Preprocess(Chapter& chapter, const std::function<std::string()>& newGuid) {
    // Counts story-section rewards, not levels: the k-th such reward takes the k-th map point, and
    // rewards past the end of the map keep no boss and an empty key.
    std::size_t k = 0;
    int sum = 0;
    for (RewardLevel& level : chapter.rewardLevels) {
        level.bossType = EBossType::None;
        sum += level.requiredExplore;
        // The total includes this level: requirements of 100, 200 and 300 give 100, 300 and 600.
        level.cumsumExplore = sum;
        level.poiKey.clear();
        if (level.guid.empty() && newGuid) level.guid = newGuid();
        if (level.rewardType != ERewardType::StorySection) continue;
        if (k < chapter.map.size()) {
            const POI& point = chapter.map[k];
            if (point.section.key != kSharedSection) {
                level.bossType = point.bossType;
                level.poiKey = point.section.key;
            } else {
                level.poiKey = std::string(kSharedSectionReward);
                // The point after it is checked, never trusted.
                if (k + 1 < chapter.map.size()) level.bossType = chapter.map[k + 1].bossType;
            }
        }
        ++k;
    }
}

}  // namespace zv
