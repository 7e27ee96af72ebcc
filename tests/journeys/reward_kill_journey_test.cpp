// A perfect play in a real child process that is killed without warning once the play's exploration has reached
// the backend and before its result has paid anything: started again, the game owes the chapter's reward level
// that the exploration reached and pays it once; a third start pays nothing more.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "content/chart/chart.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "core/scenes/scene_man.h"
#include "engine/input/input_system.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "front/boot/front_services.h"
#include "front/menu/menu_start_up.h"
#include "front/select/select_controller.h"
#include "journeys/child_process.h"
#include "journeys/game_run.h"
#include "online/backend/backend_api.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/judge_frame.h"
#include "play/messenger.h"
#include "server/backend_fixture.h"
#include "touch_script.h"

namespace zv::journeys {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

constexpr const char* kTrack = "s/onlyonelight";
constexpr const char* kChapter = "chapter2";
constexpr const char* kExplorationKey = "/storyexp/chapter2";
constexpr double kFrame = 1.0 / 60;

template <class T>
T* InActiveScene(World& world) {
    const Scene* scene = world.Scenes().Active();
    if (!scene) return nullptr;
    for (Object* root : scene->Roots())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

Object* NamedIn(Object& under, std::string_view name) {
    if (under.Name() == name && under.ActiveInHierarchy()) return &under;
    for (const auto& child : under.Children())
        if (Object* found = NamedIn(*child, name)) return found;
    return nullptr;
}

struct Wallet {
    int dataParticles = 0;
    int exploration = 0;
};
Wallet WalletOf(GameRun& game) {
    SaveState& save = *game.Services().save;
    return {DictStorage(save).DataParticle(), StoryExplorationStorage(save).QueryExplore(kChapter)};
}
std::string Report(const char* tag, GameRun& game) {
    const Wallet w = WalletOf(game);
    return std::string(tag) + " " + Json{{"dp", w.dataParticles}, {"exploration", w.exploration}}.dump();
}

// Everything the save holds has been taken by the backend.
bool Confirmed(GameRun& game) {
    return game.Services().save->kvdb.Stash().empty();
}

// Signed in from the title and on the menu, its opening (with its reconciliation) ended and its upload taken. A
// new account owns no track and is first sent to the calibration: it is given the track and goes to the menu.
bool OnTheMenu(GameRun& game, bool newAccount) {
    game.GameWorld().Service<Preferences>().SetInt("intro_done", 1);
    if (!game.SignInFromTitle()) return false;
    if (newAccount) {
        TrackUnlockStorage(*game.Services().save).Unlock(kTrack, 0b111);
        bool synced = false;
        game.Api().StartKVSync([&synced] { synced = true; });
        if (!game.FramesUntil([&] { return synced && Confirmed(game); })) return false;
        SceneMan::Instance()->IssueTransition("Scenes/Menu", false);
    }
    if (!game.FramesUntil([&] {
            MenuStartUp* menu = InActiveScene<MenuStartUp>(game.GameWorld());
            return game.Active() == "Menu" && menu && menu->OpeningEnded();
        }, 120s))
        return false;
    const auto until = std::chrono::steady_clock::now() + 2s;
    return game.FramesUntil([&] { return std::chrono::steady_clock::now() >= until && Confirmed(game); });
}

// The song list of every album, the track's Massive chart, and its start button.
bool StartThePlay(GameRun& game) {
    handover::UIManager::startOverridePN = std::pair{5, 2};
    SceneMan::Instance()->IssueTransition("Scenes/UI", false);
    front::SelectController* list = nullptr;
    if (!game.FramesUntil([&] {
            list = InActiveScene<front::SelectController>(game.GameWorld());
            return game.Active() == "UI" && list && !list->selectedAddress.empty();
        }))
        return false;
    int index = -1;
    for (size_t i = 0; i < list->sortedMetaList.size(); ++i)
        if (list->sortedMetaList[i]->address == kTrack) index = int(i);
    if (index < 0) return false;
    list->SongItemClick(index);
    list->DifficultyClick(int(EDifficulty::Massive));
    const auto settle = std::chrono::steady_clock::now() + 1s;
    game.FramesUntil([&] { return std::chrono::steady_clock::now() >= settle; });
    if (list->selectedAddress != kTrack || list->ActiveDifficulty() != EDifficulty::Massive) return false;
    Object* start = nullptr;
    for (Object* root : game.GameWorld().Scenes().Active()->Roots())
        if (Object* panel = NamedIn(*root, "List"))
            if (Object* found = NamedIn(*panel, "Start")) start = found;
    Button* button = start ? start->GetComponent<Button>() : nullptr;
    if (!button) return false;
    button->Press();
    return game.FramesUntil([&] { return game.GameWorld().Scenes().Find("GamePlay") != nullptr; });
}

// A perfect player's touches, stamped on the frame clock. Frames are kept at least one frame of the wall clock
// apart, so that each advances the game by exactly one frame and the touches can be placed within it.
bool PlayPerfectly(GameRun& game) {
    World& world = game.GameWorld();
    Scene* scene = world.Scenes().Find("GamePlay");
    Object* controlRoot = scene ? scene->FindRoot("GameControl") : nullptr;
    Object* cameraRoot = scene ? scene->FindRoot("CameraRig") : nullptr;
    if (!controlRoot || !cameraRoot || !Messenger::ChartHandle) return false;
    Ref<GameControl> control(controlRoot->GetComponent<GameControl>());
    const Camera& camera = *cameraRoot->GetComponent<Camera>();
    GlobalStaticInfo& info = *GlobalStaticInfo::Instance();
    info.activeMarkItem.reset();
    const std::vector<ScriptLine> script = PerfectTouches(*Messenger::ChartHandle);
    InputSystem& input = world.Service<InputSystem>();
    constexpr int kWidth = 480, kHeight = 270;
    size_t next = 0;
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 400 * 60 && control && !info.activeMarkItem; ++frame) {
        const double judgeNext = control->JudgeClock() + kFrame;
        const double inputNext = world.RealSeconds() + kFrame;
        const bool running = control->enhancedAudioSource->Song().isLogicallyPlaying();
        while (running && next < script.size() && script[next].time <= judgeNext) {
            const ScriptLine& s = script[next++];
            const glm::vec2 pixel = ScreenOfJudgePoint(camera, {s.x, s.y}, kWidth, kHeight);
            input.Inject({s.phase, s.id, pixel.x, pixel.y, inputNext - (judgeNext - s.time)});
        }
        std::this_thread::sleep_until(last + std::chrono::microseconds(17000));
        last = std::chrono::steady_clock::now();
        game.Frame();
    }
    return info.activeMarkItem && info.activeMarkItem->score == 1010000;
}

// The first run: a new account that owns the track plays it perfectly; once the reward step's upload of the
// exploration is taken it reports and stops, as a phone that froze before the result; the test kills it.
int FirstRun(const std::filesystem::path& root, const Settings& settings, const LineWriter& out) {
    std::string error;
    auto game = GameRun::Start(root, settings, error);
    if (!game) return out.Line("error " + error), 1;
    if (!OnTheMenu(*game, true)) return out.Line("error the menu did not open: " + game->Active()), 1;
    out.Line(Report("before", *game));
    if (!StartThePlay(*game)) return out.Line("error the play did not start: " + game->Active()), 1;
    if (!PlayPerfectly(*game)) return out.Line("error the play was not perfect"), 1;
    const SaveMap& server = game->Services().save->kvdb.Repository();
    if (!game->FramesUntil([&] { return server.find(kExplorationKey) != nullptr && Confirmed(*game); }))
        return out.Line("error the exploration was not uploaded"), 1;
    out.Line(Report("played", *game));
    while (true) std::this_thread::sleep_for(1s);  // no more frames: the result never pays
}

// A later run: the title, the menu's reconciliation, and its report.
int LaterRun(const std::filesystem::path& root, const Settings& settings, const LineWriter& out) {
    std::string error;
    auto game = GameRun::Start(root, settings, error);
    if (!game) return out.Line("error " + error), 1;
    if (!OnTheMenu(*game, false)) return out.Line("error the menu did not open: " + game->Active()), 1;
    out.Line(Report("menu", *game));
    return 0;
}

std::optional<Json> ReadReport(ChildProcess& child, const std::string& tag, std::chrono::seconds bound) {
    const auto line = child.ReadUntil(tag + " ", bound);
    if (!line) return std::nullopt;
    return Json::parse(line->substr(tag.size() + 1), nullptr, false);
}

TEST(RewardKillJourney, AGameKilledBetweenThePlayAndItsResultIsOwedItsRewardsOnce) {
    const std::filesystem::path root = server::testing::FreshFolder("reward-kill");
    Settings settings;
    settings.Set("startLanguage", "en");

    auto first = ChildProcess::Fork([&](const LineWriter& out) { return FirstRun(root, settings, out); });
    const auto before = ReadReport(first, "before", 300s);
    ASSERT_TRUE(before) << "the first run did not reach the song";
    const auto played = ReadReport(first, "played", 300s);
    ASSERT_TRUE(played) << "the first run did not finish its play";
    first.Kill();
    // The chapter holds the play's 1,999 exploration; nothing was paid yet.
    EXPECT_EQ((*played)["exploration"], 1999);
    EXPECT_EQ((*played)["dp"], (*before)["dp"]);

    // Started again, the menu owes the 600-particle level that the exploration reached, once.
    auto second = ChildProcess::Fork([&](const LineWriter& out) { return LaterRun(root, settings, out); });
    const auto owed = ReadReport(second, "menu", 300s);
    ASSERT_TRUE(owed) << "the second run did not reach the menu";
    EXPECT_EQ(second.Wait(30s), 0);
    EXPECT_EQ((*owed)["exploration"], 1999);
    EXPECT_EQ((*owed)["dp"].get<int>(), (*before)["dp"].get<int>() + 600);

    auto third = ChildProcess::Fork([&](const LineWriter& out) { return LaterRun(root, settings, out); });
    const auto again = ReadReport(third, "menu", 300s);
    ASSERT_TRUE(again) << "the third run did not reach the menu";
    EXPECT_EQ(third.Wait(30s), 0);
    EXPECT_EQ((*again)["dp"], (*owed)["dp"]);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace zv::journeys
