// The spoken line's text as the dialogue box shows it: its text key, its length without rich-text tags, and the
// typewriter's frames, which hold the whole line with the part not yet typed made transparent so that the
// layout does not move while it types.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// "character_dialogue_" + skin id with '/' as '_' + "_" + line id.
[[nodiscard]] std::string DialogueKey(const std::string& skinId, const std::string& lineId);
// Characters (code points) outside <...> tags.
[[nodiscard]] int VisibleCharacterCount(std::string_view line);
// Characters (code points) of the whole line, tags included: the typewriter's steps.
[[nodiscard]] int TypewriterSteps(std::string_view line);
// The line after `typed` steps: the rest is wrapped transparent.
[[nodiscard]] std::string TypewriterText(std::string_view line, int typed);

}  // namespace zv
