// One journey of the game's online side (sign in, name, play and its reward, buy a track, claim a mail) walked
// while the first, then the second, then each later request goes wrong: refused, cut off before the backend sees
// it, cut off after the backend has answered; and again with the game's process killed the moment the backend
// has answered that request. A player tries a step again when it fails, and starts the game again after a kill.
// Every routine must end and leave the busy overlay free, everything the game was told is done must be on the
// backend, and nothing may be had unpaid or paid twice. The same walk then goes by touch through the game's own
// result, store and mailbox screens while the request that does the work of one of them goes wrong.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <csignal>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/game_journey.h"
#include "base/durable_file.h"
#include "core/save/best_score.h"
#include "collection/store/store_manager.h"
#include "core/save/unlock_storages.h"
#include "front/menu_widgets/mailbox.h"
#include "front/result/result_controller.h"
#include "journeys/child_process.h"
#include "journeys/fault_proxy.h"
#include "online/client_fixture.h"

namespace zv::journeys {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using online_testing::Client;
using server::testing::FreshFolder;

constexpr const char* kChart = "s/argonovice/detected";
constexpr const char* kBought = "s/journey-exchange";
constexpr int kReward = 120;  // the play's data particles, declared by the game with its reward entry
constexpr int kCost = 80;
constexpr int kMailDp = 3000;  // the welcome mail's
constexpr int kAttempts = 3;   // a player's patience with one step
constexpr const char* kRewardPrefix = "/journey/reward/";

// What the game was told is done; a forked walker writes each as a line the moment it hears it.
struct Acknowledged {
    bool named = false;
    int score = 0;
    std::set<std::string> rewards;
    bool bought = false;
    bool claimed = false;

    void Apply(const std::string& line) {
        if (line == "ack named") named = true;
        if (line.starts_with("ack score ")) score = std::max(score, std::stoi(line.substr(10)));
        if (line.starts_with("ack reward ")) rewards.insert(line.substr(11));
        if (line == "ack bought") bought = true;
        if (line == "ack claimed") claimed = true;
    }
};

class Walker {
public:
    // `name` is the account's; names are unique on a backend.
    Walker(Client& client, std::string name, std::string nonce, const LineWriter* out)
        : c_(client), name_(std::move(name)), nonce_(std::move(nonce)), out_(out) {}

    // The whole journey; false with `failure` set when a step did not get done within a player's patience, or a
    // routine never ended, or the busy overlay stayed up.
    bool Walk() {
        return Step("sign-in", [&] { return SignIn(); }) && Step("name", [&] { return Name(); }) &&
               Step("play", [&] { return Play(); }) && Step("buy", [&] { return Buy(); }) &&
               Step("claim", [&] { return Claim(); });
    }

    std::string failure;
    Acknowledged acked;

private:
    template <class Attempt>
    bool Step(const char* name, Attempt attempt) {
        for (int i = 0; i < kAttempts; ++i) {
            const bool done = attempt();
            if (!failure.empty()) return false;
            if (c_.overlay.UseCount() != 0) {
                failure = std::string(name) + ": the busy overlay is still held (" +
                          std::to_string(c_.overlay.UseCount()) + ")";
                return false;
            }
            if (done) return true;
        }
        failure = std::string(name) + ": not done after " + std::to_string(kAttempts) + " attempts";
        return false;
    }
    bool Run(Routine routine, const char* what) {
        if (!c_.RunToEnd(std::move(routine))) failure = std::string(what) + " never ended";
        return failure.empty();
    }
    void Ack(const std::string& what) {
        acked.Apply("ack " + what);
        if (out_) out_->Line("ack " + what);
    }

