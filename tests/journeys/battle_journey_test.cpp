// The online battle between two game processes against one backend program. Two players, each past the story
// section that opens the battle, go by touch from the menu into the battle lobby, are matched, ban a chart each,
// play the chart that is left with the other's live score beside the field, get opposite results and find both
// names on the leaderboard. And a game that trusts a TLS backend's own certificate plays its battle there too.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "base/durable_file.h"
#include "core/handover/global_static_info.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/toggle.h"
#include "front/title/tts_manager.h"
#include "journeys/child_process.h"
#include "journeys/game_run.h"
#include "modes/battle/battle_plugin.h"
#include "modes/battle/battle_screens.h"
#include "modes/battle/battle_services.h"
#include "online/client_fixture.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/judge_frame.h"
#include "server/backend_fixture.h"
#include "server/test_certificate.h"
#include "touch_script.h"
#include "ui/dialogs/dialogs.h"

namespace zv::journeys {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using server::testing::FreshFolder;

constexpr double kFrame = 1.0 / 60;

// The backend program in a child process of its own, on the built content; `client` is the client.json it wrote.
struct BackendProgram {
    std::optional<ChildProcess> process;
    std::string url;
    Json client;

    bool Start(const std::filesystem::path& data, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--data", data.string(), "--port", "0", "--assets", ZV_ASSETS_DIR,
                                      "--packs", ZV_CONTENT_DIR};
        args.insert(args.end(), extra.begin(), extra.end());
        process.emplace(ChildProcess::Exec(ZV_SERVER_BINARY, args));
        const auto line = process->ReadLine(30s);
        if (!line || !line->starts_with("http")) return false;
        url = *line;
        client = Json::parse(ReadWholeFile(data / "client.json").value_or("{}"), nullptr, false);
        return client.is_object() && !client.value("requestKey", "").empty() && !client.value("battleKey", "").empty();
    }
    // What a game needs to play on this backend, as `zorvane --settings client.json` reads it.
    [[nodiscard]] Settings GameSettings() const {
        Settings settings;
        settings.Set("startLanguage", "en");
        settings.Set("serverUrl", url);
        settings.Set("requestKey", client.value("requestKey", ""));
        settings.Set("battleKey", client.value("battleKey", ""));
        return settings;
    }
};

// An account on the backend, made on the game's own data folder, that has read the story up to the section that
// opens the battle, holds a track and has a name, so the game signs in as it and opens on the menu.
bool SeedPastTheBattleGate(const BackendProgram& backend, const std::filesystem::path& data, const std::string& name) {
    online_testing::Client seed(backend.url, backend.client.value("requestKey", ""), data);
    if (!seed.SignIn() || !seed.RunToEnd(seed.api.FusedInitializeRoutine()) ||
        !seed.RunToEnd(seed.api.SetUsernameRoutine(name, nullptr))) {
        return false;
    }
    StoryUnlockStorage story(seed.save);
    for (const char* key : {"0-1", "0-2", "0-3", "0-4", "0-5", "1-1", "1-2", "1-3", "1-4", "1-5", "1-6"}) {
        story.Unlock(key);
        story.View(key);
    }
    TrackUnlockStorage(seed.save).Unlock("s/argonovice", 1);  // a player who has played opens on the menu
    return seed.RunToEnd(seed.api.SyncRoutine(nullptr, false, 0, 0, false));
}

// One player's game in a child process, driven by touch alone: a finger on what a player would press, and every
// dialog answered with a finger on its first button. Game time keeps to the wall clock, as the other player's
// game and the backend run in real time.
class TouchPlayer {
public:
    static std::unique_ptr<TouchPlayer> Start(const std::filesystem::path& root, const Settings& settings,
                                              std::string& error) {
        std::unique_ptr<TouchPlayer> player(new TouchPlayer());
        HostOptions options;
        options.offscreen = true;
        options.manualClock = true;
        const char* pictures = std::getenv("ZV_JOURNEY_PICTURES");
        if (pictures) player->pictures_ = pictures;
        options.graphics = pictures != nullptr;
        options.width = pictures ? 1920 : 480;
        options.height = pictures ? 1080 : 270;
        player->host_ = Host::Create(options, error);
        if (!player->host_) return nullptr;
        player->folders_ = Folders::Under(root);
        if (!player->folders_.Create()) {
            error = "the folders cannot be made";
            return nullptr;
        }
        if (auto failure = InstallGame(*player->host_, player->folders_, settings)) {
            error = *failure;
            return nullptr;
        }
        return player;
    }

