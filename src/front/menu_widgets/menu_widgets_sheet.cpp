/*
 * Builds three scenes that show the menu widgets on a made-up account, without a backend. Each
 * scene starts with Begin, which makes the canvas, puts a SheetAccount on it and adds the user
 * header; the widgets then get the account's save and chapter. The mail scene also fills the
 * process-wide store of Mailbox, which takes its mails from there when it has no api.
 */
#include "front/menu_widgets/menu_widgets_sheet.h"

#include <memory>

#include "content/catalogue/level_reward_meta.h"
#include "content/catalogue/story_meta.h"
#include "core/save/dict_storage.h"
#include "core/save/save_ports.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "engine/platform/preferences.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "front/menu_widgets/exploration_reward.h"
#include "front/menu_widgets/mailbox.h"
#include "front/menu_widgets/quick_nav.h"
#include "front/menu_widgets/reward_bar.h"
#include "front/menu_widgets/small_widgets.h"
#include "front/menu_widgets/user_header.h"
#include "online/signin/platform_user.h"
#include "ui/widgets/node.h"

namespace zv {

using namespace kit;

namespace {

// The chapters of the seeded account: ten reward levels of 100 points each.
class SheetChapters final : public ExplorationLevelSource {
public:
    // Gives 100, 200 and so on up to 1000 for any chapter key. The chapter seeded in SheetAccount
    // uses the same sums.
    [[nodiscard]] std::vector<int> RewardCumsums(const std::string&) const override {
        std::vector<int> sums;
        for (int i = 1; i <= 10; ++i) sums.push_back(i * 100);
        return sums;
    }
};

// A seeded account that lives as long as the sheet: its save, preferences, rewards and platform player.
class SheetAccount : public Component {
public:
    SheetAccount() {
        // The save holds a pointer to a member of this component, so the account must stay at one
        // address.
        save.ports.explorationLevels = &chapters;
        DictStorage dict(save);
        dict.SetRating(1234567);
        dict.SetDataParticle(12480);
        dict.SetNavidata(320);
        dict.SetCurrentTitle(StyleTitle{.achievement = "NWelcomeBack"});
        StoryExplorationStorage exploration(save);
        exploration.UpsertExplore("m1", 420);
        exploration.UpsertExplore("m2", 180);
        StoryUnlockStorage(save).View("1-3");
        // A platform player that already exists is kept and not renamed; player then stays null
        // and the next line does nothing.
        if (!PlatformUser::Current()) player = std::make_unique<PlatformUser>();
        if (player) player->LocalPlayer = LocalPlayerRecord{.Id = "sheet", .DisplayName = "Oriel", .LegacyIdentifier = ""};
        // As with the player, rewards are made only when there are none yet.
        if (!LevelRewardMeta::Instance()) {
            std::vector<LevelRewardMeta::Item> items;
            const char* tracks[] = {"s/argonovice", "s/downfall", "s/iridescence", "s/magdalena"};
            // Gives the even levels 2 to 24 and goes round the four tracks, so levels 2, 10 and 18
            // share the first one.
            for (int i = 0; i < 12; ++i) items.push_back({2 + i * 2, tracks[i % 4]});
            items.push_back({4, "s/emancipator"});
            // The extra reward for level 4 was added at the end and has to move up to its level.
            // The stable sort keeps equal levels in the order they were added, so "s/downfall"
            // stays ahead of "s/emancipator".
            std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
            rewards = std::make_unique<LevelRewardMeta>(std::move(items));
            rewards->Start();
        }
        chapter.key = "m1";
        for (int i = 0; i < 10; ++i) {
            RewardLevel level;
            level.requiredExplore = 100;
            // The running sum, 100 to 1000 in steps of the 100 that each level requires.
            level.cumsumExplore = (i + 1) * 100;
            level.rewardType = ERewardType(i % 4);
            // The fifth level, from 400 to 500 points, is the only boss level.
            level.bossType = i == 4 ? EBossType::Killer : EBossType::None;
            chapter.rewardLevels.push_back(level);
        }
    }

