// The store scene as the player meets it: its tabs, its cards, and an exchange pressed on a card.
#include "collection/store/recommend_carousel.h"
#include "collection/store/store_manager.h"
#include "core/save/dict_storage.h"
#include "core/save/unlock_storages.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "scene_fixture.h"

namespace zv {
namespace {

Routine Closed() { co_return; }

// Agrees to each question and keeps just the message bodies and the unlocked addresses, as the
// scene tests look at the cards rather than at the wording.
class YesDialogs final : public ExchangeDialogs {
public:
    Routine Message(std::string, std::string body) override {
        messages.push_back(std::move(body));
        return Closed();
    }
    Routine YesOrNo(std::string, std::string, bool* yes) override {
        *yes = true;
        return Closed();
    }
    Routine UnlockTrack(SongMeta::Item track) override {
        unlocked.push_back(track.address);
        return Closed();
    }
    std::string Text(const std::string& key) const override { return key; }
    std::vector<std::string> messages, unlocked;
};

class StoreScene : public scene_testing::SceneTest {
protected:
    // The wanted tab travels through a static field, so it has to be set before the scene loads.
    // Returns null when no manager appears, which callers must check before using it.
    StoreManager* Open(int tab = -9) {
        StoreManager::SwitchTab = tab;
        host->GetWorld().Scenes().Define("Store", BuildStoreScene);
        host->GetWorld().Scenes().Load("Store");
        Frames(2);
        StoreManager* store = Find<StoreManager>();
        if (!store) return nullptr;
        // The manager borrows the fixture's dialogs. They have to be in place before a purchase
        // button is pressed.
        store->dialogs = &dialogs;
        FramesUntil([&] { return store->Built(); });
        // Gives the opening fade time to finish, so tests start with steady alpha values and a
        // manager that accepts tab switches.
        Frames(20);
        return store;
    }
    YesDialogs dialogs;
};

TEST_F(StoreScene, OpensOnTheAskedTabAndIgnoresTabsDuringTheCrossFade) {
    StoreManager* store = Open(1);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->currentTab, 1);
    // The request is used up on opening and goes back to -9, so the next visit to the store does
    // not repeat it.
    EXPECT_EQ(StoreManager::SwitchTab, -9);
    EXPECT_FLOAT_EQ(store->tabs[1].content->alpha, 1.0f);
    EXPECT_FLOAT_EQ(store->tabs[0].content->alpha, 0.0f);
    Picture("store-albums");

