/*
 * Runs the character voice manager against a fake clip loader and a fake output, so a test decides
 * when a load succeeds or fails. A request picks a line by voice type and index, and its callback
 * gets the line's id and length once Poll has seen the finished load. DialogTextSwitch serves as
 * the lock: it is false while a line holds it and true when the next may play. Looking up a line
 * takes the same path without playing or locking. The speech pools of the side event are tested on
 * plain text, without clips.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "collection/skins/characters_voice_manager.h"
#include "collection/skins/translator_texts.h"
#include "collection/skins/voice_ports.h"
#include "fake_assets.h"
#include "log_capture.h"

namespace zv {
namespace {

using ::testing::ElementsAre;
using zv::testing::FakeClips;
using zv::testing::FakeVoiceOutput;
using zv::testing::LogCapture;

// The length starts at -1, so a reported failure, which gives 0, can be told from a callback that
// never ran.
struct Heard {
    std::optional<std::string> id;
    float length = -1.0f;
};

class VoiceTest : public ::testing::Test {
protected:
    VoiceTest() {
        // Tests address these lines by position: in the second list index 0 is "best", 2 is "ap"
        // and 3 is "fc".
        voices_.DialogueCharacterList = {{"vuderi/default", {"tap1", "tap2"}, {"best", "full", "ap", "fc", "clear"}}};
    }
    // The callback keeps a reference, so the Heard object has to outlive the load and the Poll
    // that reports it.
    VoiceCallback Into(Heard& heard) {
        return [&heard](std::optional<std::string> id, float length) { heard = {std::move(id), length}; };
    }
    static constexpr const char* kTap1 = "character/voice/vuderi/default/tap1";

    FakeClips clips_;
    FakeVoiceOutput output_;
    // Declared last because it is built from the two fakes above; it is also destroyed before
    // them.
    CharactersVoiceManager voices_{clips_, output_};
};

TEST_F(VoiceTest, ALinePlaysUnderTheLockAndIsCached) {
    Heard first, refused, again;
    voices_.PlayVoice(int(VoiceType::Menu), "vuderi/default", 0, Into(first));
    EXPECT_FALSE(voices_.DialogTextSwitch);
    EXPECT_FALSE(first.id);  // still loading
    clips_.Complete(kTap1, 2.0);
    // Hands the finished load to the waiting callback and starts playback.
    voices_.Poll();
    EXPECT_EQ(first.id, "tap1");
    EXPECT_FLOAT_EQ(first.length, 2.0f);
    EXPECT_THAT(output_.played, ElementsAre(kTap1));

    LogCapture log;
    voices_.PlayVoice(int(VoiceType::Menu), "vuderi/default", 1, Into(refused));
    EXPECT_FALSE(refused.id);
    EXPECT_EQ(refused.length, 0.0f);
    EXPECT_THAT(log.infos, ElementsAre("!播放锁定中!"));

    // The lock is opened by hand here, as closing the dialogue would do. Without this the third
    // request would be refused like the second.
    voices_.DialogTextSwitch = true;  // the dialogue closed
    voices_.PlayVoice(int(VoiceType::Menu), "vuderi/default", 0, Into(again));
    EXPECT_EQ(again.id, "tap1");  // at once, from the cache
    EXPECT_EQ(clips_.loads.size(), 1u);
    EXPECT_EQ(output_.played.size(), 2u);
}

TEST_F(VoiceTest, FailuresReportNoLineAndGiveTheLockBack) {
    LogCapture log;
    Heard unknown, failed, outOfRange;
    voices_.PlayVoice(int(VoiceType::Result), "yun/default", 0, Into(unknown));
    EXPECT_FALSE(unknown.id);
    EXPECT_TRUE(voices_.DialogTextSwitch);

    voices_.PlayVoice(int(VoiceType::Result), "vuderi/default", 3, Into(failed));
    // The request took the lock when it started loading, so the failure has to give it back, or no
    // later line could play.
    clips_.Fail("character/voice/vuderi/default/fc");
    voices_.Poll();
    EXPECT_FALSE(failed.id);
    EXPECT_EQ(failed.length, 0.0f);
    EXPECT_TRUE(voices_.DialogTextSwitch);
    EXPECT_TRUE(output_.played.empty());

    // An index the list lacks is refused rather than read past the end.
    voices_.PlayVoice(int(VoiceType::Result), "vuderi/default", 9, Into(outOfRange));
    EXPECT_FALSE(outOfRange.id);
    EXPECT_TRUE(voices_.DialogTextSwitch);

    // Looks at the first warning alone, so the out-of-range request may log its own.
    EXPECT_THAT(log.warnings[0], "Character not found for SkinID: yun/default");
    EXPECT_THAT(log.errors, ElementsAre("语音加载失败 [ID:fc] [路径:character/voice/vuderi/default/fc]\n错误详情:pack damaged"));
}

TEST_F(VoiceTest, FindingALinePlaysNothingAndTakesNoLock) {
    Heard found, missing;
    bool called = false;
    voices_.FindVoiceAddrID(int(VoiceType::Result), "nobody/none", 0, [&](auto, float) { called = true; });
    // For an unknown character the callback is not called at all, rather than called with an empty
    // id.
    EXPECT_FALSE(called);
    voices_.FindVoiceAddrID(int(VoiceType::Result), "vuderi/default", 0, Into(found));
    voices_.FindVoiceAddrID(int(VoiceType::Result), "vuderi/default", 2, Into(missing));
    clips_.Complete("character/voice/vuderi/default/best", 1.5);
    clips_.Fail("character/voice/vuderi/default/ap");
    // Two loads are open at once, and a single Poll settles both: one as found, one as failed.
    voices_.Poll();
    EXPECT_EQ(found.id, "best");
    EXPECT_FLOAT_EQ(found.length, 1.5f);
    EXPECT_FALSE(missing.id);
    EXPECT_TRUE(voices_.DialogTextSwitch);
    EXPECT_TRUE(output_.played.empty());
}

TEST_F(VoiceTest, SceneLoads) {
    Heard heard;
    voices_.PlayVoice(int(VoiceType::Menu), "vuderi/default", 0, Into(heard));
    clips_.Complete(kTap1, 1.0);
    voices_.Poll();
    voices_.OnSceneLoaded("Settings");  // a line goes on over the settings
    EXPECT_TRUE(output_.playing);
    EXPECT_FALSE(voices_.DialogTextSwitch);
    // UnlockVoice stays false too, until the menu loads and stops the line.
    EXPECT_FALSE(voices_.UnlockVoice);
    voices_.OnSceneLoaded("Menu");
    EXPECT_FALSE(output_.playing);
    EXPECT_TRUE(voices_.DialogTextSwitch);
    EXPECT_TRUE(voices_.UnlockVoice);
    voices_.OnSceneLoaded("GamePlay");  // empties the cache: the next line loads again
    // This request gets through because the menu freed the lock. A second load shows that the clip
    // was no longer cached.
    voices_.PlayVoice(int(VoiceType::Menu), "vuderi/default", 0, Into(heard));
    EXPECT_EQ(clips_.loads.size(), 2u);
}

TEST_F(VoiceTest, SideEventSpeechPools) {
    voices_.ShikaLists = {{"base", {"a", "b"}}, {"core", {"c", "a"}}, {"soft", {"s"}}, {"mystery", {"m"}},
                          {"perfect", {"p"}}, {"first", {"hello"}}};
    voices_.ShikaList_LessB = {"weak", "b"};
    using Cache = GlobalStaticInfo::ShikaTrackCache;
    // Lines are joined pool by pool without repeats: in the third case "a" from core is already in
    // base, so only "c" is added, then "m" and "p". A score of 850000 adds the weak lines while
    // 900000 does not, and again "b" is not doubled. A score of 0 gives the first-time pool alone,
    // whatever the other values.
    struct Case {
        Cache last;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{.Core = 1, .Soft = 1, .Mystery = 0, .ADorFC = false, .LastTrackScore = 900000}, {"a", "b"}},
        {{.Core = 1, .Soft = 1, .Mystery = 0, .ADorFC = false, .LastTrackScore = 850000}, {"a", "b", "weak"}},
        {{.Core = 2, .Soft = 1, .Mystery = 1, .ADorFC = true, .LastTrackScore = 1000000}, {"a", "b", "c", "m", "p"}},
        {{.Core = 0, .Soft = 3, .Mystery = 0, .ADorFC = false, .LastTrackScore = 990000}, {"a", "b", "s"}},
        {{.Core = 5, .Soft = 0, .Mystery = 0, .ADorFC = false, .LastTrackScore = 0}, {"hello"}},
    };
    for (const Case& c : cases) EXPECT_EQ(voices_.GetShikaRandomText(c.last), c.lines) << c.last.LastTrackScore;
    voices_.ShikaLists.clear();
    // Missing pools count as empty: a score of 0 gives no lines, and a low score still gives the
    // separate weak list. A caller has to expect an empty result.
    EXPECT_TRUE(voices_.GetShikaRandomText({.LastTrackScore = 0}).empty());
    EXPECT_THAT(voices_.GetShikaRandomText({.LastTrackScore = 10}), ElementsAre("weak", "b"));
}

}  // namespace
}  // namespace zv
