/*
 * Checks preferences saved to disk, the filter for web addresses and the worker pool's parallel
 * loop. The preferences tests work on real files in a temporary folder and go through a full
 * cycle: set values, save, and read the file again with a new object. Save and WriteFileDurably
 * return an error value that is false on success, hence the ASSERT_FALSE around them.
 */
#include "base/durable_file.h"
#include "engine/platform/open_address.h"
#include "engine/platform/preferences.h"
#include "engine/routine/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace zv {
namespace {

// The process id keeps parallel runs apart, and anything left under the same name is removed
// first. Two tests in one process need different names, or the second wipes the first one's files.
std::filesystem::path TempFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / (std::string("zv-platform-") + name + "-" +
                                                            std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(PreferencesTest, KindsSurviveASaveAndReload) {
    const auto file = TempFolder("prefs") / "preferences.json";
    {
        // The inner scope destroys this object before the second is made, so the values read below
        // can only come from the file.
        Preferences prefs(file);
        prefs.SetInt("global_frame_rate_limit", 2);
        prefs.SetFloat("global_speed_mult", 1.5f);
        prefs.SetString("name", "ä — 名前");
        EXPECT_TRUE(prefs.Dirty());
        ASSERT_FALSE(prefs.Save());
        EXPECT_FALSE(prefs.Dirty());
    }
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("global_frame_rate_limit"), 2);
    EXPECT_FLOAT_EQ(prefs.GetFloat("global_speed_mult"), 1.5f);
    EXPECT_EQ(prefs.GetString("name"), "ä — 名前");
    // A read of another kind gives the fallback rather than a converted value.
    EXPECT_EQ(prefs.GetInt("global_speed_mult", -1), -1);
    // Setting the same value again is no change.
    prefs.SetInt("global_frame_rate_limit", 2);
    EXPECT_FALSE(prefs.Dirty());
}

TEST(PreferencesTest, DamagedFileIsSetAsideNotOverwritten) {
    const auto folder = TempFolder("damaged");
    const auto file = folder / "preferences.json";
    ASSERT_FALSE(WriteFileDurably(file, "{\"a\": {\"i\": 1}, \"b\": [oops"));
    Preferences prefs(file);
    EXPECT_TRUE(prefs.LoadProblem());
    // Entry `a` is well formed, but the array after it never closes. The file is dropped as a
    // whole, not loaded up to the error.
    EXPECT_FALSE(prefs.HasKey("a"));
    prefs.SetInt("a", 5);
    ASSERT_FALSE(prefs.Save());
    // Saving new values must leave the unreadable text intact, byte for byte, beside the new file.
    EXPECT_EQ(ReadWholeFile(folder / "preferences.json.damaged"), "{\"a\": {\"i\": 1}, \"b\": [oops");
}

TEST(OpenAddressTest, OnlyWebAddressesAreOpened) {
    EXPECT_TRUE(IsWebAddress("https://example.org/page?x=1"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(IsWebAddress("HTTP://example.org"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b", "ftp://x",
                            "https://x\n--help", ""}) {
        EXPECT_FALSE(IsWebAddress(bad)) << bad;
        // Opening repeats the check itself, so a caller that skips IsWebAddress still gets a
        // refusal.
        EXPECT_FALSE(OpenWebAddress(bad)) << bad;
    }
}

TEST(WorkersTest, ParallelForVisitsEveryIndexOnceAndRethrows) {
    WorkerPool pool(3);
    // Sized once at construction, because atomics can't be moved when a vector grows. A skipped
    // index would read 0 and a repeated one 2.
    std::vector<std::atomic<int>> seen(1000);
    pool.ParallelFor(seen.size(), [&](size_t i) { seen[i].fetch_add(1); });
    for (auto& count : seen) EXPECT_EQ(count.load(), 1);
    // The exception from index 7 must reach the calling thread, whichever worker ran it.
    EXPECT_THROW(pool.ParallelFor(10, [](size_t i) { if (i == 7) throw std::runtime_error("x"); }),
                 std::runtime_error);
}

}  // namespace
}  // namespace zv
