// A story catalogue, a track catalogue and a road that records what the screens ask of the game, for the tests of
// the chapter screens. Uploads wait until the test answers them.
#pragma once

#include "content/catalogue/level_reward_meta.h"
#include "content/catalogue/song_meta.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/save_state.h"
#include "story/chapters/story_catalogue.h"
#include "story/chapters/story_road.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zv::story::testing_support {

// ZV_STORY_FIXTURES must be a string macro set by the build. A file that cannot be opened gives an
// empty string rather than a failure here.
inline std::string ReadFixture(const std::string& name) {
    std::ifstream file(std::string(ZV_STORY_FIXTURES) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each request is appended to a list or counted, and nothing is navigated, shown or uploaded.
// Callbacks are kept for the test to run, except those of the track and skin announcements, which
// run at once while autoCloseDialogs is set.
class RecordingRoad : public StoryRoad {
public:
    // An upload still waiting for its answer, with the arguments it was asked with and the
    // callback that takes the result.
    struct Upload {
        int navi, dp;
        bool secondStash;
        std::function<void(bool)> done;
    };
    std::vector<std::string> visits, onTop, notices, questions, tracks, skins, choices;
    // Runs parallel to skins: entry i tells whether skins[i] was announced as the first.
    std::vector<bool> skinFirst;
    std::deque<Upload> uploads;
    // Hold the callbacks of the latest dialog that set them, and may be empty if none was given. A
    // test presses a button by calling one.
    Action lastYes, lastNo, lastOk;
    int syncs = 0;
    // Set to false to hold the flow at an announcement. The closed callback is then dropped, not
    // stored.
    bool autoCloseDialogs = true;

    void GoTo(const std::string& scene) override { visits.push_back(scene); }
    void LoadOnTop(const std::string& scene) override { onTop.push_back(scene); }
    void Notice(const std::string& title, const std::string& body, Action ok) override {
        notices.push_back(title + "|" + body);
        lastOk = std::move(ok);
    }
    // The second action is not kept, so lastNo still belongs to the latest AskPupa call.
    void Ask(const std::string& title, const std::string& body, Action yes, Action) override {
        questions.push_back(title + "|" + body);
        lastYes = std::move(yes);
    }
    void AskPupa(const std::string& yesText, const std::string& noText, Action yes, Action no) override {
        questions.push_back("pupa|" + yesText + "|" + noText);
        lastYes = std::move(yes);
        lastNo = std::move(no);
    }
    // Joins the speaker key and the options into one line: key "k" with options "a" and "b" is
    // recorded as "k|a|b".
    void OfferStoryChoices(const std::vector<std::string>& options, const std::string& speakerKey) override {
        std::string line = speakerKey;
        for (const std::string& option : options) line += "|" + option;
        choices.push_back(line);
    }
    void AnnounceTrack(const std::string& address, Action closed) override {
        tracks.push_back(address);
        if (autoCloseDialogs && closed) closed();
    }
    void AnnounceSkin(const std::string& skinId, bool first, Action closed) override {
        skins.push_back(skinId);
        skinFirst.push_back(first);
        if (autoCloseDialogs && closed) closed();
    }
    void Sync(int navi, int dp, bool secondStash, std::function<void(bool)> done) override {
        uploads.push_back({navi, dp, secondStash, std::move(done)});
    }
    void StartSync(bool) override { ++syncs; }
    // Returns the key in brackets with four placeholders, so a test can recognise both the text
    // asked for and the values formatted into it.
    std::string Text(std::string_view key) override { return "[" + std::string(key) + "]{0}{1}{2}{3}"; }

    // Answers the oldest upload.
    Upload Answer(bool ok) {
        // The expectation does not stop the function, so the check below is needed to keep front()
        // off an empty queue.
        EXPECT_FALSE(uploads.empty());
        if (uploads.empty()) return {};
        Upload upload = std::move(uploads.front());
        // The entry leaves the queue before its callback runs, so a callback that asks for another
        // upload simply queues it behind the rest.
        uploads.pop_front();
        if (upload.done) upload.done(ok);
        return upload;
    }
};

inline SongMeta::Item Track(const std::string& address, std::vector<std::string> typeParams = {},
                            int charts = 3) {
    SongMeta::Item item;
    item.address = address;
    item.title = "Title of " + address;
    item.musician = "Musician of " + address;
    item.bpm = "140";
    item.genre = "Breaks";
    item.trackType = TrackType::FreeMainStoryAlbum;
    item.typeParams = std::move(typeParams);
    // Levels rise by three per difficulty: the default three charts get 3, 6 and 9, and the fourth
    // difficulty has no chart.
    for (int d = 0; d < charts; ++d) item.charts.push_back({.difficulty = static_cast<EDifficulty>(d), .level = 3 + 3 * d});
    return item;
}

// The fixture's story and its tracks as the common catalogues, and a selection blackboard.
class CatalogueFixture {
public:
    CatalogueFixture() {
        // The reader gives either a catalogue or an error text. ADD_FAILURE does not stop the
        // constructor, so after an error story stays null while the test still runs.
        auto read = ReadStoryCatalogue(ReadFixture("story.json"), true);
        if (auto* made = std::get_if<std::unique_ptr<StoryMeta>>(&read)) story = std::move(*made);
        else ADD_FAILURE() << std::get<std::string>(read);
        std::vector<SongMeta::Item> items;
        for (const char* address : {"s/firstlight", "s/glassmeridian", "s/copperrain", "s/nwad",
                                    "s/cyberneticvampire", "s/observatory", "s/zavarozize", "s/zorvanelanoche"}) {
            items.push_back(Track(address, {"", "prelude"}));
        }
        // The one track with a third type parameter.
        items.push_back(Track("s/paperorbit", {"", "prelude", "120"}));
        songs = std::make_unique<SongMeta>(std::move(items), true);
        levels.Start();
        ConnectExplorationLevels(save);
        info.OnEnable();
    }

    // The members are built before the constructor body runs, so levels, info and save already
    // exist when it starts and connects them.
    std::unique_ptr<StoryMeta> story;
    std::unique_ptr<SongMeta> songs;
    LevelRewardMeta levels{{}};
    GlobalStaticInfo info;
    SaveState save;
    RecordingRoad road;
};

}  // namespace zv::story::testing_support
