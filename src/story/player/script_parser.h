// Turns the text of a story script into the clips the story player plays, one command word at a time.
#pragma once

#include "content/catalogue/level_reward_meta.h"
#include "story/player/story_clips.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::story {

struct ParseOptions {
    // The story character table's special log speaker, whose "ON" portraits take the log form.
    std::string logSpeakerName = StoryCharacterMeta::SpecialCharacterLog::name;
    // Auto-mode reading time of a "DefaultText" block: seconds per UTF-16 unit and per block.
    float autoCharacterWaitTime = 0.08f;
    float autoCharacterExtraWait = 0.4f;
};

struct ParsedScript {
    std::vector<Clip> clips;
    // Address of the picture shown before the first clip ("Background").
    std::optional<std::string> initialBackground;
    // Set when the script could not be read to its end: the clips hold what came before, with no end clip.
    std::optional<std::string> error;
};

// Never throws: any bytes give clips ending in an end clip, or the clips before the fault and its error.
[[nodiscard]] ParsedScript ParseScript(std::string_view utf8, const ParseOptions& options = {});

}  // namespace zv::story
