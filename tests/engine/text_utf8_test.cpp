/*
 * Checks decoding, encoding and byte offsets for UTF-8, with the emphasis on broken input.
 * Decoding never fails: it puts U+FFFD in place of what it cannot read and goes on. The round trip
 * relies on AppendUtf8 to read back what EncodeUtf8 wrote.
 */
#include <gtest/gtest.h>

#include "engine/text/utf8.h"

namespace zv::text {
namespace {

struct Utf8Case {
  const char* name;
  std::string_view bytes;
  std::u32string expected;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, ReplacesEachBrokenSequenceOnce) {
  std::u32string decoded;
  AppendUtf8(GetParam().bytes, decoded);
  EXPECT_EQ(decoded, GetParam().expected);
}

using namespace std::string_view_literals;

// A lead byte and the valid continuations after it are replaced together, so E4 BF before an a
// gives one U+FFFD and the a survives. Stray continuations and impossible leads count one each.
// The sv suffix and the explicit length of 3 keep the NUL from ending the strings early.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    ::testing::Values(Utf8Case{"ascii", "ok", U"ok"}, Utf8Case{"two_bytes", "\xC3\xA9", U"\u00E9"},
                      Utf8Case{"cjk", "\xE4\xBF\xA1", U"\u4FE1"}, Utf8Case{"four_bytes", "\xF0\x9F\x8E\xB5", U"\U0001F3B5"},
                      Utf8Case{"overlong_slash", "\xC0\xAF!", U"\uFFFD!"},
                      Utf8Case{"overlong_three", "\xE0\x80\xAF", U"\uFFFD"},
                      Utf8Case{"surrogate", "\xED\xA0\x80x", U"\uFFFDx"},
                      Utf8Case{"above_max", "\xF4\x90\x80\x80", U"\uFFFD"},
                      Utf8Case{"truncated_then_ascii", "\xE4\xBF" "a", U"\uFFFDa"},
                      Utf8Case{"truncated_at_end", "a\xF0\x9F", U"a\uFFFD"},
                      Utf8Case{"stray_continuations", "\x80\xBF", U"\uFFFD\uFFFD"},
                      Utf8Case{"invalid_leads", "\xF8\xFF\xFE", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"lead_interrupted_by_lead", "\xC3\xE4\xBF\xA1", U"\uFFFD\u4FE1"},
                      Utf8Case{"nul_kept", "a\0b"sv, std::u32string(U"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, EncodingRoundTripsScalarsAndReplacesTheRest) {
  for (const char32_t cp : {U'\u0041', U'\u00E9', U'\u4FE1', U'\U0001F3B5', U'\U0010FFFF'}) {
    std::string bytes;
    EncodeUtf8(cp, bytes);
    std::u32string back;
    AppendUtf8(bytes, back);
    EXPECT_EQ(back, std::u32string(1, cp));
  }
  std::string bytes;
  // Surrogates and values above 10FFFF are not encodable, so each is written as U+FFFD.
  EncodeUtf8(0xD800, bytes);
  EncodeUtf8(0x110000, bytes);
  std::u32string back;
  AppendUtf8(bytes, back);
  EXPECT_EQ(back, U"\uFFFD\uFFFD");
}

TEST(Utf8, ByteOffsetsCountCodePointsAsDecodingDoes) {
  const std::string_view text = "a\xE4\xBF\xA1\xFF" "b";  // a, one CJK character, a broken byte, b
  // The characters take 1, 3, 1 and 1 bytes, so the offsets are 0, 1, 4, 5 and 6. An index past
  // the end gives the length of the text.
  EXPECT_EQ(Utf8ByteOffset(text, 0), 0u);
  EXPECT_EQ(Utf8ByteOffset(text, 1), 1u);
  EXPECT_EQ(Utf8ByteOffset(text, 2), 4u);
  EXPECT_EQ(Utf8ByteOffset(text, 3), 5u);
  EXPECT_EQ(Utf8ByteOffset(text, 4), 6u);
  EXPECT_EQ(Utf8ByteOffset(text, 99), 6u);
}

}  // namespace
}  // namespace zv::text
