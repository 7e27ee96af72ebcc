// The story catalogue as the title and the menu read it, kept apart because its rectangle type shares a name
// with the widgets'.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zv {

struct StoryEntry {
    std::string chapterKey;
    std::string sectionKey;
    std::string sectionTitleKey;
};

// The section of the first point of the first main chapter's map; none without a story catalogue.
[[nodiscard]] std::optional<StoryEntry> FirstMainSection();
// Whether the story catalogue holds a side chapter of this key; false without a story catalogue.
[[nodiscard]] bool IsSideChapter(const std::string& key);
// The last section key, over the main chapters in order and the points of each map, that passes `isUnlocked`.
[[nodiscard]] std::string FurthestMainSection(const std::function<bool(const std::string&)>& isUnlocked);

}  // namespace zv
