/*
 * Checks the pieces that turn requests, replies and save values into bytes and back: checksum,
 * sealed bodies, keys, headers, Base64, records and status words. Most tests pair a round trip or
 * a known answer with malformed inputs that must be refused. A refusal comes back as an empty or
 * false result, not as an exception. The exception is SaveValueProblem, whose result is true when
 * the value is not acceptable. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "online/wire/cipher.h"
#include "online/wire/crc32.h"
#include "online/wire/headers.h"
#include "online/wire/record_json.h"
#include "online/wire/save_value.h"

namespace zv::wire {
namespace {

// Turns each pair of digits into one byte, so "6b" becomes 107. It is meant for the even-length
// literals below: std::stoi throws on a pair that does not start with a hex digit.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(Crc32Test, KnownValuesAndPieces) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    // The second argument is the checksum of the bytes before, so a text can be fed in pieces:
    // "1234" and then "56789" gives the value of the whole.
    EXPECT_EQ(Crc32("56789", Crc32("1234")), 0xCBF43926u);
}

TEST(CipherTest, MatchesTheStandardVectorAndPadsAWholeBlock) {
    const auto key = RequestKey::FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    ASSERT_TRUE(key);
    // A fixed vector of 0, 1, 2 and so on makes the sealed bytes repeatable, which the comparison
    // with known cipher text needs.
    Iv iv{};
    for (std::size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<std::uint8_t>(i);
    const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    const std::string sealed = Seal(*key, plain, iv);
    ASSERT_EQ(sealed.size(), kIvSize + 2 * kBlockSize);  // a whole block of plain text gains a block of padding
    // The vector travels unencrypted in front of the cipher blocks, and Open takes it from there.
    EXPECT_EQ(sealed.substr(0, kIvSize), std::string(iv.begin(), iv.end()));
    EXPECT_EQ(sealed.substr(kIvSize, kBlockSize), FromHex("7649abac8119b246cee98e9b12e9197d"));
    EXPECT_EQ(Open(*key, sealed), plain);
}

TEST(CipherTest, EmptyObjectStillCarriesVectorAndOneBlock) {
    const auto key = RequestKey::Random();
    const std::string sealed = Seal(key, "{}");
    EXPECT_EQ(sealed.size(), kIvSize + kBlockSize);
    EXPECT_EQ(Open(key, sealed), "{}");
    EXPECT_NE(Seal(key, "{}").substr(0, kIvSize), sealed.substr(0, kIvSize));  // a fresh vector every time
}

// Every body here must give an empty result from Open: no vector, a vector with no block after it,
// a length that is not whole blocks, and a changed last byte.
TEST(CipherTest, RefusesMalformedBodies) {
    const auto key = RequestKey::Random();
    const std::string good = Seal(key, "{\"a\":1}");
    EXPECT_FALSE(Open(key, ""));
    EXPECT_FALSE(Open(key, good.substr(0, kIvSize)));            // vector only
    EXPECT_FALSE(Open(key, good.substr(0, good.size() - 1)));    // not whole blocks
    std::string tampered = good;
    tampered.back() = static_cast<char>(tampered.back() ^ 0x5A);  // padding no longer valid
    EXPECT_FALSE(Open(key, tampered));
}

TEST(CipherTest, KeyTextIsExactly32HexDigits) {
    EXPECT_TRUE(RequestKey::FromHex("00112233445566778899AABBCCDDEEFF"));
    // One case for each way to fail: empty, too short, two digits too long, and the right length
    // with a letter outside the hex range.
    for (const char* bad : {"", "0011", "00112233445566778899aabbccddeeff00", "00112233445566778899aabbccddeefg"})
        EXPECT_FALSE(RequestKey::FromHex(bad)) << bad;
    const auto key = RequestKey::Random();
    EXPECT_EQ(RequestKey::FromHex(key.ToHex())->Bytes(), key.Bytes());
}

TEST(HeadersTest, EightInOrder) {
    ClientHeaders client{.language = "ja", .gameVersion = "1.2", .gameBuild = "b", .deviceId = "d", .session = "s",
                         .uid = "42"};
    const HeaderList list = RequestHeaders(client);
    const std::vector<std::string> names = {"X-Language", "X-game-version", "X-game-build", "X-api-version",
                                            "X-platform", "X-Device-Id",    "X-Session",    "X-UID"};
    ASSERT_EQ(list.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(list[i].first, names[i]);
    // The lookup ignores case: the list holds "X-api-version". The version and platform are not
    // set by this test, so they come from the header code itself.
    EXPECT_EQ(FindHeader(list, "x-api-version"), "79");
    EXPECT_EQ(FindHeader(list, "X-platform"), "Android");
}

TEST(HeadersTest, Base64RoundTripsAndRefusesGarbage) {
    // Lengths 0 to 4 cover no padding, two padding signs and one, and the last text covers bytes
    // above 127.
    for (const std::string text : {"", "a", "ab", "abc", "abcd", "封禁通知"}) EXPECT_EQ(Base64Decode(Base64Encode(text)), text);
    EXPECT_EQ(Base64Encode("Banned!"), "QmFubmVkIQ==");
    // In order: a length not divisible by four, data after padding, too much padding, a foreign
    // character, and padding in the middle.
    for (const char* bad : {"abc", "ab=c", "a===", "QmFu!mVk", "QQ==QQ=="}) EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(RecordTest, ReadsByNameKeepsDefaultsAndIgnoresUnknownKeys) {
    const auto reply = ParseReply<UserInfoRes>(
        R"({"status":"ok","extra":[1,2],"eco":{"dp":5},"username":"Ann","rating":123456,"style":null})");
    ASSERT_TRUE(reply);
    EXPECT_TRUE(IsSuccessStatus(reply->status));
    EXPECT_EQ(reply->eco.dp, 5);
    EXPECT_EQ(reply->eco.navi, 0);
    EXPECT_EQ(reply->username, "Ann");
    EXPECT_EQ(reply->rating, 123456);
    // A null for a nested record counts as absent and leaves its defaults in place.
    EXPECT_TRUE(reply->style.title.empty());
    EXPECT_NE(reply->raw.find("extra"), std::string::npos);
}

// Nothing is converted: a number does not pass for a flag, nor a list for a record, and 3000000000
// does not fit a signed 32-bit field. One bad field makes the whole reply unreadable.
TEST(RecordTest, WrongKindsMakeTheReplyUnreadable) {
    for (const char* text : {"", "[]", "{", R"({"rating":"high"})", R"({"rating":3000000000})", R"({"eco":[1]})",
                             R"({"has_unread_mail":1})"})
        EXPECT_FALSE(ParseReply<UserInfoRes>(text)) << text;
}

TEST(RecordTest, WritesInDeclarationOrderAndSkipsAbsentOptionals) {
    LoginRes login;
    login.status = "OK";
    login.latest_ver = 79;
    // Plain fields are written even when they hold their defaults, but the unset watermark_str
    // leaves no key at all.
    const std::string text = WriteRecord(login).dump();
    EXPECT_EQ(text,
              R"({"status":"OK","code":"","reason":0,"last_device_id":"","latest_ver":79,"api_min_ver":0,)"
              R"("battle_token":"","web_token":"","timestamp":0})");
    login.watermark_str = "w";
    EXPECT_EQ(ParseReply<LoginRes>(WriteRecord(login).dump())->watermark_str, "w");
}

TEST(StatusTest, OkInAnyCaseOrEmpty) {
    for (const char* good : {"", "OK", "ok", "oK"}) EXPECT_TRUE(IsSuccessStatus(good)) << good;
    for (const char* bad : {"FAIL", "OKAY", " OK", "0"}) EXPECT_FALSE(IsSuccessStatus(bad)) << bad;
}

TEST(SaveValueTest, ScalarsOnly) {
    using J = nlohmann::ordered_json;
    for (const J& good : {J(1), J(12.0), J("t"), J(true), J(nullptr), J(2147483647), J(-2147483648LL)})
        EXPECT_FALSE(SaveValueProblem(good)) << good.dump();
    // Integers must fit a signed 32-bit value, so each limit passes and one step beyond it fails.
    // The last number is stored as unsigned, a separate kind in the JSON library.
    for (const J& bad : {J::object(), J::array(), J(2147483648LL), J(-2147483649LL), J(4294967296ULL)})
        EXPECT_TRUE(SaveValueProblem(bad)) << bad.dump();
    EXPECT_EQ(J::parse("12.0").dump(), "12.0");  // the kind survives a round trip
}

}  // namespace
}  // namespace zv::wire