    bool SignIn() {
        std::optional<std::optional<SdkGameInfo::UserInfo>> user;
        c_.signin.Login([&](std::optional<SdkGameInfo::UserInfo> u) { user = std::move(u); });
        if (!c_.FramesUntil([&] { return user.has_value(); })) {
            failure = "the sign-in never reported";
            return false;
        }
        if (!*user) return false;
        return Run(c_.api.FusedInitializeRoutine(), "the initialisation") && !c_.api.InitialisationFailed;
    }
    bool Name() {
        if (!c_.api.Username.empty() && c_.api.Username != "(Offline)") return true;
        int code = -1;
        if (!Run(c_.api.SetUsernameRoutine(name_, [&code](int r) { code = r; }), "the name")) return false;
        if (code == 0) Ack("named");
        return code == 0;
    }
    bool Play() {
        BestScoreItem play;
        play.chartAddress = kChart;
        play.decrypted = 30;
        play.received = 4;
        play.lost = 1;
        play.maxCombo = 30;
        play.combo = 12;
        play.score = 901000 + int(acked.rewards.size());
        play.flags = BestScoreItem::FLAG_CLR;
        play.playTotalTimes = 1;
        BestScoreStorage(c_.save.bestScores).UpdateHighScore(std::make_shared<BestScoreItem>(play));
        bool uploaded = false;
        if (!Run(c_.api.ScoreUploadRoutine(play, [&uploaded](bool ok) { uploaded = ok; }), "the upload")) return false;
        if (!uploaded) return false;
        Ack("score " + std::to_string(play.score));
        // The play's reward goes with the save entry that records it, as the result screen's sync sends it.
        const std::string key = kRewardPrefix + nonce_;
        c_.save.kvdb.Upsert(key, true);
        bool synced = false;
        if (!Run(c_.api.SyncRoutine([&synced] { synced = true; }, false, 0, kReward, false), "the reward"))
            return false;
        if (synced) Ack("reward " + nonce_);
        return true;  // a reward that did not go is not asked for again: the result screen does not repeat it
    }
    bool Buy() {
        TrackUnlockStorage unlocks(c_.save);
        if (unlocks.IsAnyDifficultyUnlocked(kBought)) return true;  // the store shows it owned
        if (c_.save.player.dataParticle < kCost) return true;       // the store says there is not enough
        // As the store's exchange does it: what is pending goes first, then the unlock with its price.
        bool flushed = false;
        if (!Run(c_.api.SyncRoutine([&flushed] { flushed = true; }, false, 0, 0, false), "the flush")) return false;
        if (!flushed) return false;
        unlocks.Unlock(kBought, 3);
        bool paid = false;
        if (!Run(c_.api.SyncRoutine([&paid] { paid = true; }, false, 0, -kCost, true), "the payment")) return false;
        if (paid) Ack("bought");
        return paid;
    }
    bool Claim() {
        std::optional<wire::MailEntries> mail;
        bool read = false;
        if (!Run(c_.api.ReadMailRoutine([&](std::optional<wire::MailEntries> m) { mail = std::move(m), read = true; }),
                 "the mail list"))
            return false;
        if (!read || !mail) return false;
        for (const auto& entry : mail->mail) {
            if (entry.item.empty() || entry.title != "Welcome aboard") continue;
            if (entry.is_get_item) return true;  // the mailbox shows it claimed
            bool claimed = false;
            if (!Run(c_.api.GetMailItemRoutine(entry.mail_id, [&claimed](bool ok) { claimed = ok; }), "the claim"))
                return false;
            if (claimed) Ack("claimed");
            return claimed;
        }
        failure = "the welcome mail is not there";
        return false;
    }

