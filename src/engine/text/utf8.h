// Decoding of UTF-8 that never fails: whatever is broken becomes U+FFFD, one per bad sequence.
#pragma once

#include <string>
#include <string_view>

namespace zv::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads one code point at `pos` and moves `pos` past it. Overlong forms, surrogates, values above U+10FFFF and
// truncated sequences yield U+FFFD and consume only the bytes that belonged to the bad sequence, so decoding
// resynchronises at the next lead byte. `pos` must be below `bytes.size()`.
char32_t DecodeUtf8At(std::string_view bytes, size_t& pos);

// Appends the code points of `bytes` to `out`.
void AppendUtf8(std::string_view bytes, std::u32string& out);

// The byte offset of code point `index` as AppendUtf8 counts them (a broken sequence is one), clamped to the end:
// how a caret's text index maps back into the string being edited.
size_t Utf8ByteOffset(std::string_view bytes, size_t index);

// Appends the UTF-8 form of `cp` (U+FFFD for what is not a scalar value).
void EncodeUtf8(char32_t cp, std::string& out);

}  // namespace zv::text
