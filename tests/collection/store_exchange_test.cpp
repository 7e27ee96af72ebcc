// The exchange of a free single against a real backend in a temporary folder: the unlock and the charge land
// together or not at all.
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <deque>

#include "collection/store/single_exchange.h"
#include "collection/store/store_products.h"
#include "core/save/dict_storage.h"
#include "core/save/unlock_storages.h"
#include "online/client_fixture.h"

namespace zv {
namespace {

using online_testing::OnlineTest;

// The co_return makes this a coroutine, so it yields a Routine that ends without waiting for a
// player.
Routine Closed() { co_return; }

// Answers the questions from a queue and records what was shown.
class AnsweringDialogs final : public ExchangeDialogs {
public:
    // Title and body go into one string with a bar between them, so a test can compare both at
    // once.
    Routine Message(std::string titleKey, std::string bodyKey) override {
        messages.push_back(titleKey + "|" + bodyKey);
        return Closed();
    }
    // The answer is written before the routine is handed back, so it is already there when the
    // caller carries on. The pointer must not be null.
    Routine YesOrNo(std::string, std::string body, bool* yes) override {
        questions.push_back(std::move(body));
        *yes = answer;
        return Closed();
    }
    Routine UnlockTrack(SongMeta::Item track) override {
        unlockDialogs.push_back(track.address);
        return Closed();
    }
    // Only the confirmation has a template, with {0} for the price and {1} for the title. Other
    // keys come back unchanged, which lets the tests compare keys instead of translated text.
    std::string Text(const std::string& key) const override {
        return key == "dialog_body_confirm_exchange_single_with_data_particles" ? "Spend {0} on {1}?" : key;
    }
    bool answer = true;
    std::vector<std::string> messages, questions, unlockDialogs;
};

// The parameters decide the price: exactly one is read as the cost, and an empty list falls back
// to 114.
SongMeta::Item Single(std::string address, std::vector<std::string> params) {
    SongMeta::Item item;
    item.address = std::move(address);
    item.title = "Glass Harbour";
    item.trackType = TrackType::FreeDataParticleSingle;
    item.typeParams = std::move(params);
    return item;
}

class ExchangeTest : public OnlineTest {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a signed-in,
    // initialised client.
    void SetUp() override {
        OnlineTest::SetUp();
        ASSERT_TRUE(client_->SignIn());
        ASSERT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
    }
    // The amount goes through the API and so reaches the backend as well as the save. Writing the
    // save directly would raise the local balance alone, which the overdraft test uses.
    void Fund(int amount) { ASSERT_TRUE(client_->RunToEnd(client_->api.AddEco("dp", amount))); }
    int Balance() { return DictStorage(client_->save).DataParticle(); }
    bool Unlocked(const std::string& address) {
        return TrackUnlockStorage(client_->save).IsAnyDifficultyUnlocked(address);
    }
    // Runs one exchange to its end on the caller's stack. The context, the outcome and the
    // callbacks all refer to local or fixture data, so the routine has to finish before this
    // returns. If no outcome arrives, the expectation fails and AlreadyOwned is merely a filler.
    ExchangeOutcome Exchange(const SongMeta::Item& track) {
        ExchangeContext context;
        context.api = &client_->api;
        context.save = &client_->save;
        context.dialogs = &dialogs;
        std::optional<ExchangeOutcome> outcome;
        // Reset for each exchange, so the count belongs to the latest one when a test runs
        // several.
        owned = 0;
        EXPECT_TRUE(client_->RunToEnd(ExchangeSingle(
            context, track, [this] { ++owned; }, [&](ExchangeOutcome o) { outcome = o; })));
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(ExchangeOutcome::AlreadyOwned);
    }
    // The account as a fresh run finds it.
    std::pair<int, bool> AfterRestart(const std::string& address) {
        // A new client signs in and takes its state from the backend, so this shows what was
        // really stored there. After the refused overdraft, a local balance of 5000 reads 500
        // here.
        client_ = MakeClient();
        EXPECT_TRUE(client_->SignIn());
        EXPECT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
        return {Balance(), Unlocked(address)};
    }
    AnsweringDialogs dialogs;
    int owned = 0;
};

TEST_F(ExchangeTest, ChargesAndUnlocksInOneChange) {
    Fund(1000);
    DictStorage(client_->save).SetInt("pending_before", 7);  // a change waiting for the next upload
    std::atomic<int> uploads = 0;
    // Returning nullopt lets the backend answer as usual; the seam only counts save uploads by
    // their target.
    backend_->SetFaultSeam([&](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.find("/user/update_save") != std::string::npos) ++uploads;
        return std::nullopt;
    });
    EXPECT_EQ(Exchange(Single("s/glassharbour", {"900"})), ExchangeOutcome::Exchanged);
    // If both went up in one request, the older change would share the fate of the purchase and be
    // turned down along with it.
    EXPECT_EQ(uploads.load(), 2);  // the pending change alone, then the unlock with its charge
    EXPECT_EQ(Balance(), 100);
    EXPECT_EQ(TrackUnlockStorage(client_->save).GetMask("s/glassharbour"), 3);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Spend 900 on Glass Harbour?"});
    EXPECT_EQ(dialogs.unlockDialogs, std::vector<std::string>{"s/glassharbour"});
    EXPECT_EQ(AfterRestart("s/glassharbour"), std::make_pair(100, true));
}

// With no type parameter the price is 114, so the funds match it exactly and 114 - 114 leaves 0. A
// strict comparison in the balance check would fail here.
TEST_F(ExchangeTest, ABalanceEqualToTheCostIsEnough) {
    Fund(114);
    EXPECT_EQ(Exchange(Single("s/glassharbour", {})), ExchangeOutcome::Exchanged);
    EXPECT_EQ(Balance(), 0);
}

TEST_F(ExchangeTest, RefusedByTheBackendChargesNothingAndUnlocksNothing) {
    Fund(500);
    // The device believes in more than the backend holds: the backend refuses the overdraft.
    DictStorage(client_->save).SetDataParticle(5000);
    // The local check passes because 5000 covers 900, but the backend holds 500 and would end at
    // -400.
    EXPECT_EQ(Exchange(Single("s/glassharbour", {"900"})), ExchangeOutcome::Refused);
    EXPECT_FALSE(Unlocked("s/glassharbour"));
    // The balance is back at 5000, not at 4100: the local charge is undone together with the
    // unlock.
    EXPECT_EQ(Balance(), 5000);
    EXPECT_EQ(owned, 0);
    EXPECT_TRUE(dialogs.unlockDialogs.empty());
    EXPECT_EQ(AfterRestart("s/glassharbour"), std::make_pair(500, false));
}

TEST_F(ExchangeTest, AFailureOnEitherUploadLeavesTrackAndWalletAsTheyWere) {
    Fund(1000);
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        // Each pass leaves a change waiting, so upload 1 carries that change and upload 2 the
        // purchase. With nothing pending there would be no separate first upload to fail.
        DictStorage(client_->save).SetInt("pending_before", failing);
        std::atomic<int> seen = 0;
        backend_->SetFaultSeam([&, failing](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
            if (r.target.find("/user/update_save") == std::string::npos) return std::nullopt;
            // The counter is raised first, so numbering starts at 1. Just the chosen upload gets
            // the 503; later ones go through.
            if (++seen == failing) return server::TextReply(503, "");
            return std::nullopt;
        });
        const ExchangeOutcome outcome = Exchange(Single("s/glassharbour", {"900"}));
        // A failure of the first upload stops the exchange before the charge and is reported as
        // SyncFailed. A failure of the second counts as Refused, although here the server is
        // merely unavailable.
        EXPECT_EQ(outcome, failing == 1 ? ExchangeOutcome::SyncFailed : ExchangeOutcome::Refused);
        EXPECT_FALSE(Unlocked("s/glassharbour"));
        EXPECT_EQ(Balance(), 1000);
        EXPECT_EQ(owned, 0);
        // The seam holds a reference to the counter of this pass, so it has to go before the
        // counter does.
        backend_->SetFaultSeam(nullptr);
    }
    EXPECT_EQ(AfterRestart("s/glassharbour"), std::make_pair(1000, false));
}