    Client& c_;
    std::string name_;
    std::string nonce_;
    const LineWriter* out_;
};

// The backend program, on its own.
struct ServerProcess {
    std::optional<ChildProcess> process;
    std::string url;
    std::string requestKey;
    // No content packs: the journey never downloads.
    bool Start(const std::filesystem::path& data, const std::filesystem::path& packs) {
        std::filesystem::create_directories(packs);
        process.emplace(ChildProcess::Exec(ZV_SERVER_BINARY, {"--data", data.string(), "--port", "0", "--assets",
                                                              ZV_ASSETS_DIR, "--packs", packs.string()}));
        const auto line = process->ReadLine(30s);
        if (!line || !line->starts_with("http")) return false;
        url = *line;
        const Json client = Json::parse(ReadWholeFile(data / "client.json").value_or("{}"), nullptr, false);
        requestKey = client.is_object() ? client.value("requestKey", "") : "";
        return !requestKey.empty();
    }
    [[nodiscard]] std::uint16_t Port() const { return std::uint16_t(std::stoi(url.substr(url.rfind(':') + 1))); }
};

class FaultsJourney : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = FreshFolder("server");
        packs_ = FreshFolder("packs");
        ASSERT_TRUE(server_.Start(data_, packs_));
    }
    void TearDown() override {
        server_.process.reset();
        std::filesystem::remove_all(data_);
        std::filesystem::remove_all(packs_);
        for (const auto& d : devices_) std::filesystem::remove_all(d);
    }
    std::filesystem::path Device(const std::string& name) {
        devices_.push_back(FreshFolder("device-" + name));
        std::filesystem::create_directories(devices_.back());
        return devices_.back();
    }

    // The account as the backend keeps it, seen by a fresh run of the game straight to the backend; what was
    // acknowledged is there, and the wallet is exactly what was earned, less what was bought, once each.
    void ExpectTheBackendAgrees(const std::filesystem::path& device, const std::string& name, const Acknowledged& acked,
                                const std::string& where) {
        Client fresh(server_.url, server_.requestKey, device);
        ASSERT_TRUE(fresh.SignIn()) << where;
        ASSERT_TRUE(fresh.RunToEnd(fresh.api.FusedInitializeRoutine())) << where;
        ASSERT_FALSE(fresh.api.InitialisationFailed) << where;
        if (acked.named) {
            EXPECT_EQ(fresh.api.Username, name) << where;
        }
        const BestScoreRecord best = BestScoreStorage(fresh.save.bestScores).QueryHighScore(kChart);
        if (acked.score > 0) {
            ASSERT_TRUE(best) << where;
            EXPECT_GE(best->score, acked.score) << where;
        }
        const auto rewards = fresh.save.kvdb.List<bool>(kRewardPrefix);
        for (const auto& nonce : acked.rewards) {
            EXPECT_TRUE(std::any_of(rewards.begin(), rewards.end(),
                                    [&](const auto& r) { return r.first == kRewardPrefix + nonce; }))
                << where << ": reward " << nonce;
        }
        const bool owned = TrackUnlockStorage(fresh.save).IsAnyDifficultyUnlocked(kBought);
        if (acked.bought) {
            EXPECT_TRUE(owned) << where;
        }
        std::optional<wire::MailEntries> mail;
        ASSERT_TRUE(fresh.RunToEnd(
            fresh.api.ReadMailRoutine([&](std::optional<wire::MailEntries> m) { mail = std::move(m); })));
        ASSERT_TRUE(mail) << where;
        bool claimed = false;
        for (const auto& entry : mail->mail) {
            if (entry.title == "Welcome aboard") claimed = entry.is_get_item;
        }
        if (acked.claimed) {
            EXPECT_TRUE(claimed) << where;
        }
        // A reward that was not acknowledged may be lost, but its entry can still reach the backend with a later
        // sync; so the wallet holds a whole number of rewards, at least those acknowledged, at most one for each
        // entry there, besides the mail and less the price, each once.
        const int earned = fresh.save.player.dataParticle - (claimed ? kMailDp : 0) + (owned ? kCost : 0);
        EXPECT_TRUE(earned % kReward == 0 && earned / kReward >= int(acked.rewards.size()) &&
                    earned / kReward <= int(rewards.size()))
            << where << ": wallet " << fresh.save.player.dataParticle << ", claimed " << claimed << ", rewards "
            << acked.rewards.size() << " acknowledged, " << rewards.size() << " recorded, owned " << owned;
    }

    // The number of requests of a journey without faults.
    int CleanJourneyLength() {
        FaultProxy proxy(server_.Port(), {});
        proxy.Start();
        const auto device = Device("clean");
        int length = 0;
        {
            Client client(proxy.Url(), server_.requestKey, device);
            Walker walker(client, "Clean", "clean", nullptr);
            EXPECT_TRUE(walker.Walk()) << walker.failure;
            length = int(proxy.Seen().size());
            ExpectTheBackendAgrees(device, "Clean", walker.acked, "clean");
        }
        return length;
    }

    void WalkWithEachRequestFailing(FaultKind kind, const char* kindName) {
        const int length = CleanJourneyLength();
        ASSERT_GT(length, 5);
        for (int n = 1; n <= length; ++n) {
            FaultProxy proxy(server_.Port(), {n, kind});
            proxy.Start();
            const auto device = Device(std::string(kindName) + std::to_string(n));
            const std::string name = "Walker" + std::to_string(n);
            Acknowledged acked;
            std::string where = std::string(kindName) + " request " + std::to_string(n);
            {
                Client client(proxy.Url(), server_.requestKey, device);
                Walker walker(client, name, "walk", nullptr);
                const bool walked = walker.Walk();
                where += " (" + RequestNumber(proxy, n) + ")";
                EXPECT_TRUE(walked) << where << ": " << walker.failure;
                EXPECT_TRUE(proxy.Struck()) << where;
                acked = walker.acked;
            }
            ExpectTheBackendAgrees(device, name, acked, where);
        }
    }

    static std::string RequestNumber(const FaultProxy& proxy, int n) {
        const auto seen = proxy.Seen();
        return seen.size() >= size_t(n) ? seen[size_t(n - 1)] : "never sent";
    }

    ServerProcess server_;
    std::filesystem::path data_;
    std::filesystem::path packs_;
    std::vector<std::filesystem::path> devices_;
};

