/*
 * Builds the title line as rich text, title at size 24.
 */
#include "story/player/story_hand_over.h"

namespace zv::story {

std::string StoryTitleLine(const std::string& key, const std::string& title) {
    return key + "  <size=24>" + title + "</size>";
}

}  // namespace zv::story