    // Declared before save, which points to it: members are destroyed in reverse order, so it
    // outlives the save.
    SheetChapters chapters;
    SaveState save;
    Preferences preferences;
    std::unique_ptr<PlatformUser> player;
    std::unique_ptr<LevelRewardMeta> rewards;
    Chapter chapter;
};

wire::MailEntry SeededMail(std::string id, std::string title, std::string content, bool read,
                           std::vector<wire::MailEntry::Item> items, std::vector<wire::MailEntry::Link> links) {
    wire::MailEntry mail;
    mail.mail_id = std::move(id);
    mail.title = std::move(title);
    mail.content = std::move(content);
    mail.sender_name = "Zorvane Relay";
    mail.is_read = read;
    mail.send_time = 1766966400;
    // No expiry, so the mailbox shows its text for unlimited mails.
    mail.expire_time = 0;
    mail.item = std::move(items);
    mail.link = std::move(links);
    return mail;
}

// Replaces the whole store with three mails that cover different cases: an unread one with two
// currencies, a link and both markers; a read one with styles; and a read one with neither
// attachment nor link.
void SeedMails() {
    wire::MailEntries entries;
    entries.mail.push_back(SeededMail(
        "welcome", "Welcome aboard",
        "Hello {username}. The relay has you on its list now. Here is something to start with: spend it on tracks "
        "you like, and come back to the mailbox now and then.\nSent {unix:1766966400}.",
        false, {{"dp", 3000, ""}, {"navi", 30, ""}}, {{"https://zorvane.example/news", "Station news"}}));
    // The background is given by name and the title by number, the two forms of a style id that
    // ClaimRoutine reads.
    entries.mail.push_back(SeededMail("storm", "A signal through the rain",
                                      "You found the page nobody was meant to find. The rain has not stopped since.",
                                      true, {{"bg", 1, "BGEverlastingRain"}, {"title", 1, "183"}}, {}));
    // This moment is 86400 seconds after the send time, so the text shows a date one day later.
    entries.mail.push_back(SeededMail("notice", "Maintenance notice", "The station rests on {unix:1767052800}.", true,
                                      {}, {}));
    Mailbox::mailEntries() = std::move(entries);
}

struct Sheet {
    // Not owned here: the account belongs to the canvas object and lives as long as that does.
    SheetAccount* account;
    Node root;
};

Sheet Begin(Scene& scene) {
    Object& canvasObject = scene.CreateRoot("Canvas");
    Node root = MakeCanvas(canvasObject);
    root.Add("Backdrop", Backdrop{});
    // Added before the header is built, because the header's ports point into the account.
    auto& account = canvasObject.AddComponent<SheetAccount>();
    root.Add("Title", Text{.raw = "Menu widgets", .anchor = Anchor::TopLeft, .offset = {176, -32},
                           .size = {560, 112}, .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    UserHeaderPorts header;
    header.save = &account.save;
    header.preferences = &account.preferences;
    header.platformName = [] { return std::string("Oriel"); };
    BuildUserHeader(root, std::move(header));
    return {&account, root};
}

}  // namespace

void BuildMenuWidgetsSheet(Scene& scene) {
    Sheet sheet = Begin(scene);
    Node root = sheet.root;
    SheetAccount& account = *sheet.account;

    Node bars = root.Add("Bars", Panel{.anchor = Anchor::TopRight, .offset = {-80, -300}, .size = {1720, 560}});
    bars.Add("Caption", Caption{.text = "exploration_reward", .anchor = Anchor::TopLeft, .offset = {48, -36},
                                .size = {600, 40}});
    NewRewardBar& normal = BuildRewardBar(bars, {48, 120}, 1600, Anchor::Left);
    // The three bars show three cases of one chapter. 360 lies inside an ordinary level, between
    // 300 and 400; 430 lies inside the boss level; 1200 is past the last sum of 1000.
    normal.UpdateBar(account.chapter, 360, false);
    NewRewardBar& boss = BuildRewardBar(bars, {48, -40}, 1600, Anchor::Left);
    boss.UpdateBar(account.chapter, 430, false);
    NewRewardBar& full = BuildRewardBar(bars, {48, -200}, 1600, Anchor::Left);
    full.UpdateBar(account.chapter, 1200, false);
    // The horizontal offset comes to -1752: the margin of 80 and the width of 1720 of the bars
    // panel, less its inner inset of 48.
    BuildProgressReport(root, account.save, StoryMeta::CommonInstance(), {-80 - 1720 + 48, 260}, Anchor::BottomRight);

    Node buttons = root.Add("Buttons", Row{.anchor = Anchor::BottomRight, .offset = {-80, 80}, .gap = 28});
    BuildMailButton(buttons, nullptr, [] {}).newCollection->SetActive(true);

    Object& navRoot = scene.CreateRoot("QuickNav");
    QuickNav& nav = BuildQuickNav(navRoot, account.save, "1.0.0", false);
    nav.followScenes = false;
    // The current value and the target are set equal, so the bar has no distance left to ease
    // over.
    nav.ease = 1.0f;
    nav.easeTarget = 1;
    nav.RefreshGlobalExplorationReward();
}

void BuildMenuWidgetsMailSheet(Scene& scene) {
    Sheet sheet = Begin(scene);
    // Has to come before the mailbox starts, since Opening reads the store and has no api here to
    // fill it.
    SeedMails();
    MailboxPorts ports;
    // Only the save is set. The callbacks take their defaults, and a claim ends without granting
    // anything, since no backend can accept it.
    ports.save = &sheet.account->save;
    BuildMailbox(sheet.root, std::move(ports));
}

void BuildMenuWidgetsRewardSheet(Scene& scene) {
    Sheet sheet = Begin(scene);
    Object& windowRoot = scene.CreateRoot("ExplorationReward");
    Node canvas = MakeCanvas(windowRoot, 30);
    // The save belongs to the account on the other root, "Canvas", so that root must stay alive
    // for as long as this window uses it.
    BuildExplorationReward(canvas, sheet.account->save, false);
    // Opens once the scene has started.
    struct Opener : Component {
        void Start() override { GlobalExplorationReward::Enable(); }
    };
    windowRoot.AddComponent<Opener>();
}

}  // namespace zv
