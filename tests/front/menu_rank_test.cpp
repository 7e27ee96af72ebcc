// The menu's ranked-battle entrance against a battle session in each of its states: which notice or question the
// player gets, and when the season's player information is asked for.
#include <gtest/gtest.h>

#include <ctime>

#include "core/handover/global_static_info.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "front/boot/front_services.h"
#include "front/menu/menu_start_up.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dialogs_layout.h"

namespace zv {
namespace {

// Stands in for the battle session behind the menu's ranked entrance: the test writes its public
// fields, and MenuStartUp reads them through the BattleGate interface when TryOpenRankScene is
// called. The two info requests only count themselves and never run their callbacks, so no reply
// changes the state in the middle of a case. The test reaches the gate through FrontServices,
// presses the entrance once per state, and compares the text of the dialog that comes up.
class FakeBattle final : public BattleGate {
public:
    void SetBattleToken(const std::string& token) override { tokenValue = token; }
    [[nodiscard]] std::string BattleToken() const override { return tokenValue; }
    void SetMaintenanceEnd(std::int64_t end) override { endTime = end; }
    void SetMaintain(bool m) override { maintain = m; }
    void GetBattleSeasonInfo(const std::string&, std::function<void(bool)>) override { ++seasonQueries; }
    void GetMoreBattleSeasonInfo(const std::string&, std::function<void(bool)>) override { ++profileQueries; }
    [[nodiscard]] int SeasonStatus() const override { return status; }
    [[nodiscard]] std::int64_t SeasonEndTime() const override { return seasonEnd; }
    [[nodiscard]] bool IsMaintain() const override { return maintain; }
    [[nodiscard]] bool IsBan() const override { return ban; }
    [[nodiscard]] std::int64_t EndTime() const override { return endTime; }
    [[nodiscard]] bool BattleOverNeedTips() const override { return false; }
    [[nodiscard]] std::string CancelMatchReason() const override { return {}; }
    void ClearBattleOverTips() override {}

    std::string tokenValue = "token";
    // Together with a seasonEnd in the future, status 1 is the open season; the cases below depart
    // from that.
    int status = 1;
    std::int64_t seasonEnd = 0;
    bool maintain = false;
    bool ban = false;
    std::int64_t endTime = 0;
    int seasonQueries = 0;
    int profileQueries = 0;
};

TEST(MenuRank, EachSessionStateGetsItsNoticeOrQuestion) {
    // Returns the key itself, so the cases can compare a dialog's body with its text key.
    ui::SetTextLookup([](std::string_view key) { return std::string(key); });
    GlobalStaticInfo info;
    ASSERT_TRUE(info.OnEnable());
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = 320;
    options.height = 180;
    std::string error;
    auto host = Host::Create(options, error);
    ASSERT_TRUE(host) << error;
    SaveState save;
    FakeBattle battle;
    auto services = std::make_shared<FrontServices>();
    // Plain pointers to locals of this test, which is why the host is reset at the end while both
    // still exist.
    services->save = &save;
    services->battle = &battle;
    host->GetWorld().SetService(services);
    MenuStartUp* menu = nullptr;
    host->GetWorld().Scenes().Define("Dialogs", ui::BuildDialogsScene);
    host->GetWorld().Scenes().Define("Menu", [&](Scene& scene) { menu = &scene.CreateRoot("Menu").AddComponent<MenuStartUp>(); });
    host->GetWorld().Scenes().Load("Dialogs");
    // Additive, since the menu's notices are shown by the dialog scene loaded just before.
    host->GetWorld().Scenes().Load("Menu", LoadMode::Additive);
    for (int i = 0; i < 3; ++i) host->Frame(1.0 / 60);
    ASSERT_TRUE(menu);

    // The body of the dialog the press brings up, answered so the next case starts clear.
    auto press = [&]() {
        menu->TryOpenRankScene();
        std::string body;
        // Waits up to 30 frames for a dialog; when none comes, the body stays empty and the
        // comparison fails.
        for (int i = 0; i < 30 && body.empty(); ++i) {
            host->Frame(1.0 / 60);
            ui::Dialogs* dialogs = ui::Dialogs::Instance();
            for (ui::DialogView* view : {&dialogs->confirm, &dialogs->yesOrNo}) {
                if (!view->root || !view->root->ActiveSelf() || view->answered) continue;
                view->buttons.back().button->Press();
                // Read only once the press has been accepted; otherwise the same dialog is tried
                // again on the next frame.
                if (view->answered) body = view->body->Text();
            }
        }
        // Half a second for the answered dialog to go away, so that the next case cannot pick it
        // up.
        for (int i = 0; i < 30; ++i) host->Frame(1.0 / 60);
        return body;
    };
    const std::int64_t now = std::int64_t(std::time(nullptr));
    // Comes before the story entry below is viewed: until then the entrance is locked, whatever
    // the session says.
    EXPECT_EQ(press(), "dialog_body_battle_locked");
    StoryUnlockStorage(save).View("1-6");

    struct Case {
        const char* what;
        int status;
        std::int64_t seasonEnd;
        bool maintain, ban, online;
        std::int64_t endTime;
        std::string body;
    };
    // The first two rows keep the season open, so the notice can come only from maintenance or the
    // ban; an endTime of 0 selects the wording without an end. Rows three and four share a season
    // end ten seconds ago and differ in status alone: 1 blames the server state, 2 says there is
    // no phase. In the last row the server being offline gives the maintenance notice although
    // maintain is false.
    const std::vector<Case> cases = {
        {"maintenance without an end", 1, now + 3600, true, false, true, 0, "dialog_body_battle_maintaining_eternal"},
        {"banned for good", 1, now + 3600, false, true, true, 0, "dialog_body_battle_bannedbattle_permanent_ban"},
        {"season passed, server online", 1, now - 10, false, false, true, 0, "dialog_body_unable_server_state"},
        {"season ended and passed", 2, now - 10, false, false, true, 0, "dialog_body_battle_no_phase"},
        {"not started, server offline", 0, 0, false, false, false, 0, "dialog_body_battle_maintaining_eternal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle.status = c.status;
        battle.seasonEnd = c.seasonEnd;
        battle.maintain = c.maintain;
        battle.ban = c.ban;
        battle.endTime = c.endTime;
        // This flag lives in the shared handover state and not in the battle session, so both have
        // to be set for a case.
        info.battleServerOnline = c.online;
        EXPECT_EQ(press(), c.body);
    }
    // None of the refused entries may have asked for the profile.
    EXPECT_EQ(battle.profileQueries, 0);
    // An open season asks for the player's battle profile.
    battle.status = 1;
    battle.seasonEnd = now + 3600;
    battle.maintain = battle.ban = false;
    // Called directly and not through press, because what counts is the request; it is made within
    // the call, before another frame runs.
    menu->TryOpenRankScene();
    EXPECT_EQ(battle.profileQueries, 1);

    host.reset();
    ui::SetTextLookup(nullptr);
}

}  // namespace
}  // namespace zv