    World& GameWorld() { return host_->GetWorld(); }
    Host& GameHost() { return *host_; }
    std::string Active() {
        const Scene* scene = GameWorld().Scenes().Active();
        return scene ? scene->Name() : std::string();
    }
    void Picture(const std::string& name) {
        if (!pictures_.empty()) host_->RequestScreenshot(pictures_ / name);
    }

    void Launch() {
        GameWorld().Scenes().Load("Dialogs", LoadMode::Additive);
        GameWorld().Scenes().Load(FirstSceneName(), LoadMode::Single);
    }

    // One frame of 1/60 s of game time, never ahead of the wall clock; open dialogs are answered. Drawing
    // pictures in software is slow: then a frame may stand for up to a tenth of a second.
    void Step() {
        const auto now = std::chrono::steady_clock::now();
        const double wall = lastFrame_ ? std::chrono::duration<double>(now - *lastFrame_).count() : kFrame;
        if (wall < kFrame) std::this_thread::sleep_for(std::chrono::duration<double>(kFrame - wall));
        lastFrame_ = std::chrono::steady_clock::now();
        host_->Frame(pictures_.empty() ? kFrame : std::clamp(wall, kFrame, 0.1));
        AnswerDialogs();
    }
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) Step();
        return done();
    }
    void Wait(double seconds) {
        StepUntil([] { return false; }, seconds);
    }

    // A finger down and up on the middle of the object, a frame apart, once nothing covers it.
    void TapOn(const Object& object) {
        const auto* rect = object.GetComponent<RectTransform>();
        if (rect == nullptr) return;
        glm::vec3 corners[4];
        rect->WorldCorners(corners);
        const glm::vec2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        const auto reaches = [&] {
            for (const Object* hit = GameWorld().Service<EventSystem>().Hit(at); hit; hit = hit->Parent()) {
                if (hit == &object) return true;
            }
            return false;
        };
        for (int frame = 0; frame < 600 && !reaches(); ++frame) host_->Frame(kFrame);
        const int id = ++finger_;
        host_->Input().Inject({TouchPhase::Began, id, at.x, at.y, host_->Manual()->Seconds()});
        host_->Frame(kFrame);
        host_->Input().Inject({TouchPhase::Ended, id, at.x, at.y, host_->Manual()->Seconds()});
        host_->Frame(kFrame);
    }
    // The first active object of that name in any loaded scene.
    Object* Named(const std::string& name) {
        std::function<Object*(Object&)> walk = [&](Object& o) -> Object* {
            if (!o.ActiveInHierarchy()) return nullptr;
            if (o.Name() == name) return &o;
            for (std::size_t i = 0; i < o.ChildCount(); ++i) {
                if (Object* found = walk(*o.Child(i))) return found;
            }
            return nullptr;
        };
        for (Scene* scene : GameWorld().Scenes().Loaded()) {
            for (Object* root : scene->Roots()) {
                if (Object* found = walk(*root)) return found;
            }
        }
        return nullptr;
    }
    template <class T>
    T* Anywhere() {
        for (Scene* scene : GameWorld().Scenes().Loaded()) {
            for (Object* root : scene->Roots()) {
                if (T* found = root->GetComponentInChildren<T>(false)) return found;
            }
        }
        return nullptr;
    }
    // Taps the named object until `done`: a tap that lands while a dialog closes or a scene change covers the
    // screen is lost, and a player taps again.
    bool TapUntil(const std::string& name, const std::function<bool()>& done, int attempts = 8) {
        for (int i = 0; i < attempts && !done(); ++i) {
            StepUntil([&] { return DialogsQuiet(); }, 3.0);
            if (StepUntil([&] { return Named(name) != nullptr; }, 5.0)) TapOn(*Named(name));
            StepUntil(done, 2.0);
        }
        return done();
    }
    bool DialogsQuiet() {
        ui::Dialogs* dialogs = ui::Dialogs::Instance();
        if (!dialogs) return true;
        for (const ui::DialogView* view : {&dialogs->privacy, &dialogs->confirm, &dialogs->unlockTrack, &dialogs->charUnlock,
                                           &dialogs->unlockTitle, &dialogs->unlockFrame, &dialogs->username, &dialogs->yesOrNo}) {
            if (view->root && view->root->ActiveInHierarchy()) return false;
        }
        return true;
    }

    // Plays the battle's chart to its end with a perfect player's touches, leaving out every `skipEvery`-th
    // note when that is above 0; the highest opponent score seen during the play is kept.
    std::optional<BestScoreItem> PlayToTheEnd(int skipEvery, int& opponentSeen, std::string& indicatorText) {
        GameControl* game = nullptr;
        if (!StepUntil([&] { return (game = Anywhere<GameControl>()) != nullptr && game->chart; }, 60)) return std::nullopt;
        const Camera* camera = nullptr;
        for (Object* root : GameWorld().Scenes().Active()->Roots()) {
            if (root->Name() == "CameraRig") camera = root->GetComponent<Camera>();
        }
        if (!camera) return std::nullopt;
        std::vector<ScriptLine> script = PerfectTouches(*game->chart);
        if (skipEvery > 0) std::erase_if(script, [&](const ScriptLine& line) { return line.id % skipEvery == 0; });
        Ref<GameControl> playing = game;
        battle::BattleServices* services = battle::BattleOf(GameWorld());
        std::size_t next = 0;
        const int width = host_->ScreenWidth(), height = host_->ScreenHeight();
        bool pictured = false;
        for (long frame = 0; frame < 60L * 600 && playing; ++frame) {
            const double judgeNext = playing->JudgeClock() + kFrame;
            const double inputNext = host_->Manual()->Seconds() + kFrame;
            const bool running = playing->enhancedAudioSource->Song().isLogicallyPlaying();
            while (running && next < script.size() && script[next].time <= judgeNext) {
                const ScriptLine& s = script[next++];
                const glm::vec2 pixel = ScreenOfJudgePoint(*camera, {s.x, s.y}, width, height);
                host_->Input().Inject({s.phase, s.id, pixel.x, pixel.y, inputNext - (judgeNext - s.time)});
            }
            if (services) opponentSeen = std::max(opponentSeen, services->Session().opponentScore);
            if (battle::GameplayBattlePlugin* indicator = Anywhere<battle::GameplayBattlePlugin>()) {
                if (indicator->sides[0].text && indicator->sides[0].text->Text() != "+0")
                    indicatorText = indicator->sides[0].text->Text();
                if (!pictured && opponentSeen > 0 && next > script.size() / 2) {
                    Picture("battle-play.png");
                    pictured = true;
                }
            }
            if (playing->Record()) return *playing->Record();
            Step();
            GlobalStaticInfo* info = GlobalStaticInfo::Instance();
            if (!playing && info && info->activeMarkItem) return *info->activeMarkItem;
        }
        return std::nullopt;
    }

