#include "ui/common/rich_text_utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace zv::ui {
namespace {

struct Tag {
    size_t position = 0;  // visible characters kept before it
    size_t end = 0;       // source index of its ">"
    bool closing = false;
    std::string text;
};

// The code points of UTF-8 text are kept whole: a visible character is one code point.
size_t CodePointLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - at);
}

// Byte offset of the `count`-th code point of `text`, or its length.
size_t OffsetOf(const std::string& text, size_t count) {
    size_t at = 0;
    for (size_t i = 0; i < count && at < text.size(); ++i) at += CodePointLength(text, at);
    return at;
}

size_t CodePointCount(const std::string& text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += CodePointLength(text, at)) ++count;
    return count;
}

std::string PlusMark(float size) { return fmt::format("<sup><b><size={}>+</size></b></sup>", size); }

}  // namespace

int RichTextUtils::GetRealCharCount(std::string_view source) {
    int count = 0;
    bool inTag = false;
    for (size_t i = 0; i < source.size(); i += CodePointLength(source, i)) {
        const char c = source[i];
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            ++count;
        }
    }
    return count;
}

std::string RichTextUtils::SplitWithRealCharCount(std::string_view source, int realCharCount) {
    const size_t wanted = realCharCount > 0 ? size_t(realCharCount) : 0;
    std::string visible;
    size_t kept = 0;
    std::vector<Tag> tags;
    for (size_t i = 0; i < source.size();) {
        if (source[i] == '<') {
            const size_t j = source.find('>', i + 1);
            if (j == std::string_view::npos) break;  // an unterminated tag ends the text
            const std::string_view text = source.substr(i, j - i + 1);
            const bool closing = text.substr(1, text.size() - 2).find('/') != std::string_view::npos;
            tags.push_back(Tag{kept, j, closing, std::string(text)});
            i = j + 1;
            continue;
        }
        const size_t length = CodePointLength(source, i);
        if (kept < wanted) {
            visible.append(source.substr(i, length));
            ++kept;
        }
        i += length;
    }
    // Select: keep an opening tag inside the text with the closing tags that follow it.
    std::deque<Tag> keep;
    std::vector<Tag> pending;
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) {
        if (tag->closing) {
            pending.push_back(*tag);
        } else if (tag->position < kept) {
            size_t at = 0;
            while (!pending.empty()) {
                keep.insert(keep.begin() + std::ptrdiff_t(at++), pending.back());
                pending.pop_back();
            }
            keep.push_front(*tag);
        } else if (!pending.empty()) {
            pending.pop_back();
        }
    }
    // Rebuild, from the last kept tag to the first, so earlier insertions do not move later positions.
    std::deque<Tag> closings;
    for (auto tag = keep.rbegin(); tag != keep.rend(); ++tag) {
        if (tag->closing) {
            closings.push_back(*tag);
            continue;
        }
        // Tags after this one are already in; everything before `position` is still plain text.
        while (!closings.empty()) {
            const Tag closing = closings.front();
            closings.pop_front();
            const size_t at = std::min(closing.position, CodePointCount(visible));
            visible.insert(OffsetOf(visible, at), closing.text);
        }
        visible.insert(OffsetOf(visible, tag->position), tag->text);
    }
    return visible;
}

std::string GetLevelRenderStringForTMP(float size, int level, bool isPlus) {
    if (!isPlus) return fmt::format("{}", level);
    return fmt::format("{}{}{}", level >= 10 ? " " : "", level, PlusMark(size));
}

std::string GetLevelRenderStringForTMPOnStore(float size, int level, bool isPlus) {
    if (!isPlus) return fmt::format("{}", level);
    return fmt::format("{}{}", level, PlusMark(size));
}

}  // namespace zv::ui
