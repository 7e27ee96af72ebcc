/*
 * Converts between UTF-8 and code points, with AppendUtf8 and Utf8ByteOffset both stepping through
 * DecodeUtf8At so that their counts agree on broken input too.
 */
#include "engine/text/utf8.h"

namespace zv::text {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

char32_t DecodeUtf8At(std::string_view bytes, size_t& pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    // Moves on before any check, so each call consumes at least one byte and the loops below end.
    ++pos;
    if (lead < 0x80) return lead;

    int length = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes; a lower result is an overlong form, as C0 80
    // is for 0.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacementCharacter;  // a stray continuation byte or 0xF8..0xFF
    }
    for (int i = 0; i < length; ++i) {
        // The byte that breaks the sequence is left unread: E2 41 yields U+FFFD, then 'A'.
        if (pos >= bytes.size() || !IsContinuation(static_cast<unsigned char>(bytes[pos])))
            return kReplacementCharacter;
        // Each continuation byte adds six bits: E2 82 AC goes 2, 0x82, 0x20AC.
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[pos]) & 0x3F);
        ++pos;
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacementCharacter;
    return cp;
}

void AppendUtf8(std::string_view bytes, std::u32string& out) {
    size_t pos = 0;
    while (pos < bytes.size()) out.push_back(DecodeUtf8At(bytes, pos));
}

// Counts by decoding, so the cost grows with the index.
size_t Utf8ByteOffset(std::string_view bytes, size_t index) {
    size_t pos = 0;
    for (size_t i = 0; i < index && pos < bytes.size(); ++i) DecodeUtf8At(bytes, pos);
    return pos;
}

// The lead byte tells the length and the rest carry six bits each: U+00E9 becomes C3 A9.
void EncodeUtf8(char32_t cp, std::string& out) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace zv::text