private:
    TouchPlayer() = default;

    void AnswerDialogs() {
        ui::Dialogs* dialogs = ui::Dialogs::Instance();
        if (!dialogs) return;
        auto open = [](const ui::DialogView& view) { return view.root && view.root->ActiveInHierarchy() && !view.answered; };
        auto press = [this](const ui::DialogView& view, std::size_t index) {
            if (index < view.buttons.size() && view.buttons[index].button) TapOn(view.buttons[index].button->GetObject());
        };
        if (open(dialogs->privacy)) press(dialogs->privacy, 0);
        if (open(dialogs->confirm)) {
            const std::string seen = (dialogs->confirm.title ? dialogs->confirm.title->Text() : std::string()) + "|" +
                                     (dialogs->confirm.body ? dialogs->confirm.body->Text() : std::string());
            if (notices.empty() || notices.back() != seen) notices.push_back(seen);
            press(dialogs->confirm, 0);
        }
        for (ui::DialogView* view : {&dialogs->unlockTrack, &dialogs->charUnlock, &dialogs->unlockTitle, &dialogs->unlockFrame}) {
            if (open(*view) && !view->buttons.empty()) press(*view, view == &dialogs->charUnlock ? view->buttons.size() - 1 : 0);
        }
        if (open(dialogs->yesOrNo)) press(dialogs->yesOrNo, 0);
    }

