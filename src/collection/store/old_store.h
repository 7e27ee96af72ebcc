// The older store screen, which sells tracks for data particles entirely on the device: the particles are taken
// from the wallet (and reported), then the track is unlocked in the local save. A tab controller fades between
// the pages; the music group lists its tracks two to a row and has a detail page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {

class Button;
class CanvasGroup;
class Image;
class Label;
class Object;
class PreviewPlayer;
class Scene;
struct SaveState;

// The item a price tile shows.
struct PurchasableItem {
    std::string key;  // the track's address
    std::string name;
    std::string display;  // picture key
    int price = 0;
    bool got = false;
};

// A price tile bound to an item.
struct PurchasableTile {
    PurchasableItem* item = nullptr;
    Ref<Object> root;
    Ref<Label> name, price;
    Ref<Object> gotMark, priceIcon;
    void Draw();
};

class StoreController final : public Component {
public:
    struct TabStruct {
        Ref<Object> tab;  // the tab button; lit while active
        Ref<CanvasGroup> contents;
        std::function<void()> backClickOverride;
    };
    std::vector<TabStruct> tabs;
    int activeTabIndex = 0;
    float fadeRate = 5.0f;
    std::function<void()> backClickMain;

    void SwitchGroup(int index);
    void BackButton();

    [[nodiscard]] const char* TypeName() const override { return "StoreController"; }

protected:
    void Start() override { SwitchGroup(0); }
    void Update() override;
};

class StoreMusicGroup final : public Component {
public:
    std::vector<PurchasableItem> items;
    Ref<Object> root;  // container of the rows
    Ref<Object> notAffordableToast;
    Ref<StoreController> storeController;
    Ref<Label> title, musician, illustrator;
    Ref<Image> cover;
    Ref<Button> purchaseButton;
    std::vector<Ref<Label>> difficultyTexts;
    Ref<Object> bgmBlocking;
    PurchasableTile priceTag;  // the detail page's tile
    std::vector<std::unique_ptr<PurchasableTile>> tiles;
    PurchasableTile* current = nullptr;
    SaveState* save = nullptr;  // the process's save when none
    // The purchase confirmation; `ok` runs on its OK (the game's dialog when not set).
    std::function<void(std::string title, std::string body, std::function<void()> ok)> confirm;
    // Reports a wallet change to the backend; none: the change stays on the device.
    std::function<void(int amount)> report;

    void OnClickItem(PurchasableTile& tile);
    void ConfirmPurchasing();
    void PreviewPlay();
    [[nodiscard]] bool CanPurchase(const PurchasableTile& tile) const;
    [[nodiscard]] bool Built() const { return built_; }

    [[nodiscard]] const char* TypeName() const override { return "StoreMusicGroup"; }

protected:
    void Start() override;
    void Update() override;

private:
    Routine Build();
    Routine ReplayToast();
    void Confirm(PurchasableTile& tile);
    void DoPurchase(PurchasableTile& tile);
    SaveState& Save() const;
    bool built_ = false;
    std::unique_ptr<PreviewPlayer> preview_;  // released with the screen
};

// Builds "OldStore".
void BuildOldStoreScene(Scene& scene);

}  // namespace zv
