// The game's core services seen in the running game: the scene change from the title to the menu behind the
// transition cover, held until the cover reports that it is up, and the blackout variant; the daily error log
// written with repeats merged and week-old files removed by the title; the behaviour log uploaded to the
// backend; and a title text that follows a language change and a hot-updated text.
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "base/log.h"
#include "core/logs/bug_reporter.h"
#include "core/logs/user_log.h"
#include "core/save/dict_storage.h"
#include "core/save/unlock_storages.h"
#include "core/scenes/scene_man.h"
#include "engine/widgets/canvas.h"
#include "front/front_fixture.h"
#include "i18n/language_switcher.h"
#include "i18n/localisation.h"
#include "online/client_fixture.h"
#include "ui/common/ui_sound.h"
#include "ui/common/ui_text.h"
#include "ui/settings/settings_ports.h"

namespace zv::front_testing {
namespace {

void Picture(Host& host, const char* name) {
    if (const char* folder = std::getenv("ZV_FRONT_PICTURES"))
        host.RequestScreenshot(std::filesystem::path(folder) / name);
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first object of that name under `at`, depth first, among active objects.
Object* FindDeep(Object& at, std::string_view name) {
    for (const auto& child : at.Children()) {
        if (!child->ActiveSelf()) continue;
        if (child->Name() == name) return child.get();
        if (Object* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

// The name of the daily error file of `daysAgo` days before today, as the log names it.
std::string DailyName(int daysAgo) {
    std::time_t when = std::time(nullptr) - std::time_t(daysAgo) * 24 * 3600;
    std::tm local{};
    localtime_r(&when, &local);
    return "error." + std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday) + ".log";
}

class CoreJourney : public FrontGame {
protected:
    void SeedAccount(const std::string& name) {
        online_testing::Client seed(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
        ASSERT_TRUE(seed.SignIn());
        ASSERT_TRUE(seed.RunToEnd(seed.api.FusedInitializeRoutine()));
        ASSERT_TRUE(seed.RunToEnd(seed.api.SetUsernameRoutine(name, nullptr)));
        TrackUnlockStorage(seed.save).Unlock("s/argonovice", 1);
        ASSERT_TRUE(seed.RunToEnd(seed.api.SyncRoutine(nullptr, false, 0, 0, false)));
    }
    // The cover the scene manager holds while a transition runs, or null.
    Object* Cover() { return TransitionCoverShown(); }
    // How far the cover is closed: 1 covers the screen.
    float Covered() {
        Object* cover = Cover();
        if (!cover) return 0.0f;
        Object* art = FindDeep(*cover, "Art");
        CanvasGroup* group = art ? art->GetComponent<CanvasGroup>() : nullptr;
        return group ? group->alpha : 0.0f;
    }
    std::string Prompt() {
        const Scene* scene = GameWorld().Scenes().Active();
        if (!scene) return {};
        for (Object* root : scene->Roots()) {
            if (Object* found = FindDeep(*root, "Tap To Start")) {
                if (auto* label = found->GetComponent<zv::Label>()) return label->Text();
            }
        }
        return {};
    }
};

TEST_F(CoreJourney, TheTitleGoesToTheMenuBehindTheCoverAndKeepsTheLogs) {
    SeedAccount("Kit");
    Prefs().SetInt("intro_done", 1);
    // A daily error file from ten days ago goes at the title; one from three days ago stays.
    const std::filesystem::path old = folders_.cache / DailyName(10);
    const std::filesystem::path recent = folders_.cache / DailyName(3);
    std::ofstream(old) << "[old]\n";
    std::ofstream(recent) << "[recent]\n";
    ASSERT_NE(BootToTitle(), nullptr);
    Tap();

    // The menu loads only once the cover is up, and the cover stays until the menu has started.
    bool loadedUncovered = false;
    bool coverSeen = false;
    bool pictured = false;
    ASSERT_TRUE(FramesUntil([&] {
        if (Cover()) coverSeen = true;
        if (Active() == "Menu") {
            if (Covered() < 1.0f && !coverSeen) loadedUncovered = true;
            if (!pictured) {
                Picture(*host_, "core-cover.png");
                pictured = true;
            }
            return true;
        }
        return false;
    }));
    EXPECT_TRUE(coverSeen);
    EXPECT_FALSE(loadedUncovered);
    EXPECT_GE(Covered(), 1.0f) << "the menu appeared before the cover was up";
    SceneMan* manager = SceneMan::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->isTransitionEnded);
    ASSERT_TRUE(FramesUntil([&] { return Cover() == nullptr && manager->isTransitionEnded; }));
    EXPECT_FALSE(SceneMan::IsOnTransition);
    EXPECT_TRUE(manager->outAudio) << "the cover opens with its sound";

    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(recent));

    // A warning said three times is written once, with its count, into today's file about a second later.
    for (int i = 0; i < 3; ++i) log::Warning("a repeated warning of the journey");
    const std::filesystem::path today = folders_.cache / DailyName(0);
    ASSERT_TRUE(
        FramesUntil([&] { return ReadAll(today).find("a repeated warning of the journey") != std::string::npos; }));
    const std::string written = ReadAll(today);
    EXPECT_NE(written.find("(x3)["), std::string::npos) << written;
    EXPECT_NE(written.find("] Warning|a repeated warning of the journey"), std::string::npos) << written;

    // The behaviour log holds the sign-in; an upload to the backend's collector takes it out of the file.
    logs::UserLog* behaviour = logs::UserLog::Instance();
    ASSERT_NE(behaviour, nullptr);
    ASSERT_NE(ReadAll(behaviour->FilePath()).find("\"loginSucceed\""), std::string::npos);
    behaviour->Flush();
    ASSERT_TRUE(FramesUntil([&] { return !behaviour->IsFlushing(); }));
    EXPECT_EQ(ReadAll(behaviour->FilePath()).find("\"loginSucceed\""), std::string::npos);
}

TEST_F(CoreJourney, TheBlackoutVariantLoadsTheSceneWhileTheScreenIsBlack) {
    SeedAccount("Kit");
    Prefs().SetInt("intro_done", 1);
    ASSERT_NE(BootToTitle(), nullptr);
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Menu" && SceneMan::Instance()->isTransitionEnded; }));
    SceneMan* manager = SceneMan::Instance();
    manager->blackOut = true;
    manager->IssueTransition("Scenes/Settings", false);
    auto blackout = [&] {
        for (Object* root : GameWorld().Scenes().Persistent().Roots()) {
            if (root->GetComponent<Blackouter>()) return true;
        }
        return false;
    };
    ASSERT_TRUE(FramesUntil(blackout));
    EXPECT_EQ(Active(), "Menu");
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Settings"; }));
    EXPECT_FALSE(SceneMan::IsOnTransition);  // the routine handed over to the blackout before the load
    EXPECT_TRUE(blackout());
    ASSERT_TRUE(FramesUntil([&] { return !blackout() && manager->isTransitionEnded; }));
    EXPECT_EQ(Cover(), nullptr);
    EXPECT_FALSE(manager->blackOut);  // one transition only
}

// A press sounding after the game has gone (a screen of the next game in the same process, before that game
// has set its cues) plays nothing instead of reaching the old game's sounds.
// The kit's cues and the settings' ports are process-wide; what they reach of a game ends with it.
TEST_F(CoreJourney, TheKitsCuesAndTheSettingsPortsEndWithTheGameThatSetThem) {
    ASSERT_NE(BootToTitle(), nullptr);
    ui::PlayCue(ui::kCuePress);
    EXPECT_TRUE(ui::TheSettingsPorts().startSaveSync);
    host_.reset();
    ui::PlayCue(ui::kCuePress);
    ui::PlayCue(ui::kCueConfirm);
    EXPECT_FALSE(ui::TheSettingsPorts().startSaveSync);
    EXPECT_FALSE(ui::TheSettingsPorts().quit);
}

TEST_F(CoreJourney, TheTitleTextsFollowTheLanguageAndTheHotTexts) {
    // The backend lays one English text over the built-in words.
    const Json hot{
        {"status", "OK"},
        {"data",
         {{"en",
           {{"tap_to_start", "Touch to begin"}, {"hot_assetric_load_server_data", "Reading the latest texts"}}}}}};
    const server::HttpReply reply = Sealed(hot.dump());
    backend_->SetFaultSeam([reply](const server::HttpRequest& request) -> std::optional<server::HttpReply> {
        if (request.target.ends_with("/hotassets/translation")) return reply;
        return std::nullopt;
    });
    SeedAccount("Kit");
    Prefs().SetInt("intro_done", 1);
    ASSERT_NE(BootToTitle(), nullptr);
    EXPECT_EQ(Prompt(), "TAP TO START");
    i18n::Localisation* found = GameWorld().TryService<i18n::Localisation>();
    ASSERT_NE(found, nullptr);
    i18n::Localisation& localisation = *found;
    localisation.Switcher().SetLanguage(i18n::ELanguage::Japanese);
    Frame();
    EXPECT_EQ(Prompt(), "タップしてスタート");
    EXPECT_EQ(Prefs().GetString("language", ""), "jp");
    localisation.Switcher().SetLanguage(i18n::ELanguage::English);
    Frame();
    EXPECT_EQ(Prompt(), "TAP TO START");

    // The tap starts the backend's initialisation; its progress line, read after the hot texts arrived, shows
    // the backend's text.
    Tap();
    bool shown = false;
    ASSERT_TRUE(FramesUntil([&] {
        TTSManager* title = Title();
        const zv::Label* progress = title ? title->backendProgressText.TryGet() : nullptr;
        if (progress && progress->Text() == "Reading the latest texts" && !shown) {
            Picture(*host_, "core-hot-text.png");
            shown = true;
        }
        return shown || Active() != "TapToStart";
    }));
    EXPECT_TRUE(shown) << "the title left before its progress line showed the hot text";
    // The overrides stay for the process: they come back with their language.
    localisation.Switcher().SetLanguage(i18n::ELanguage::ChineseTraditional);
    EXPECT_EQ(ui::UiText("tap_to_start"), "點擊螢幕開始");
    localisation.Switcher().SetLanguage(i18n::ELanguage::English);
    EXPECT_EQ(ui::UiText("tap_to_start"), "Touch to begin");
}

}  // namespace
}  // namespace zv::front_testing