public:
    std::vector<std::string> notices;  // title|body of each notice read

private:
    std::unique_ptr<Host> host_;
    Folders folders_;
    std::filesystem::path pictures_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    int finger_ = 1000;
};

// One player, from the launch to the leaderboard; reports each step on a line "step {json}" and ends with 0 once
// the leaderboard was seen. `banIndex` is the offered chart this player bans; `skipEvery` makes a weaker player.
int PlayOneBattle(const BackendProgram& backend, const std::filesystem::path& root, const std::string& name, int banIndex,
                  int skipEvery, const LineWriter& out) {
    const auto fail = [&](const std::string& why, TouchPlayer* player) {
        Json report{{"why", why}};
        if (player) {
            report["scene"] = player->Active();
            report["notices"] = player->notices;
        }
        out.Line("error " + report.dump());
        return 1;
    };
    if (!SeedPastTheBattleGate(backend, Folders::Under(root).data, name)) return fail("the account was not seeded", nullptr);
    std::string error;
    auto player = TouchPlayer::Start(root, backend.GameSettings(), error);
    if (!player) return fail(error, nullptr);
    TouchPlayer& p = *player;
    p.GameWorld().Service<Preferences>().SetInt("intro_done", 1);
    battle::BattleServices* services = battle::BattleOf(p.GameWorld());
    if (!services) return fail("the game has no battle", &p);
    battle::BattleSession& session = services->Session();

    // The title, its consent, a tap; then the menu, where whatever the save brought is celebrated first.
    p.Launch();
    if (!p.StepUntil([&] { return p.Active() == "TapToStart" && p.Anywhere<TTSManager>(); }, 90)) return fail("no title", &p);
    p.Wait(1.0);
    TTSManager* title = p.Anywhere<TTSManager>();
    if (title->privacyToggle && !title->privacyToggle->IsOn()) p.TapOn(title->privacyToggle->GetObject());
    // Once the title is signing in, a player waits for it rather than tapping on: checking the packs can take a while.
    const auto handedOver = [&] { return p.Active() != "TapToStart"; };
    const auto signingIn = [&] {
        TTSManager* shown = p.Anywhere<TTSManager>();
        return handedOver() || (shown && shown->loginLock);
    };
    if (!p.TapUntil("Tap Area", signingIn) || !p.StepUntil(handedOver, 120)) return fail("the title did not hand over", &p);
    if (!p.StepUntil([&] { return p.Active() == "Menu"; }, 90)) return fail("no menu", &p);
    for (int i = 0; i < 4; ++i) p.StepUntil([&] { return p.DialogsQuiet(); }, 3.0), p.Wait(1.0);
    p.Picture("battle-" + name + "-menu.png");

    // The battle tile opens the lobby; its match button starts the search.
    if (!p.TapUntil("Battle", [&] { return p.Active() == "RankScenes"; })) return fail("the battle tile did not open the lobby", &p);
    battle::RankMainManager* lobby = nullptr;
    if (!p.StepUntil([&] { return (lobby = p.Anywhere<battle::RankMainManager>()) != nullptr; }, 30)) return fail("no lobby", &p);
    p.Wait(1.5);
    p.Picture("battle-" + name + "-lobby.png");
    if (!p.TapUntil("Start", [&] { return lobby->IsRank || p.Anywhere<battle::SelectSongManager>(); }))
        return fail("the match button did not start a search", &p);
    p.Picture("battle-" + name + "-searching.png");
    out.Line("searching {}");

    // Matched: the offered charts; this player bans one of them by touch.
    battle::SelectSongManager* bp = nullptr;
    if (!p.StepUntil([&] { return (bp = p.Anywhere<battle::SelectSongManager>()) != nullptr && bp->CurrentSongItems.size() == 5; }, 120))
        return fail("no match", &p);
    p.Wait(1.0);
    const std::string opponent = session.opponentInfo.opponentUsername;
    if (auto* item = bp->CurrentSongItems.at(static_cast<std::size_t>(banIndex)).TryGet()) p.TapOn(item->GetObject());
    p.Step();
    const int chosen = bp->SelectNum;
    p.Picture("battle-" + name + "-ban.png");
    if (bp->BanButton) p.TapOn(bp->BanButton->GetObject());
    out.Line("banned " + Json{{"chosen", chosen}, {"offered", session.chartList}, {"opponent", opponent}}.dump());

    // The chart left is announced; both ready, the play opens and is played to its end.
    if (!p.StepUntil([&] { return p.Active() == "GamePlay"; }, 90)) return fail("the play did not open", &p);
    int opponentSeen = 0;
    std::string indicator;
    const auto record = p.PlayToTheEnd(skipEvery, opponentSeen, indicator);
    if (!record) return fail("the play did not end", &p);
    Json played{{"chart", session.chartId},
                {"bans", session.banChartIndex},
                {"score", record->score},
                {"opponentSeen", opponentSeen},
                {"indicator", indicator}};
    out.Line("played " + played.dump());

    // Back in the battle scene: the result once the server has both plays.
    battle::RankResultSubManager* result = nullptr;
    if (!p.StepUntil([&] { return (result = p.Anywhere<battle::RankResultSubManager>()) != nullptr && result->_isGameOver; }, 120))
        return fail("no result", &p);
    p.Wait(2.0);
    p.Picture("battle-" + name + "-result.png");
    Json outcome{{"mark", result->P1WinOrLose ? result->P1WinOrLose->Text() : ""},
                 {"opponentMark", result->P2WinOrLose ? result->P2WinOrLose->Text() : ""},
                 {"myScore", result->score1 ? result->score1->Text() : ""},
                 {"opponentScore", result->score2 ? result->score2->Text() : ""},
                 {"isWin", session.isWin ? Json(*session.isWin) : Json()},
                 {"before", session.battleRating},
                 {"after", session.afterRating}};
    if (!p.TapUntil("Next", [&] { return result->_started; })) return fail("the settlement did not open", &p);
    p.Wait(2.5);
    p.Picture("battle-" + name + "-settlement.png");
    // The lobby found again: the way back may build the battle scene anew, and the old one with it is gone.
    if (!p.TapUntil("Back", [&] {
            battle::RankMainManager* now = p.Anywhere<battle::RankMainManager>();
            return now && now->GetObject().ActiveInHierarchy();
        })) {
        return fail("no way back to the lobby", &p);
    }
    out.Line("result " + outcome.dump());

    // The rankings panel, once the other player's result is in too.
    p.Wait(3.0);
    if (!p.TapUntil("Rankings", [&] {
            battle::RankingsManager* rankings = p.Anywhere<battle::RankingsManager>();
            return rankings && rankings->GetObject().ActiveInHierarchy();
        })) {
        return fail("the rankings did not open", &p);
    }
    p.Wait(1.5);
    p.Picture("battle-" + name + "-rankings.png");
    Json board = Json::array();
    for (const auto& row : session.rankList) board.push_back({{"name", row.username}, {"rating", row.rating}});
    battle::RankingsManager* rankings = p.Anywhere<battle::RankingsManager>();
    out.Line("rankings " + Json{{"rows", board},
                                {"shownRows", rankings ? rankings->PlayerInfos.size() : 0u},
                                {"rank", session.battleRatingRank},
                                {"rating", session.battleRating}}
                               .dump());
    return 0;
}