TEST_F(ExchangeTest, ShortBalanceDeclinedOwnedAndHeldBackSendNothing) {
    Fund(100);
    std::atomic<int> uploads = 0;
    backend_->SetFaultSeam([&](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.find("/user/update_save") != std::string::npos) ++uploads;
        return std::nullopt;
    });
    // 100 does not cover 300, so the player gets a message. With a price of 50 below, the question
    // is reached and declined.
    EXPECT_EQ(Exchange(Single("s/glassharbour", {"300"})), ExchangeOutcome::NotEnough);
    EXPECT_EQ(dialogs.messages.back(), "dialog_title_cannot_exchange|dialog_body_no_enough_data_particles");

    dialogs.answer = false;
    EXPECT_EQ(Exchange(Single("s/glassharbour", {"50"})), ExchangeOutcome::Declined);

    TrackUnlockStorage(client_->save).Unlock("s/owned", 1);
    // The dialog still answers no, yet the outcome is AlreadyOwned: ownership is checked before
    // the player is asked.
    EXPECT_EQ(Exchange(Single("s/owned", {"50"})), ExchangeOutcome::AlreadyOwned);
    // The local unlock of s/owned is a pending change too, and still nothing was sent. These early
    // exits come before the first upload.
    EXPECT_EQ(uploads.load(), 0);
    EXPECT_EQ(Balance(), 100);
}

