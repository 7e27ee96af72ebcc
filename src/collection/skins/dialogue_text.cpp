/*
 * Builds a spoken line's text key and typewriter frames, counting and cutting by UTF-8 code point
 * so that a frame does not split a multi-byte character.
 */
#include "collection/skins/dialogue_text.h"

#include <algorithm>

namespace zv {
namespace {

constexpr std::string_view kHiddenOpen = "<color=#00000000>";
constexpr std::string_view kHiddenClose = "</color>";

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset of code point `n`, or the text's size.
size_t OffsetOf(std::string_view text, int n) {
    // Each step passes a lead byte and then its continuation bytes: in "aé", n = 2 gives offset 3.
    size_t offset = 0;
    for (int i = 0; i < n && offset < text.size(); ++i) {
        ++offset;
        while (offset < text.size() && IsContinuation(text[offset])) ++offset;
    }
    return offset;
}

}  // namespace

std::string DialogueKey(const std::string& skinId, const std::string& lineId) {
    std::string skin = skinId;
    std::replace(skin.begin(), skin.end(), '/', '_');
    return "character_dialogue_" + skin + "_" + lineId;
}

int VisibleCharacterCount(std::string_view line) {
    int count = 0;
    bool inTag = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (IsContinuation(c)) continue;
        // A '<' with no '>' after it is plain text, so "a<b" counts 3, while "<b>hi</b>" counts 2.
        if (c == '<' && line.find('>', i) != std::string_view::npos) inTag = true;
        if (!inTag) ++count;
        if (c == '>') inTag = false;
    }
    return count;
}

int TypewriterSteps(std::string_view line) {
    return int(std::count_if(line.begin(), line.end(), [](char c) { return !IsContinuation(c); }));
}

std::string TypewriterText(std::string_view line, int typed) {
    // A negative count acts as 0; one past the end shows the line whole, followed by an empty
    // hidden span.
    const size_t at = OffsetOf(line, std::max(typed, 0));
    std::string text(line.substr(0, at));
    text += kHiddenOpen;
    text += line.substr(at);
    text += kHiddenClose;
    return text;
}

}  // namespace zv