TEST_F(FaultsJourney, EachRequestRefusedInTurn) {
    WalkWithEachRequestFailing(FaultKind::Refused, "refused");
}

TEST_F(FaultsJourney, EachRequestCutOffBeforeTheBackendInTurn) {
    WalkWithEachRequestFailing(FaultKind::CutBefore, "cut-before");
}

TEST_F(FaultsJourney, EachRequestCutOffAfterTheBackendAnsweredInTurn) {
    WalkWithEachRequestFailing(FaultKind::CutAfter, "cut-after");
}

// The game's process is killed right after the backend has answered request n; started again, the player walks
// the journey once more from the title.
TEST_F(FaultsJourney, KilledAfterEachRequestAndStartedAgain) {
    const int length = CleanJourneyLength();
    ASSERT_GT(length, 5);
    for (int n = 1; n <= length; ++n) {
        std::string where = "killed after request " + std::to_string(n);
        const auto device = Device("killed" + std::to_string(n));
        const std::string name = "Victim" + std::to_string(n);
        auto victim = std::make_shared<std::atomic<pid_t>>(0);
        FaultProxy proxy(server_.Port(), {n, FaultKind::KillAfter}, [victim] {
            if (const pid_t pid = victim->load(); pid > 0) ::kill(pid, SIGKILL);
        });
        // No thread of this process runs while it forks: the proxy starts after.
        const std::string url = proxy.Url();
        const std::string key = server_.requestKey;
        auto child = ChildProcess::Fork([&](const LineWriter& out) {
            Client client(url, key, device);
            Walker walker(client, name, "first", &out);
            const bool walked = walker.Walk();
            out.Line(walked ? "walked" : "failed " + walker.failure);
            return walked ? 0 : 1;
        });
        victim->store(child.Pid());
        proxy.Start();
        Acknowledged acked;
        while (auto line = child.ReadLine(60s)) acked.Apply(*line);
        EXPECT_EQ(child.Wait(10s), 128 + SIGKILL) << where;
        EXPECT_TRUE(proxy.Struck()) << where;
        where += " (" + RequestNumber(proxy, n) + ")";
        ExpectTheBackendAgrees(device, name, acked, where + ", before the restart");
        {
            Client again(server_.url, server_.requestKey, device);
            Walker walker(again, name, "again", nullptr);
            EXPECT_TRUE(walker.Walk()) << where << ": " << walker.failure;
            for (const auto& r : walker.acked.rewards) acked.rewards.insert(r);
            acked.named = acked.named || walker.acked.named;
            acked.score = std::max(acked.score, walker.acked.score);
            acked.bought = acked.bought || walker.acked.bought;
            acked.claimed = acked.claimed || walker.acked.claimed;
        }
        ExpectTheBackendAgrees(device, name, acked, where + ", after the restart");
    }
}

}  // namespace
}  // namespace zv::journeys