TEST(StoreProducts, PricesAndTags) {
    // The price of a free single: its only type parameter, else 114.
    EXPECT_EQ(SingleCost(Single("s/a", {"300"})), 300);
    EXPECT_EQ(SingleCost(Single("s/a", {})), 114);
    // Two parameters are not a price with an extra: the first is ignored and the default applies.
    EXPECT_EQ(SingleCost(Single("s/a", {"300", "2"})), 114);

    const auto list = nlohmann::ordered_json::parse(R"({
        "a": {"money_count": 250, "money_type": "dp", "discount": {"enable": true, "before_discount": 400}},
        "b": {"money_count": 90, "money_type": "coin", "discount": {"enable": false, "before_discount": 90}},
        "broken": {"money_count": 90}})");
    PriceTag tag;
    SetPriceTag(list, "a", tag);
    EXPECT_EQ(tag.priceType, PriceTag::Kind::FreeCoins);
    // An enabled discount adds the old price, struck through. Once the tag is owned, the text
    // passed in replaces the price altogether.
    EXPECT_EQ(tag.Label("Owned"), "<color=#15a1c4>250</color> <size=24><s>400</s></size>");
    EXPECT_TRUE(tag.ShowsCoins());
    tag.owned = true;
    EXPECT_EQ(tag.Label("Owned"), "Owned");
    EXPECT_TRUE(tag.ShowsGot());
    EXPECT_FALSE(tag.ShowsCoins());

    PriceTag other;
    SetPriceTag(list, "b", other);
    EXPECT_EQ(other.priceType, PriceTag::Kind::Other);
    EXPECT_EQ(other.Label(""), "90");
    // A missing record or key leaves the tag as it was.
    PriceTag kept = other;
    SetPriceTag(list, "broken", kept);
    SetPriceTag(list, "absent", kept);
    EXPECT_EQ(kept.price, "90");

    // 90001 seconds are one day, one hour and one second; the odd second is dropped and both
    // numbers are padded to two digits. With no time left the zeros are not padded.
    EXPECT_EQ(RemainingTimeText(0, 86400 + 3600 + 1, "D", "H"), "01D 01H");
    EXPECT_EQ(RemainingTimeText(100, 100, "D", "H"), "0D 0H");
    EXPECT_TRUE(ContestHoldsBack("s/emancipator", "qeb_2025", 2, kContestStageEnd - 1));
    // The end is exclusive: the track is held back one second before it and free at that very
    // moment.
    EXPECT_FALSE(ContestHoldsBack("s/emancipator", "qeb_2025", 2, kContestStageEnd));
    EXPECT_FALSE(ContestHoldsBack("s/emancipator", "qeb_2025", 1, 0));
}

TEST(StoreProducts, FreeSinglesNewestFirstWithoutTheHiddenOnes) {
    std::vector<SongMeta::Item> catalogue;
    auto add = [&](std::string address, std::array<int, 3> version, TrackType type) {
        SongMeta::Item item = Single(std::move(address), {"1"});
        item.updateVersion = version;
        item.trackType = type;
        catalogue.push_back(item);
    };
    add("s/old", {1, 0, 0}, TrackType::FreeDataParticleSingle);
    add("s/new", {1, 2, 0}, TrackType::FreeDataParticleSingle);
    add("s/stormyrage", {9, 0, 0}, TrackType::FreeDataParticleSingle);
    add("s/story", {9, 0, 0}, TrackType::FreeMainStoryAlbum);
    add("s/old2", {1, 0, 0}, TrackType::FreeDataParticleSingle);
    std::vector<std::string> order;
    for (const auto* item : FreeSingles(catalogue)) order.push_back(item->address);
    // Version 1.2.0 comes before 1.0.0, and the two singles of equal version keep their catalogue
    // order. The two entries of 9.0.0 would lead the list but are left out, one by its address and
    // one by its type.
    EXPECT_EQ(order, (std::vector<std::string>{"s/new", "s/old", "s/old2"}));
}

// A locked single of the data-particle kind tells the player its price and sends them to the store. Those the
// store leaves out are unlocked some other way, so they must not be listed, priced, before they are owned.
TEST(StoreProducts, EveryShippedSingleOfTheKindIsSoldAtAPriceOrHiddenUntilOwned) {
    std::vector<SongMeta::Item> catalogue;
    std::map<std::string, bool> hidden;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZV_ASSETS_DIR) / "tracks")) {
        std::ifstream in(entry.path() / "track.json");
        // An entry without a readable track.json is passed over.
        if (!in) continue;
        const auto json = nlohmann::json::parse(in);
        if (json.value("trackType", "") != "FreeDataParticleSingle") continue;
        // A missing address throws and fails the test, while missing parameters are allowed and
        // mean the default price.
        SongMeta::Item item = Single(json.at("address").get<std::string>(),
                                     json.value("typeParams", std::vector<std::string>{}));
        // The address must be read before the next line moves the item away.
        hidden[item.address] = json.value("isHiddenExceptOwn", false);
        catalogue.push_back(std::move(item));
    }
    // An empty catalogue would let the checks below pass without looking at a single track.
    ASSERT_FALSE(catalogue.empty());
    std::set<std::string> sold;
    for (const SongMeta::Item* item : FreeSingles(catalogue)) sold.insert(item->address);
    for (const SongMeta::Item& item : catalogue) {
        if (sold.contains(item.address)) {
            EXPECT_GT(SingleCost(item), 0) << item.address << " is sold for nothing";
        } else {
            EXPECT_TRUE(hidden[item.address]) << item.address << " is listed with a price the store does not ask";
        }
    }
    for (const char* unsold : {"s/stormyrage", "s/pupauma", "s/pupagarigari"}) EXPECT_FALSE(sold.contains(unsold));
}

}  // namespace
}  // namespace zv
