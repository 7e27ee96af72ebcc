// Pictures of the song list, the prepare panel and the result at 1920 x 1080, for looking at beside the look's
// own pictures. Run on demand: ZV_PICTURES=DIR zv_test_front --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'
#include "i18n/csv_io.h"
#include "front/select_fixture.h"

#include "engine/widgets/image.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace zv::front::testing {
namespace {

// Splits each line of the table at ';' and takes cell 0 as the key and cell 4 as the text, so a
// row with fewer than five cells is dropped. A key that occurs twice keeps its later text. If the
// table can't be opened the loop never runs and the map stays empty. The transparent std::less<>
// lets the lookup search with a string_view without building a string.
std::map<std::string, std::string, std::less<>> EnglishTexts() {
    std::map<std::string, std::string, std::less<>> texts;
    std::ifstream in(std::filesystem::path(ZV_ASSETS_DIR) / "files" / "translation.csv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const std::vector<std::string> cells = i18n::CsvIO::SplitLine(line, ';');
        if (cells.size() >= 5) texts[cells[0]] = cells[4];
    }
    return texts;
}

class PicturesTest : public SelectSceneTest {
protected:
    // The size is set before the base set-up runs, so the base already sees 1920 x 1080.
    void SetUp() override {
        width = 1920;
        height = 1080;
        SelectSceneTest::SetUp();
        // Static, so the table is read once per process, and so the captureless lookup below can
        // use it and still find it alive after this fixture is gone.
        static const auto texts = EnglishTexts();
        ui::SetTextLookup([](std::string_view key) {
            const auto found = texts.find(key);
            return found == texts.end() ? std::string() : found->second;
        });
        // Emitted after the lookup is installed, so a listener that asks for its text again gets
        // the English one.
        ui::UiTextsChanged().Emit();
    }
    // The request comes before the frame, and the error is read after it. The streamed message is
    // evaluated only when the expectation fails, so the error is dereferenced only when there is
    // one.
    void Picture(const std::string& name) {
        host->RequestScreenshot(std::filesystem::path(folder) / (name + ".png"));
        host->Frame(1.0 / 60);
        EXPECT_FALSE(host->LastScreenshotError()) << *host->LastScreenshotError();
    }
    std::string folder = std::getenv("ZV_PICTURES") ? std::getenv("ZV_PICTURES") : "/tmp";
};

TEST_F(PicturesTest, DISABLED_ListPrepareAndResult) {
    TrackUnlockStorage(save).Unlock("s/tone", 0b11);
    TrackUnlockStorage(save).Unlock("s/copper", 0b111);
    auto best = std::make_shared<BestScoreItem>();
    best->chartAddress = "s/tone/detected";
    best->score = 1003420;
    best->flags = 5;
    storage->BestScore().Store(best);
    // Two of the wheel's three fragments: its row shows them beside the lock sign.
    DictStorage(save).SetFragmentCollabA(1);
    DictStorage(save).SetFragmentCollabC(1);
    OpenList();
    Frames(60);
    Picture("select");
    ButtonAt("List", "Start")->Press();
    ASSERT_TRUE(FramesUntil([this] { return Panel("Prepare")->ActiveInHierarchy(); }));
    Frames(20);
    Picture("prepare");
    ASSERT_TRUE(FramesUntil([this] { return host->GetWorld().Scenes().Find("GamePlay") != nullptr; }));

    Info().SetSelectedTrackAndChart("s/tone", 0);
    auto play = std::make_shared<BestScoreItem>();
    play->chartAddress = "s/tone/detected";
    // 842 and 6 add up to 848, the same as combo and maxCombo.
    play->decrypted = 842;
    play->received = 6;
    play->maxCombo = 848;
    play->combo = 848;
    play->decryptedEarly = 120;
    play->decryptedLate = 96;
    play->score = 1006420;
    play->flags = 5;
    Info().activeMarkItem = play;
    // Nineteen values with the peak of 180 at index 9, the middle, and slightly more on the right
    // of it (261) than on the left (234).
    const int bell[19] = {1, 1, 1, 2, 3, 6, 20, 60, 140, 180, 150, 70, 24, 8, 4, 2, 1, 1, 1};
    GlobalStaticInfo::JudgeTimingStats.assign(std::begin(bell), std::end(bell));
    TheQueuedRewards().coins = 1175;
    TheQueuedRewards().navi = 147;
    handover::UIManager::startOverridePN = std::pair{0, 3};
    // Loaded only after the play, the timing values, the rewards and the override are in place,
    // since the result is built from here on.
    host->GetWorld().Scenes().Load("Scenes/UI");
    ASSERT_TRUE(FramesUntil([this] { return Result() && Result()->NoticesDone(); }));
    Frames(60);
    Picture("result");
}

}  // namespace
}  // namespace zv::front::testing