std::optional<Json> Report(ChildProcess& child, const std::string& tag, std::chrono::seconds bound, std::string& seen) {
    while (true) {
        const auto line = child.ReadLine(bound);
        if (!line) return std::nullopt;
        seen += *line + "\n";
        if (line->starts_with("error ")) return std::nullopt;
        if (line->starts_with(tag + " ")) return Json::parse(line->substr(tag.size() + 1), nullptr, false);
    }
}

class BattleJourney : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& folder : folders_) std::filesystem::remove_all(folder);
    }
    std::filesystem::path Folder(const std::string& name) {
        folders_.push_back(FreshFolder(name));
        return folders_.back();
    }
    std::vector<std::filesystem::path> folders_;
};

TEST_F(BattleJourney, TwoGameProcessesMatchBanPlayAndEndOnOppositeResultsByTouch) {
    BackendProgram backend;
    ASSERT_TRUE(backend.Start(Folder("server")));
    const std::filesystem::path roots[2] = {Folder("ada"), Folder("bo")};
    const std::string names[2] = {"Ada", "Bo"};
    // Ada plays every note; Bo leaves every third one out.
    std::vector<ChildProcess> players;
    for (int i = 0; i < 2; ++i) {
        players.push_back(ChildProcess::Fork([&, i](const LineWriter& out) {
            return PlayOneBattle(backend, roots[i], names[i], i, i == 0 ? 0 : 3, out);
        }));
    }
    std::string logs[2];
    Json banned[2], played[2], result[2], rankings[2];
    for (int i = 0; i < 2; ++i) {
        const auto searching = Report(players[size_t(i)], "searching", 300s, logs[i]);
        ASSERT_TRUE(searching) << names[i] << "\n" << logs[i];
    }
    for (int i = 0; i < 2; ++i) {
        auto line = Report(players[size_t(i)], "banned", 180s, logs[i]);
        ASSERT_TRUE(line) << names[i] << "\n" << logs[i];
        banned[i] = *line;
    }
    for (int i = 0; i < 2; ++i) {
        auto line = Report(players[size_t(i)], "played", 600s, logs[i]);
        ASSERT_TRUE(line) << names[i] << "\n" << logs[i];
        played[i] = *line;
    }
    for (int i = 0; i < 2; ++i) {
        auto line = Report(players[size_t(i)], "result", 180s, logs[i]);
        ASSERT_TRUE(line) << names[i] << "\n" << logs[i];
        result[i] = *line;
        line = Report(players[size_t(i)], "rankings", 120s, logs[i]);
        ASSERT_TRUE(line) << names[i] << "\n" << logs[i];
        rankings[i] = *line;
        EXPECT_EQ(players[size_t(i)].Wait(60s), 0) << logs[i];
    }

    // Matched with each other, on the same five charts, each ban taken by touch; the chart played is neither.
    EXPECT_EQ(banned[0]["opponent"], "Bo");
    EXPECT_EQ(banned[1]["opponent"], "Ada");
    EXPECT_EQ(banned[0]["offered"], banned[1]["offered"]);
    EXPECT_EQ(banned[0]["chosen"], 0);
    EXPECT_EQ(banned[1]["chosen"], 1);
    ASSERT_EQ(played[0]["chart"], played[1]["chart"]);
    EXPECT_NE(played[0]["chart"], banned[0]["offered"][0]);
    EXPECT_NE(played[0]["chart"], banned[0]["offered"][1]);

    // Each saw the other's live score during the play, and the indicator moved off its start.
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(played[i]["opponentSeen"].get<int>(), 0) << played[i].dump();
        EXPECT_FALSE(played[i]["indicator"].get<std::string>().empty()) << played[i].dump();
    }
    EXPECT_GT(played[0]["score"].get<int>(), played[1]["score"].get<int>());

    // Opposite results, each with the other's final score, and ratings moved in opposite directions.
    EXPECT_EQ(result[0]["mark"], "Win") << result[0].dump();
    EXPECT_EQ(result[0]["opponentMark"], "Lose");
    EXPECT_EQ(result[1]["mark"], "Lose") << result[1].dump();
    EXPECT_EQ(result[0]["isWin"], true);
    EXPECT_EQ(result[1]["isWin"], false);
    EXPECT_EQ(result[1]["opponentScore"], fmt::format("{:07}", played[0]["score"].get<int>()));
    EXPECT_EQ(result[0]["opponentScore"], fmt::format("{:07}", played[1]["score"].get<int>()));
    EXPECT_GT(result[0]["after"].get<int>(), result[0]["before"].get<int>());
    EXPECT_LT(result[1]["after"].get<int>(), result[1]["before"].get<int>());

    // Both on the leaderboard, the winner first, each player told their own place.
    for (int i = 0; i < 2; ++i) {
        const Json& rows = rankings[i]["rows"];
        ASSERT_GE(rows.size(), 2u) << rankings[i].dump();
        EXPECT_EQ(rows[0]["name"], "Ada") << rankings[i].dump();
        EXPECT_EQ(rows[1]["name"], "Bo") << rankings[i].dump();
        EXPECT_EQ(rankings[i]["shownRows"], rows.size());
        EXPECT_EQ(rankings[i]["rank"], i + 1);
        EXPECT_EQ(rankings[i]["rating"], result[i]["after"]);
    }
}

