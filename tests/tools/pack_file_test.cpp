/*
 * Checks that a pack comes out the same from any order of its entries and can be read back entry
 * by entry, and that the digests tell different content apart. MakePack joins keys, types and
 * bytes into one image, and ReadPackIndex recovers from it where each entry lies.
 */
#include <gtest/gtest.h>

#include "packs/build/digest.h"
#include "packs/build/pack_file.h"

namespace zv::packs {
namespace {

TEST(PackFile, IndexPointsAtEachEntryWhateverTheInputOrder) {
    const std::vector<PackEntry> entries = {{"s/b/music", "audio/ogg", std::string(1000, 'b')},
                                            {"s/a/detected", "text/plain", "InitBeat,120,4\n"},
                                            {"meta/songs", "application/json", "[]"}};
    const PackImage image = MakePack(entries);
    const PackImage reversed = MakePack({entries[2], entries[0], entries[1]});
    EXPECT_EQ(image.bytes, reversed.bytes);
    const std::vector<PackIndexEntry> index = ReadPackIndex(image.bytes);
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[0].key, "meta/songs");
    for (const PackIndexEntry& entry : index) {
        // The entries have 1000, 15 and 2 bytes, none a multiple of 16, so the offsets stay
        // aligned only with padding between entries.
        EXPECT_EQ(entry.offset % 16, 0u);
        const auto source = std::find_if(entries.begin(), entries.end(), [&](const PackEntry& e) { return e.key == entry.key; });
        ASSERT_NE(source, entries.end());
        EXPECT_EQ(image.bytes.substr(entry.offset, entry.size), source->bytes);
        EXPECT_EQ(entry.crc32, Crc32(source->bytes));
        EXPECT_EQ(entry.type, source->type);
    }
    EXPECT_THROW((void)MakePack({entries[0], entries[0]}), std::invalid_argument);
    EXPECT_THROW((void)ReadPackIndex(image.bytes.substr(0, 40)), std::runtime_error);
    EXPECT_THROW((void)ReadPackIndex("PKZV"), std::runtime_error);
}

TEST(PackFile, ChecksumIsTheStandardCrc32) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    // Both sides add up to the same three letters, so the fingerprint has to take in where one Add
    // ends and the next begins.
    EXPECT_NE(Fingerprint().Add("ab").Add("c").Hex(), Fingerprint().Add("a").Add("bc").Hex());
}

}  // namespace
}  // namespace zv::packs
