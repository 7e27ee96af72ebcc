/*
 * Answers three questions about the story catalogue by walking its chapters and their map points,
 * with an empty or false answer when no catalogue is loaded.
 */
#include "front/title/story_entry.h"

#include "content/catalogue/story_meta.h"

namespace zv {

bool IsSideChapter(const std::string& key) {
    if (StoryMeta::CommonInstance() == nullptr) return false;
    for (const Chapter& chapter : StoryMeta::AllSideChapters()) {
        if (chapter.key == key) return true;
    }
    return false;
}

std::optional<StoryEntry> FirstMainSection() {
    const StoryMeta* story = StoryMeta::CommonInstance();
    if (!story || story->mainChapters.empty() || story->mainChapters.front().map.empty()) return std::nullopt;
    const Chapter& chapter = story->mainChapters.front();
    const StorySection& section = chapter.map.front().section;
    return StoryEntry{chapter.key, section.key, section.TitleKey()};
}

std::string FurthestMainSection(const std::function<bool(const std::string&)>& isUnlocked) {
    std::string last;
    if (!StoryMeta::CommonInstance()) return last;
    for (const Chapter& chapter : StoryMeta::AllMainChapters()) {
        for (const POI& point : chapter.map) {
            // Each match overwrites the one before, and a locked section does not end the search:
            // with the first and third unlocked but not the second, the third is returned.
            if (isUnlocked(point.section.key)) last = point.section.key;
        }
    }
    return last;
}

}  // namespace zv