namespace zv::front_testing {
namespace {

using journeys::FaultKind;
using journeys::FaultProxy;

constexpr const char* kPlayed = "s/onlyonelight";
constexpr const char* kSingle = "s/traxxendenza";
constexpr int kSeedParticles = 2000;
constexpr int kWelcomeMailDp = 3000;
constexpr int kTries = 3;  // a player's patience with one screen
constexpr double kScreenPatience = 20.0;  // game seconds a screen may take to show the outcome of a tap

// What the game's screens showed the player as done, and the wallet they showed at the end.
struct Shown {
    bool paid = false;     // the result screen's reward
    int reward = 0;
    bool bought = false;   // the store's card
    int cost = 0;
    bool claimed = false;  // the mailbox's item
    int wallet = 0;
};

// Where the walk's screens begin among the requests through the proxy.
enum Screen { kResult, kStore, kMailbox, kScreens };

class ScreensUnderFaults : public GameJourney {
protected:
    // Names are unique on a backend: each walk's account has its own.
    void SeedTheAccount(const std::string& name) {
        SeedNamedAccount(name, [](online_testing::Client& seed) {
            TrackUnlockStorage(seed.save).Unlock(kPlayed, 0b111);
            EXPECT_TRUE(seed.RunToEnd(seed.api.AddEco("dp", kSeedParticles)));
        });
        Prefs().SetInt("intro_done", 1);
    }
    int Wallet() { return DictStorage(TheSave()).DataParticle(); }
    int OverlayHeld() { return Services().online->overlay.UseCount(); }
    // A tap as a player gives it: once nothing covers the object.
    void TapWhenClear(Object* target) {
        ASSERT_NE(target, nullptr);
        WaitUncovered(GameWorld(), CentreOf(*target), *target, 600, [this] { Frame(); });
        Touch(target);
    }
    // Game seconds of frames, or until `done`.
    bool WithinSeconds(double seconds, const std::function<bool()>& done) {
        const double until = gameSeconds + seconds;
        return FramesUntil([&] { return done() || gameSeconds >= until; }) && done();
    }

