// The battle scene on a headless world with its own battle state, a scripted socket or a real one, the shipped
// content (charts and songs) and stand-ins for the menu and the play scene.
#pragma once

#include "challenge_fixture.h"

#include <nlohmann/json.hpp>

#include "base/durable_file.h"
#include "engine/widgets/canvas.h"
#include "play/messenger.h"
#include "ui/widgets/panel_shape.h"
#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"
#include "modes/battle/battle_screens.h"
#include "modes/battle/battle_services.h"
#include "modes/battle/rank_scenes_layout.h"

namespace zv::battle::testing {

using challenge::testing::UseEnglishTexts;

// The ASSERT macros return from this function alone, so on a failure the caller runs on with no
// catalog set. A missing content.json reads as "{}", the catalog name then falls back to "none",
// and the failed read of that name gives the "build the content first" message.
inline void LoadShippedContent(World& world) {
    const std::filesystem::path folder = ZV_CONTENT_DIR;
    const nlohmann::json index = nlohmann::json::parse(ReadWholeFile(folder / "content.json").value_or("{}"), nullptr, false);
    Catalog catalog;
    const auto text = ReadWholeFile(folder / index.value("catalog", std::string("none")));
    ASSERT_TRUE(text) << "build the content first";
    // Parse returns a value that tests false when the catalog was read, hence ASSERT_FALSE on the
    // good path.
    ASSERT_FALSE(Catalog::Parse(*text, catalog));
    world.Service<Assets>().SetCatalog(std::move(catalog), folder);
}

inline void BuildStub(Scene& scene, const char* root) { scene.CreateRoot(root); }

// One player's game: a world with the battle scene.
class BattleGame {
public:
    // The session is handed on by address, so it must outlive the game. A null calendar leaves the
    // world's own in place, and a host that can't be created throws, because gtest's ASSERT macros
    // can't be used in a constructor.
    BattleGame(BattleSession& session, std::string url, wire::BattleKey key, std::unique_ptr<BattleSocket> socket,
               std::shared_ptr<Calendar> calendar) {
        HostOptions options;
        options.graphics = false;
        options.offscreen = true;
        options.manualClock = true;
        std::string error;
        host = Host::Create(options, error);
        if (!host) throw std::runtime_error(error);
        World& world = host->GetWorld();
        if (calendar) world.SetService<Calendar>(calendar);
        world.SetService(std::make_shared<Preferences>());
        services = BattleServices::Install(world, {.serverUrl = std::move(url), .key = std::move(key), .session = &session,
                                                   .socket = std::move(socket)});
        // The battle scene gets its real builder. The two scenes it leaves for get a single root
        // each, enough for ActiveScene to show that the change happened.
        world.Scenes().Define("RankScenes", BuildRankScenes);
        world.Scenes().Define("Menu", [](Scene& s) { BuildStub(s, "MenuStub"); });
        world.Scenes().Define("GamePlay", [](Scene& s) { BuildStub(s, "PlayStub"); });
    }
    World& world() { return host->GetWorld(); }
    // At the default step 60 frames are two seconds; 40 frames of 0.25 make ten, which is how a
    // test reaches a timeout quickly.
    void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) host->Frame(dt);
    }
    [[nodiscard]] std::string ActiveScene() {
        Scene* scene = world().Scenes().Active();
        return scene ? std::string(scene->Name()) : std::string();
    }
    // Searches the active scene root by root and returns the first match, inactive objects
    // included, so a panel can be found before it is shown. The pointer doesn't keep the component
    // alive across a scene change.
    template <class T>
    T* Find() {
        Scene* scene = world().Scenes().Active();
        if (!scene) return nullptr;
        for (Object* root : scene->Roots())
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }
    // Set whatever decides the first panel, such as IsBattleScene, before this call; the three
    // frames let the scene come up before Find is used.
    void Open() {
        world().Scenes().Load("Scenes/RankScenes");
        Frames(3);
    }

    std::unique_ptr<Host> host;
    std::shared_ptr<BattleServices> services;
};

inline void OpenSeason(BattleSession& session, std::int64_t now) {
    session.battleToken = "token";
    session.battleSeasonStatus = BattleSession::SeasonStatus::STARTED;
    session.battleSeasonId = "season_1";
    // The lobby should read 3 days and 5 hours; the 30 spare seconds keep a little elapsed time
    // from turning that into 4 hours.
    session.battleEndTime = now + 3 * 86400 + 5 * 3600 + 30;
    session.battleSeasonEndTime = now + 10 * 86400;
    session.announcement = "Play fair.";
    session.timeSlotsFromBackend = {{"00:00", "12:00"}, {"12:00", "24:00"}};
    // Comes after the slots because it works from them: at offset 0 the server's 00:00 to 12:00
    // becomes 16:00 to 04:00.
    session.SetLocalOpenTimes(0);
    // 1100 is 1024 + 76, so tier 1 with 76 of 1024 points.
    session.battleRating = 1100;
}

// These are statics that outlive a game, so a value left by one test would reach the next.
inline void ResetBattleState() {
    GlobalStaticInfo::IsBattleScene = false;
    GameControl::playModePlugin = nullptr;
}

}  // namespace zv::battle::testing
