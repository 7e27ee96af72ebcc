// Character classes that shaping and wrapping share.
#pragma once

namespace zv::text {

// Spaces that end a line without ink; a no-break space is not one of them.
inline bool IsSpaceCode(char32_t c) {
    return c == ' ' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x205F;
}

// Characters that belong with their neighbour's face: a space or mark drawn from a fallback face would split the
// run, and with it the shaping of a word or a cluster.
inline bool FollowsPreviousFace(char32_t c) {
    return IsSpaceCode(c) || (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

}  // namespace zv::text