    // The title tapped until the menu is open, as a player does after a failed attempt.
    bool SignInByTouch() {
        if (!BootToTitle()) return false;
        for (int i = 0; i < kTries && Active() != "Menu"; ++i) {
            const size_t before = notices.size();
            Tap();
            FramesUntil([&] {
                TTSManager* title = Title();
                return Active() == "Menu" || (title && !title->loginLock && notices.size() > before);
            }, kPatience);
        }
        return Reached("Menu") && FramesUntil([&] {
                   MenuStartUp* menu = Find<MenuStartUp>("Menu");
                   return menu && menu->OpeningEnded();
               });
    }
    // A perfect play, its result screen to its end, and the menu again.
    void PlayAndResult(Shown& shown) {
        const int before = Wallet();
        StartPlayOf(kPlayed, EDifficulty::Massive);
        PlayToTheRecord();
        front::ResultController* result = nullptr;
        ASSERT_TRUE(FramesUntil([&] {
            result = OnPanel<front::ResultController>("Result");
            return result && result->Tolled() && result->NoticesDone() && result->UploadDone();
        }, kPatience)) << "the result screen never ended";
        ASSERT_TRUE(Settled());
        shown.reward = Wallet() - before;
        shown.paid = shown.reward > 0;
        TapWhenClear(Named(*Named("Result"), "Next"));
        Wait(1.0);
        SceneMan::Instance()->IssueTransition("Scenes/Menu", false);
        ASSERT_TRUE(Reached("Menu"));
    }
    // A single bought in the store, its purchase tapped again while it does not go through.
    void Buy(Shown& shown) {
        TapWhenClear(Named("Store"));
        ASSERT_TRUE(Reached("Store"));
        StoreManager* store = InScene<StoreManager>();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return store->Built(); }));
        TapWhenClear(Named("single"));
        Wait(0.5);
        SingleCard* card = nullptr;
        for (auto& c : store->singleCards)
            if (c->meta && c->meta->address == kSingle) card = c.get();
        ASSERT_NE(card, nullptr);
        shown.cost = std::stoi(card->meta->typeParams.at(0));
        const int before = Wallet();
        for (int i = 0; i < kTries && !card->isPurchased; ++i) {
            TapWhenClear(&card->purchaseButton->GetObject());
            WithinSeconds(kScreenPatience, [&] { return card->isPurchased; });
            ASSERT_TRUE(Settled());
        }
        shown.bought = card->isPurchased;
        if (shown.bought) {
            EXPECT_EQ(Wallet(), before - shown.cost) << "the store shows the single bought";
        } else {
            EXPECT_EQ(Wallet(), before) << "the store shows the single not bought";
        }
        TapWhenClear(Named("Back"));
        ASSERT_TRUE(Reached("Menu"));
    }
    // The welcome mail opened in the mailbox and its item claimed, opened and claimed again while it does not go.
    void Claim(Shown& shown) {
        Mailbox* mailbox = nullptr;
        const auto claimed = [&] {
            const auto& entries = Mailbox::mailEntries();
            return mailbox && !mailbox->Claiming() && entries && !entries->mail.empty() &&
                   entries->mail.front().is_get_item;
        };
        const int before = Wallet();
        for (int i = 0; i < kTries && !claimed(); ++i) {
            if (!Named("Mailbox")) TapWhenClear(Named(*Named("Menu"), "Mail"));
            Object* panel = nullptr;
            ASSERT_TRUE(WithinSeconds(kScreenPatience, [&] { return (panel = Named("Mailbox")) != nullptr; }));
            mailbox = panel->GetComponent<Mailbox>();
            if (!WithinSeconds(kScreenPatience, [&] { return mailbox->Opened() && !mailbox->activeMailId.empty(); })) {
                ASSERT_TRUE(Settled());
                TapWhenClear(Named(*panel, "Close"));  // the list did not come: closed, and opened again
                continue;
            }
            TapWhenClear(Named(*panel, "Claim"));
            WithinSeconds(kScreenPatience, claimed);
            ASSERT_TRUE(Settled());
        }
        shown.claimed = claimed();
        if (shown.claimed) {
            EXPECT_EQ(Wallet(), before + kWelcomeMailDp) << "the mailbox shows the item claimed";
        } else {
            EXPECT_EQ(Wallet(), before) << "the mailbox shows the item not claimed";
        }
        if (Object* panel = Named("Mailbox")) TapWhenClear(Named(*panel, "Close"));
        Settled();
    }

    void TearDown() override {
        host_.reset();
        for (const auto& device : devices_) std::filesystem::remove_all(device);
        GameJourney::TearDown();
    }

    // Which request of which screen goes wrong, and how.
    struct Strike {
        Screen screen;
        const char* target;
        FaultKind kind;
    };
    // The walk through the game against the proxy, on a device of its own and so an account of its own; with a
    // strike, the proxy is armed as its screen begins. After each screen no routine holds the busy overlay.
    void Walk(FaultProxy& proxy, Shown& shown, std::optional<Strike> strike) {
        host_.reset();
        ResetProcessValues();
        devices_.push_back(FreshFolder("device"));
        folders_ = Folders::Under(devices_.back());
        ASSERT_TRUE(folders_.Create());
        InstallOnNewHost(proxy.Url());
        patience = kTries;  // a retry offered again and again is tried a few times, then declined
        SeedTheAccount("Walker" + std::to_string(devices_.size()));
        ASSERT_TRUE(SignInByTouch()) << (notices.empty() ? std::string("no notice") : notices.back());
        const auto begin = [&](Screen screen) {
            if (strike && strike->screen == screen) proxy.Arm(strike->target, strike->kind);
        };
        begin(kResult);
        PlayAndResult(shown);
        EXPECT_EQ(OverlayHeld(), 0) << "after the result";
        begin(kStore);
        Buy(shown);
        EXPECT_EQ(OverlayHeld(), 0) << "after the store";
        begin(kMailbox);
        Claim(shown);
        EXPECT_EQ(OverlayHeld(), 0) << "after the mailbox";
        shown.wallet = Wallet();
    }

    // The game started again straight on the backend, as the player finds it next time: what the screens showed
    // is there, and the wallet holds exactly what they showed, each thing paid once.
    void ExpectTheBackendAgrees(const Shown& shown, const std::string& where) {
        Restart();
        ASSERT_TRUE(SignInToMenu()) << where;
        EXPECT_EQ(Wallet(), shown.wallet) << where;
        EXPECT_EQ(TrackUnlockStorage(TheSave()).IsAnyDifficultyUnlocked(kSingle), shown.bought) << where;
        EXPECT_EQ(shown.wallet, kSeedParticles + shown.reward - (shown.bought ? shown.cost : 0) +
                                    (shown.claimed ? kWelcomeMailDp : 0))
            << where;
        Account account = Fetch();
        EXPECT_EQ(account.dataParticles, shown.wallet) << where;
        if (shown.paid) {
            EXPECT_TRUE(BestScoreStorage(account.client->save.bestScores).QueryHighScore(std::string(kPlayed) +
                                                                                         "/massive"))
                << where;
        }
    }

    std::vector<std::filesystem::path> devices_;
};