// The battle's requests and its socket trust the backend's own certificate, as the game's other requests do.
TEST_F(BattleJourney, OverTlsTheBattleTrustsTheBackendsCertificate) {
    const auto certs = Folder("certs");
    const auto real = server::testing::MakeCertificate(certs, "backend");
    BackendProgram backend;
    ASSERT_TRUE(backend.Start(Folder("server"), {"--tls-cert", real.certificate.string(), "--tls-key", real.key.string()}));
    ASSERT_TRUE(backend.url.starts_with("https://")) << backend.url;
    Settings settings = backend.GameSettings();
    settings.Set("serverCertificate", real.certificate.string());
    const auto root = Folder("game");
    auto child = ChildProcess::Fork([&](const LineWriter& out) {
        std::string error;
        auto game = GameRun::Start(root, settings, error);
        if (!game) return out.Line("error " + error), 1;
        if (!game->SignInFromTitle()) return out.Line("error no sign-in"), 1;
        battle::BattleServices* services = battle::BattleOf(game->GameWorld());
        if (!services) return out.Line("error no battle"), 1;
        battle::BattleSession& session = services->Session();
        // The season came with the sign-in; the player's profile and a search follow, over the same TLS.
        game->FramesUntil([&] { return session.battleSeasonStatus == battle::BattleSession::SeasonStatus::STARTED; }, 30s);
        std::optional<bool> profile;
        services->Calls().GetMoreBattleSeasonInfo(session.battleToken, [&](bool ok) { profile = ok; });
        game->FramesUntil([&] { return profile.has_value(); }, 30s);
        services->ReleaseBusy();
        bool pressed = false;
        services->Client().StartMatchButtonPressed(session.battleToken, [&] { pressed = true; });
        game->FramesUntil([&] { return pressed; }, 30s);
        out.Line("battle " + Json{{"season", static_cast<int>(session.battleSeasonStatus)},
                                   {"maintain", session.isMaintain},
                                   {"profile", profile.value_or(false)},
                                   {"announcement", session.announcement},
                                   {"connected", services->Client().isConnected},
                                   {"matching", services->Client().isMatching}}
                                  .dump());
        services->Client().StartMatchButtonPressed(session.battleToken, {});  // cancels the search
        game->FramesUntil([&] { return !services->Client().isConnected; }, 10s);
        return 0;
    });
    std::string seen;
    const auto report = Report(child, "battle", 300s, seen);
    ASSERT_TRUE(report) << seen;
    EXPECT_EQ((*report)["season"], 1) << report->dump();
    EXPECT_EQ((*report)["maintain"], false);
    EXPECT_EQ((*report)["profile"], true);
    EXPECT_FALSE((*report)["announcement"].get<std::string>().empty());
    EXPECT_EQ((*report)["connected"], true);
    EXPECT_EQ((*report)["matching"], true);
    EXPECT_EQ(child.Wait(30s), 0);
}

}  // namespace
}  // namespace zv::journeys
