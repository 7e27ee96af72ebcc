// Rich text tags read into plain code points and runs of attributes. Tags: <b> <i> <s> <sup> <size=N|N%|+N|-N>
// <color=#RGB[A]|#RRGGBB[AA]|name> <link=id|"id"> and <br>. Whatever is not a well-formed, known tag shows as the
// text it is, a closing tag without its opening one too; tags left open end with the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/text_style.h"

namespace zv::text {

// Attributes of a run of characters. Sizes are in canvas units.
struct SpanAttributes {
    std::uint16_t flags = 0;
    float size = 0.0f;
    float rise = 0.0f;  // baseline shift upwards, for superscripts
    Rgba8 color{};
    std::int32_t link = -1;  // index into RichText::links
    friend bool operator==(const SpanAttributes&, const SpanAttributes&) = default;
};

struct RichSpan {
    std::uint32_t begin = 0, end = 0;  // code point range in RichText::text
    SpanAttributes attributes;
};

struct RichText {
    std::u32string text;          // <br> and line ends are '\n'; tabs are spaces; other controls are dropped
    std::vector<RichSpan> spans;  // cover `text` in order, without gaps
    std::vector<std::string> links;
    void Clear();
};

// Open tags nest at most this deep; deeper ones show as text, which keeps a hostile string cheap.
inline constexpr int kMaxTagDepth = 32;

// Reads `source` (UTF-8, broken sequences become U+FFFD) into `out`, reusing its storage. With `tags` false every
// character is plain text. `outside` holds the attributes outside any tag (its link is ignored).
void ParseRichText(std::string_view source, const SpanAttributes& outside, bool tags, RichText& out);

}  // namespace zv::text
