// A new account in a real child process: it signs in on the title, downloads and checks its packs with the
// progress line showing, names itself, syncs a save, fills its wallet, earns a style and uploads a best score.
// The process is then killed without warning and started again on the same folders: all of it is there. Against
// the game's own backend, a separate backend program (killed and started again too), and one behind TLS, where a
// certificate the game does not trust is refused.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "base/durable_file.h"
#include "core/save/best_score.h"
#include "core/save/save_state.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "front/boot/front_services.h"
#include "journeys/child_process.h"
#include "journeys/game_run.h"
#include "online/backend/backend_api.h"
#include "server/backend_fixture.h"
#include "server/test_certificate.h"

namespace zv::journeys {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using server::testing::FreshFolder;

constexpr const char* kChart = "s/argonovice/detected";
constexpr const char* kStyle = "BGEverlastingRain";

// What the account holds as this run of the game sees it.
Json AccountState(GameRun& game) {
    SaveState& save = *game.Services().save;
    BackendAPI& api = game.Api();
    Json state;
    state["name"] = api.Username;
    try {
        state["float"] = save.kvdb.Query<double>("/journey/float", -1.0);  // read as a float: the kind is kept
        state["text"] = save.kvdb.Query<SaveString>("/journey/text", std::nullopt).value_or("");
    } catch (const SaveError& e) {
        state["saveError"] = e.what();
    }
    state["dp"] = save.player.dataParticle;
    state["navi"] = save.player.navidata;
    state["style"] = api.StyleOwnSet.contains({StyleKind::Background, kStyle});
    const BestScoreRecord best = BestScoreStorage(save.bestScores).QueryHighScore(kChart);
    state["best"] = best ? best->score : -1;
    state["scene"] = game.Active();
    state["namePrompts"] = game.namePrompts;
    state["questions"] = game.questions;
    state["progress"] = game.progressTexts;
    state["notices"] = game.notices;
    return state;
}

bool RunToEnd(GameRun& game, Routine routine) {
    RoutineHandle handle = game.Api().Run(std::move(routine));
    return game.FramesUntil([&] { return !handle.Running(); });
}

// The first run: sign in as a new account, make each kind of change, report once everything is acknowledged and
// then go on running until killed.
int FirstRun(const std::filesystem::path& root, const Settings& settings, const LineWriter& out) {
    std::string error;
    auto game = GameRun::Start(root, settings, error);
    if (!game) {
        out.Line("error " + error);
        return 1;
    }
    const bool signedIn = game->SignInFromTitle();
    out.Line("signed-in " + AccountState(*game).dump());
    if (!signedIn) return 1;

    BackendAPI& api = game->Api();
    SaveState& save = *game->Services().save;
    save.kvdb.Upsert("/journey/float", 12.0);
    save.kvdb.Upsert("/journey/text", std::string("kept"));
    bool synced = false;
    api.StartKVSync([&synced] { synced = true; });
    if (!game->FramesUntil([&] { return synced; })) return out.Line("error the save did not sync"), 1;
    int gift = -1;
    if (!RunToEnd(*game, api.GiftCode("ZORVANE-ALL", [&gift](int code) { gift = code; })) || gift != 0)
        return out.Line("error the gift code: " + std::to_string(gift)), 1;
    if (!RunToEnd(*game, api.RefreshUserInfoRoutine())) return out.Line("error the wallet"), 1;
    if (!RunToEnd(*game, api.UnlockStyle(StyleKind::Background, kStyle, false))) return out.Line("error the style"), 1;
    BestScoreItem play;
    play.chartAddress = kChart;
    play.decrypted = 40;
    play.decryptedEarly = 3;
    play.decryptedLate = 2;
    play.received = 2;
    play.combo = 42;
    play.maxCombo = 42;
    play.score = 987654;
    play.flags = BestScoreItem::FLAG_FC | BestScoreItem::FLAG_CLR;
    play.playTotalTimes = 1;
    BestScoreStorage(save.bestScores).UpdateHighScore(std::make_shared<BestScoreItem>(play));
    bool uploaded = false;
    if (!RunToEnd(*game, api.ScoreUploadRoutine(play, [&uploaded](bool ok) { uploaded = ok; })) || !uploaded)
        return out.Line("error the play upload"), 1;
    out.Line("acknowledged " + AccountState(*game).dump());
    while (true) game->Frame();  // until the test kills the process
}

// The run after the kill: the settings screen has asked for a check of every pack, and the title signs in.
int SecondRun(const std::filesystem::path& root, const Settings& settings, const LineWriter& out) {
    std::string error;
    auto game = GameRun::Start(root, settings, error);
    if (!game) {
        out.Line("error " + error);
        return 1;
    }
    game->GameWorld().Service<Preferences>().SetInt("resource_check_all", 1);
    const bool signedIn = game->SignInFromTitle();
    out.Line("restarted " + AccountState(*game).dump());
    return signedIn ? 0 : 1;
}

std::optional<Json> Report(ChildProcess& child, const std::string& tag, std::chrono::seconds bound) {
    const auto line = child.ReadUntil(tag + " ", bound);
    if (!line) return std::nullopt;
    return Json::parse(line->substr(tag.size() + 1), nullptr, false);
}

bool AnyStartsWith(const Json& texts, const std::string& prefix) {
    for (const auto& t : texts) {
        if (t.get<std::string>().starts_with(prefix)) return true;
    }
    return false;
}

void ExpectTheAccountSurvivesAKill(const std::filesystem::path& root, const Settings& settings,
                                   const std::function<void()>& betweenRuns = {}) {
    auto first = ChildProcess::Fork([&](const LineWriter& out) { return FirstRun(root, settings, out); });
    const auto signedIn = Report(first, "signed-in", 240s);
    ASSERT_TRUE(signedIn) << "the first run never reached the end of its title";
    ASSERT_EQ((*signedIn)["namePrompts"], 1) << signedIn->dump(1);
    EXPECT_EQ((*signedIn)["notices"].size(), 0u) << signedIn->dump(1);
    // The missing packs were offered, downloaded with the count showing, and the title handed over.
    ASSERT_EQ((*signedIn)["questions"].size(), 1u) << signedIn->dump(1);
    EXPECT_TRUE(AnyStartsWith((*signedIn)["progress"], "Downloading ")) << signedIn->dump(1);
    EXPECT_NE((*signedIn)["scene"], "TapToStart");

    const auto acknowledged = Report(first, "acknowledged", 120s);
    ASSERT_TRUE(acknowledged) << "the first run's changes were not all acknowledged";
    first.Kill();
    EXPECT_EQ((*acknowledged)["name"], "Journey");
    EXPECT_GT((*acknowledged)["dp"].get<int>(), 0);
    if (betweenRuns) betweenRuns();

    auto second = ChildProcess::Fork([&](const LineWriter& out) { return SecondRun(root, settings, out); });
    const auto restarted = Report(second, "restarted", 240s);
    ASSERT_TRUE(restarted) << "the second run did not report";
    EXPECT_EQ(second.Wait(30s), 0) << restarted->dump(1);
    for (const char* field : {"name", "float", "text", "dp", "navi", "style", "best"}) {
        EXPECT_EQ((*restarted)[field], (*acknowledged)[field]) << field << "\n" << restarted->dump(1);
    }
    EXPECT_EQ((*restarted)["float"].dump(), "12.0");
    // Known by now: no name asked, nothing to download, every pack checked and found whole.
    EXPECT_EQ((*restarted)["namePrompts"], 0);
    EXPECT_EQ((*restarted)["questions"].size(), 0u) << restarted->dump(1);
    EXPECT_EQ((*restarted)["notices"].size(), 0u) << restarted->dump(1);
    EXPECT_TRUE(AnyStartsWith((*restarted)["progress"], "Checking content ")) << restarted->dump(1);
}

Settings GameSettings() {
    Settings settings;
    settings.Set("startLanguage", "en");
    return settings;
}

// The backend program, in a child process of its own, on the built content.
struct ServerProcess {
    std::optional<ChildProcess> process;
    std::string url;
    std::string requestKey;

