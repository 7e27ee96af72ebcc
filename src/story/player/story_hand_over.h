// What a caller leaves for the story scene before loading it, and what the story leaves for the scene after it.
#pragma once

#include <optional>
#include <string>

namespace zv::story {

struct StoryHandOver {
    inline static std::string StoryIndex;  // the story key: "2-6", "4-S1", "P-1?", "DM-1", "SK-0"
    inline static std::string StoryTitle;  // localised, shown after the key
    inline static std::optional<std::string> Script;  // the script text; never cleared, sections overwrite it
    inline static std::optional<std::string> hijack;  // the scene after the story; cleared when used
    inline static bool AutoPlayDataMiningStory = false;  // the carnival's stories are read as a chain
};

// The story title line: the key, two spaces, the title smaller.
[[nodiscard]] std::string StoryTitleLine(const std::string& key, const std::string& title);

}  // namespace zv::story