TEST_F(ScreensUnderFaults, WithNothingGoingWrongEachScreenDoesItsWork) {
    FaultProxy proxy(backend_->Port(), {});
    proxy.Start();
    Shown shown;
    Walk(proxy, shown, std::nullopt);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(shown.paid && shown.bought && shown.claimed);
    host_.reset();
    ExpectTheBackendAgrees(shown, "with no fault");
}

// On each screen the request that does its work goes wrong: the play's upload, the purchase, the claim.
struct ScreenFault {
    Screen screen;
    FaultKind kind;
};

class ScreenUnderFault : public ScreensUnderFaults, public ::testing::WithParamInterface<ScreenFault> {};

TEST_P(ScreenUnderFault, LosesNothingItShowed) {
    static constexpr const char* kWork[kScreens] = {"/play/upload_result", "/user/update_save", "/user/get_mail_item"};
    const ScreenFault fault = GetParam();
    Shown shown;
    std::string where = std::string(kWork[fault.screen]) +
                        (fault.kind == FaultKind::Refused ? ", refused" : ", cut off after the answer");
    {
        FaultProxy proxy(backend_->Port(), {});
        proxy.Start();
        Walk(proxy, shown, Strike{fault.screen, kWork[fault.screen], fault.kind});
        EXPECT_TRUE(proxy.Struck()) << "the fault never came";
        host_.reset();
    }
    if (HasFatalFailure()) return;
    ExpectTheBackendAgrees(shown, where);
}

std::string ScreenFaultName(const ::testing::TestParamInfo<ScreenFault>& info) {
    static constexpr const char* kNames[kScreens] = {"Result", "Store", "Mailbox"};
    return std::string(kNames[info.param.screen]) +
           (info.param.kind == FaultKind::Refused ? "Refused" : "CutOffAfterTheAnswer");
}

INSTANTIATE_TEST_SUITE_P(EachScreenAndFault, ScreenUnderFault,
                         ::testing::Values(ScreenFault{kResult, FaultKind::Refused},
                                           ScreenFault{kResult, FaultKind::CutAfter},
                                           ScreenFault{kStore, FaultKind::Refused},
                                           ScreenFault{kStore, FaultKind::CutAfter},
                                           ScreenFault{kMailbox, FaultKind::Refused},
                                           ScreenFault{kMailbox, FaultKind::CutAfter}),
                         ScreenFaultName);

}  // namespace
}  // namespace zv::front_testing
