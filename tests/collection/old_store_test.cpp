// The older store: tiles two to a row, newest row on top; a purchase takes the particles and unlocks the track.
#include "collection/store/old_store.h"
#include "core/save/dict_storage.h"
#include "core/save/unlock_storages.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "scene_fixture.h"

namespace zv {
namespace {

// Runs the store with its two callbacks replaced: confirmation texts and reported amounts are
// recorded for the tests to compare.
class OldStore : public scene_testing::SceneTest {
protected:
    StoreMusicGroup* Open(std::vector<PurchasableItem> items) {
        // The builder holds its own copy of the items and fills in the group as part of building
        // the scene, so they are in place before the tiles are made.
        host->GetWorld().Scenes().Define("OldStore", [items, this](Scene& scene) {
            BuildOldStoreScene(scene);
            StoreMusicGroup* group = nullptr;
            for (Object* root : scene.Roots())
                if (auto* g = root->GetComponentInChildren<StoreMusicGroup>(true)) group = g;
            group->items = items;
            // Accepts at once, so a purchase is complete when the button press returns.
            group->confirm = [this](std::string, std::string body, std::function<void()> ok) {
                confirmations.push_back(body);
                if (ok) ok();
            };
            group->report = [this](int amount) { reported.push_back(amount); };
        });
        host->GetWorld().Scenes().Load("OldStore");
        Frames(2);
        StoreMusicGroup* group = Find<StoreMusicGroup>();
        // Tiles are ready only after Built reports true; tests index into them right after this.
        if (group) FramesUntil([&] { return group->Built(); });
        return group;
    }
    std::vector<std::string> confirmations;
    std::vector<int> reported;
};

TEST_F(OldStore, FiveItemsMakeThreeRowsWithTheLastOnTop) {
    std::vector<PurchasableItem> items;
    for (const char* key : {"s/traxxendenza", "s/slash", "s/shinovazal", "s/emancipator", "s/timesup"})
        items.push_back({.key = key, .price = 100});
    StoreMusicGroup* group = Open(items);
    ASSERT_NE(group, nullptr);
    // Five items at two a row give 2 + 2 + 1. Later rows go on top, so child 0 holds the fifth
    // item alone, while `tiles` keeps the order of the items.
    ASSERT_EQ(group->root->ChildCount(), 3u);
    EXPECT_EQ(group->root->Child(0)->Child(0)->ChildCount(), 1u);  // the fifth item's row
    EXPECT_EQ(group->root->Child(2)->Child(0)->ChildCount(), 2u);  // the first two
    EXPECT_EQ(group->tiles[0]->item->name, "Traxxendenza");
    Picture("old-store");
}

TEST_F(OldStore, BuyingTakesTheParticlesThenUnlocks) {
    // A mask of 1 is enough to count as owned, so the tile is marked as got and its purchase
    // button stays off.
    TrackUnlockStorage(save).Unlock("s/slash", 1);  // already had from the story
    DictStorage(save).SetDataParticle(1000);
    StoreMusicGroup* group = Open({{.key = "s/traxxendenza", .price = 900}, {.key = "s/slash", .price = 900},
                                   {.key = "s/shinovazal", .price = 900}});
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->tiles[1]->item->got);
    group->OnClickItem(*group->tiles[1]);
    EXPECT_EQ(group->storeController->activeTabIndex, 2);
    EXPECT_FALSE(group->purchaseButton->Interactable());

    group->OnClickItem(*group->tiles[0]);
    EXPECT_TRUE(group->purchaseButton->Interactable());
    group->purchaseButton->Press();
    // 1000 - 900 leaves 100, and the report carries the change with its sign, -900. The purchase
    // sets the mask to 3, two bits against the one given by the story above.
    EXPECT_EQ(DictStorage(save).DataParticle(), 100);
    EXPECT_EQ(reported, std::vector<int>{-900});
    EXPECT_EQ(TrackUnlockStorage(save).GetMask("s/traxxendenza"), 3);
    EXPECT_TRUE(group->tiles[0]->item->got);
    EXPECT_FALSE(group->purchaseButton->Interactable());
    ASSERT_EQ(confirmations.size(), 1u);

    // Too few particles: the notice plays again and nothing is taken.
    group->OnClickItem(*group->tiles[2]);
    // Called directly with 100 particles against a price of 900. The notice is off right after the
    // call and on again some frames later, which makes it start over.
    group->ConfirmPurchasing();
    EXPECT_FALSE(group->notAffordableToast->ActiveSelf());
    Frames(3);
    EXPECT_TRUE(group->notAffordableToast->ActiveSelf());
    EXPECT_EQ(DictStorage(save).DataParticle(), 100);
    EXPECT_FALSE(TrackUnlockStorage(save).IsAnyDifficultyUnlocked("s/shinovazal"));
    // Still one confirmation: a purchase that cannot be paid is turned down before the player is
    // asked.
    EXPECT_EQ(confirmations.size(), 1u);

    // Back from the detail page runs that page's own back: the list again.
    group->storeController->BackButton();
    EXPECT_EQ(group->storeController->activeTabIndex, 0);
}

}  // namespace
}  // namespace zv
