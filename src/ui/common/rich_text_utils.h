// Rich texts (tags in angle brackets) for typewriters and levels: count the visible characters, cut after a number
// of them with the markup kept balanced, and write a chart level with its plus mark.
#pragma once

#include <string>
#include <string_view>

namespace zv::ui {

struct RichTextUtils {
    // Characters between "<" and ">", and every ">", do not count.
    [[nodiscard]] static int GetRealCharCount(std::string_view source);
    // The prefix with `realCharCount` visible characters; tags opened inside it are closed, tags that open at or
    // after the cut go with their closing partners.
    [[nodiscard]] static std::string SplitWithRealCharCount(std::string_view source, int realCharCount);
};

// Level texts: "12", "9<sup><b><size=54>+</size></b></sup>"; `size` is 1.5 times the label's font size.
[[nodiscard]] std::string GetLevelRenderStringForTMP(float size, int level, bool isPlus);
// The same for the store cards, never with the blank that keeps two-digit plus levels apart.
[[nodiscard]] std::string GetLevelRenderStringForTMPOnStore(float size, int level, bool isPlus);

}  // namespace zv::ui