    bool Start(const std::filesystem::path& data, std::vector<std::string> extra = {}, int port = 0) {
        std::vector<std::string> args{"--data",   data.string(), "--port",  std::to_string(port),
                                      "--assets", ZV_ASSETS_DIR, "--packs", ZV_CONTENT_DIR};
        args.insert(args.end(), extra.begin(), extra.end());
        process.emplace(ChildProcess::Exec(ZV_SERVER_BINARY, args));
        const auto line = process->ReadLine(30s);
        if (!line || !line->starts_with("http")) return false;
        url = *line;
        const Json client = Json::parse(ReadWholeFile(data / "client.json").value_or("{}"), nullptr, false);
        requestKey = client.is_object() ? client.value("requestKey", "") : "";
        return !requestKey.empty();
    }
    [[nodiscard]] int Port() const { return std::stoi(url.substr(url.rfind(':') + 1)); }
};

class RestartJourney : public ::testing::Test {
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

TEST_F(RestartJourney, OnTheGamesOwnBackend) {
    ExpectTheAccountSurvivesAKill(Folder("game"), GameSettings());
}

TEST_F(RestartJourney, OnASeparateBackendThatIsKilledToo) {
    const auto data = Folder("server");
    ServerProcess server;
    ASSERT_TRUE(server.Start(data));
    Settings settings = GameSettings();
    settings.Set("serverUrl", server.url);
    settings.Set("requestKey", server.requestKey);
    ExpectTheAccountSurvivesAKill(Folder("game"), settings, [&] {
        const int port = server.Port();
        server.process->Kill();
        ASSERT_TRUE(server.Start(data, {}, port));
    });
}

TEST_F(RestartJourney, OverTlsWithTheBackendsCertificateAndRefusedWithAnother) {
    const auto certs = Folder("certs");
    const auto real = server::testing::MakeCertificate(certs, "backend");
    const auto stranger = server::testing::MakeCertificate(certs, "stranger");
    const auto data = Folder("server");
    ServerProcess server;
    ASSERT_TRUE(server.Start(data, {"--tls-cert", real.certificate.string(), "--tls-key", real.key.string()}));
    ASSERT_TRUE(server.url.starts_with("https://")) << server.url;
    Settings settings = GameSettings();
    settings.Set("serverUrl", server.url);
    settings.Set("requestKey", server.requestKey);

    // A game that trusts another certificate gets no answer: the title says so and stays.
    Settings wrong = settings;
    wrong.Set("serverCertificate", stranger.certificate.string());
    const auto refusedRoot = Folder("refused");
    auto refused = ChildProcess::Fork([&](const LineWriter& out) { return FirstRun(refusedRoot, wrong, out); });
    const auto stopped = Report(refused, "signed-in", 240s);
    ASSERT_TRUE(stopped);
    EXPECT_EQ((*stopped)["scene"], "TapToStart");
    EXPECT_GE((*stopped)["notices"].size(), 1u);
    EXPECT_EQ((*stopped)["name"], "(Offline)");
    refused.Kill();

    settings.Set("serverCertificate", real.certificate.string());
    ExpectTheAccountSurvivesAKill(Folder("game"), settings);
}

}  // namespace
}  // namespace zv::journeys