    store->Switch(2);
    // One frame puts the fade under way without ending it. The second switch is then dropped
    // rather than queued, so tab 2 is still current after 20 more frames.
    Frame();
    store->Switch(4);  // during the fade: dropped
    Frames(20);
    EXPECT_EQ(store->currentTab, 2);
    // Only the visible tab may take pointer input; a faded one that still blocked raycasts could
    // swallow its presses.
    EXPECT_TRUE(store->tabs[2].content->blocksRaycasts);
    EXPECT_FALSE(store->tabs[1].content->blocksRaycasts);
}

TEST_F(StoreScene, CardsFollowTheCatalogueTheShopListAndTheSave) {
    // Unlocked before the scene is built, so the card of s/slash finds its track already owned.
    TrackUnlockStorage(save).Unlock("s/slash", 3);
    StoreManager* store = Open(2);
    ASSERT_NE(store, nullptr);
    // Both side albums, both skins of the shop list, and the free singles without the hidden ones.
    EXPECT_EQ(store->albumCards.size(), 2u);
    EXPECT_EQ(store->SkinList, 2);
    std::vector<std::string> singles;
    for (const auto& card : store->singleCards) singles.push_back(card->meta->address);
    EXPECT_EQ(singles.size(), 4u);
    // Hidden from the store, so it must have no card.
    EXPECT_EQ(std::count(singles.begin(), singles.end(), "s/wheelof4tune"), 0);
    for (const auto& card : store->singleCards) {
        EXPECT_EQ(card->isPurchased, card->meta->address == "s/slash") << card->meta->address;
        EXPECT_EQ(card->purchaseButton->Interactable(), !card->isPurchased);
    }
    for (const auto& card : store->albumCards) EXPECT_TRUE(card->price.tag.owned);
    // Owned albums keep their price and discount in the tag, though ownership decides what is
    // shown.
    EXPECT_EQ(store->albumCards[0]->price.tag.price, "3000");
    EXPECT_TRUE(store->albumCards[0]->price.tag.discount);
    Picture("store-singles");
    store->Switch(4);
    Frames(20);
    Picture("store-skins");
    store->Switch(0);
    Frames(20);
    Picture("store-recommend");
}

TEST_F(StoreScene, ExpandingAnAlbumShrinksTheOtherAndShowsItsTracks) {
    StoreManager* store = Open(1);
    ASSERT_NE(store, nullptr);
    AlbumCard& first = *store->albumCards[0];
    AlbumCard& second = *store->albumCards[1];
    // The same call opens and closes. Opening the second album closes the first, and calling again
    // on the second leaves none open, with the pointer back at null.
    store->ExpandOrShrink(first);
    Frames(40);
    EXPECT_EQ(store->expanding, &first);
    EXPECT_FLOAT_EQ(first.expandProgress, 1.0f);
    EXPECT_EQ(first.previews.size(), 4u);
    // The save remembers that this album has been expanded, under a key that ends in the album's
    // own name.
    EXPECT_EQ(DictStorage(save).GetInt("store_item_expanded_zorvane.side.pure_frequency", 0), 1);
    Picture("store-album-expanded");
    store->ExpandOrShrink(second);
    Frames(40);
    EXPECT_FLOAT_EQ(first.expandProgress, 0.0f);
    store->ExpandOrShrink(second);
    Frames(40);
    EXPECT_EQ(store->expanding, nullptr);
    EXPECT_FLOAT_EQ(second.expandProgress, 0.0f);
}

TEST_F(StoreScene, AnExchangeFromTheCardOwnsTheTrackOnceTheBackendTookIt) {
    Fund(1000);
    StoreManager* store = Open(2);
    ASSERT_NE(store, nullptr);
    SingleCard* slash = nullptr;
    for (auto& card : store->singleCards)
        if (card->meta->address == "s/slash") slash = card.get();
    ASSERT_NE(slash, nullptr);
    slash->purchaseButton->Press();
    // The press only starts the exchange, which runs over several frames; the outcome stays empty
    // until it ends.
    ASSERT_TRUE(FramesUntil([&] { return store->LastExchange().has_value(); }));
    EXPECT_EQ(*store->LastExchange(), ExchangeOutcome::Exchanged);
    EXPECT_TRUE(slash->isPurchased);
    EXPECT_FALSE(slash->purchaseButton->Interactable());
    // 1000 less the price of 900 leaves 100, too little for the second card below.
    EXPECT_EQ(DictStorage(save).DataParticle(), 100);
    EXPECT_TRUE(TrackUnlockStorage(save).IsAnyDifficultyUnlocked("s/slash"));
    EXPECT_EQ(dialogs.unlocked, std::vector<std::string>{"s/slash"});

    // Short of particles: nothing is asked of the backend and the card stays as it is.
    SingleCard* other = nullptr;
    for (auto& card : store->singleCards)
        if (card->meta->address == "s/emancipator") other = card.get();
    ASSERT_NE(other, nullptr);
    other->purchaseButton->Press();
    // The first outcome must be cleared by the new press. Otherwise this wait could end at once on
    // the old Exchanged.
    ASSERT_TRUE(FramesUntil([&] { return store->LastExchange().has_value(); }));
    EXPECT_EQ(*store->LastExchange(), ExchangeOutcome::NotEnough);
    EXPECT_FALSE(other->isPurchased);
    EXPECT_EQ(DictStorage(save).DataParticle(), 100);
}

TEST_F(StoreScene, TheCarouselFliesOnePageAtATime) {
    StoreManager* store = Open(0);
    ASSERT_NE(store, nullptr);
    RecommendCarousel* carousel = Find<RecommendCarousel>();
    ASSERT_NE(carousel, nullptr);
    carousel->PressLeftButton();  // the first page: nothing before it
    EXPECT_FALSE(carousel->Flying());
    // Of three pages the first is shown. This press leads to index 1 and the one during the flight
    // is lost, not added, so index 2 needs another press after landing. One more press on the last
    // page leaves the index at 2.
    carousel->PressRightButton();
    EXPECT_TRUE(carousel->Flying());
    carousel->PressRightButton();  // during the fly: dropped
    Frames(60);
    EXPECT_FALSE(carousel->Flying());
    EXPECT_EQ(carousel->currentIndex, 1);
    carousel->PressRightButton();
    Frames(60);
    carousel->PressRightButton();  // the last page
    Frames(60);
    EXPECT_EQ(carousel->currentIndex, 2);
    // After a flight the front page rests at x 0 again, with no offset left over.
    EXPECT_FLOAT_EQ(carousel->FrontX(), 0.0f);
}

}  // namespace
}  // namespace zv
