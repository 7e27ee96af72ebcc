// A story catalogue of one main chapter with three reward levels of 100 points, made apart from the widget
// headers (the catalogue's Rect and the widgets' own cannot meet in one file).
#include "content/catalogue/story_meta.h"

#include <memory>
#include <string>

namespace zv::front::testing {

std::shared_ptr<void> MakeOneChapterStory(const std::string& key) {
    Chapter chapter;
    chapter.key = key;
    chapter.name = "chap_m01";
    for (int i = 0; i < 3; ++i) {
        RewardLevel level;
        level.requiredExplore = 100;
        level.cumsumExplore = 100 * (i + 1);
        level.guid = "g" + std::to_string(i);
        chapter.rewardLevels.push_back(level);
    }
    return std::make_shared<StoryMeta>(std::vector<Chapter>{chapter}, std::vector<Chapter>{}, true);
}

std::shared_ptr<void> MakeSideChapterStory(const std::string& key) {
    Chapter side;
    side.key = key;
    side.name = "chap_s01_title";
    return std::make_shared<StoryMeta>(std::vector<Chapter>{}, std::vector<Chapter>{side}, true);
}

}  // namespace zv::front::testing
