#include "base/durable_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zv {
namespace {

class DurableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zv-durable-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(DurableFileTest, WritesCreatesFoldersAndReplacesWhole) {
    const auto path = folder_ / "a" / "b.txt";
    ASSERT_FALSE(WriteFileDurably(path, "first version, longer"));
    ASSERT_FALSE(WriteFileDurably(path, "second"));
    EXPECT_EQ(ReadWholeFile(path), "second");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

TEST_F(DurableFileTest, FailedCopyLeavesDestinationAsItWas) {
    const auto target = folder_ / "target.db";
    ASSERT_FALSE(WriteFileDurably(target, "the only good copy"));
    EXPECT_TRUE(CopyFileDurably(folder_ / "missing.db", target));
    EXPECT_EQ(ReadWholeFile(target), "the only good copy");
}

TEST_F(DurableFileTest, WriteIntoUnwritablePlaceReportsError) {
    ASSERT_FALSE(WriteFileDurably(folder_ / "file", "x"));
    // A path through a regular file cannot be created.
    EXPECT_TRUE(WriteFileDurably(folder_ / "file" / "child", "y"));
    EXPECT_EQ(ReadWholeFile(folder_ / "file"), "x");
}

// A file is read whole whatever size it reports: a large one with bytes of every value, an empty one, and a file
// of the kernel's, which reports a size of 0 however much it holds.
TEST_F(DurableFileTest, ReadsAFileWholeWhateverSizeItReports) {
    std::string large(3'000'001, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 % 256);
    ASSERT_FALSE(WriteFileDurably(folder_ / "large", large));
    EXPECT_EQ(ReadWholeFile(folder_ / "large"), large);
    ASSERT_FALSE(WriteFileDurably(folder_ / "empty", ""));
    EXPECT_EQ(ReadWholeFile(folder_ / "empty"), "");
    EXPECT_EQ(ReadWholeFile(folder_ / "missing"), std::nullopt);
    const auto status = ReadWholeFile("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("\nVmRSS:"), std::string::npos);
    EXPECT_GT(status->size(), 4096u / 4);
}

}  // namespace
}  // namespace zv
