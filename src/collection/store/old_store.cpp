/*
 * Builds the store screen and runs its purchases. BuildOldStoreScene creates the pages and widgets
 * and links the two components: StoreController fades between pages by activeTabIndex, and
 * StoreMusicGroup fills the shelf and handles the tracks. A tap on a tile makes it the current
 * one, fills the detail page and switches to it; buying then goes through Confirm, a dialog, the
 * payment and DoPurchase. Tiles and the detail page's price tag point at the same entries of
 * items, so a change to an entry shows in both once they are redrawn.
 */
#include "collection/store/old_store.h"

#include <algorithm>

#include "base/log.h"
#include "base/text_format.h"
#include "collection/widgets/asset_picture.h"
#include "collection/widgets/scene_exit.h"
#include "content/catalogue/song_meta.h"
#include "core/save/db_lifetime.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/unlock_storages.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout_element.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "online/backend/backend_api.h"
#include "progress/player_helper.h"
#include "progress/progress_ports.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

namespace zv {

using kit::Align;
using kit::Anchor;
using kit::Node;
using ui::UiText;

namespace {

// Reports the wallet change; the rest of the port is not used by this screen.
class ReportOnly final : public ProgressSyncPort {
public:
    explicit ReportOnly(std::function<void(int)> report) : report_(std::move(report)) {}
    void StartSync(bool, int, int) override {}
    void AddEco(const std::string& kind, int amount) override {
        // Other currencies are dropped, and without a report function nothing is sent at all.
        if (kind == "dp" && report_) report_(amount);
    }
    // Runs the write at once and reports success straight away, so a caller waiting for done can
    // go on although no sync takes place.
    void SyncAsOneChange(std::function<void()> write, int, int, std::function<void(bool)> done) override {
        if (write) write();
        if (done) done(true);
    }

private:
    std::function<void(int)> report_;
};

}  // namespace

// Each widget is optional because the detail page's price tag is also a PurchasableTile, one with
// just a price label. It has no item until the first tile is tapped.
void PurchasableTile::Draw() {
    if (!item) return;
    if (name) name->SetText(item->name);
    if (price) price->SetText(item->got ? UiText("purchased") : std::to_string(item->price));
    if (gotMark) gotMark->SetActive(item->got);
    if (priceIcon) priceIcon->SetActive(!item->got);
}

// Sets the target page and the tab looks; the fading itself happens in Update. All tabs go back to
// plain before one is marked, so an index outside the list leaves none marked.
void StoreController::SwitchGroup(int index) {
    activeTabIndex = index;
    for (auto& tab : tabs)
        if (tab.tab)
            if (auto* shape = tab.tab->GetComponent<kit::PanelShape>()) shape->look = kit::PanelLook::Plain();
    if (index >= 0 && index < static_cast<int>(tabs.size()) && tabs[static_cast<size_t>(index)].tab)
        if (auto* shape = tabs[static_cast<size_t>(index)].tab->GetComponent<kit::PanelShape>())
            shape->look = kit::PanelLook::Selected();
}

void StoreController::Update() {
    // fadeRate is the change of alpha per second, which keeps the fade independent of the frame
    // rate: a rate of 5 and a frame of 0.05 s give a step of 0.25, so a full fade takes four
    // frames.
    const float step = fadeRate * static_cast<float>(GetWorld().Time().deltaTime);
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        CanvasGroup* group = tabs[static_cast<size_t>(i)].contents.TryGet();
        if (!group) continue;
        const bool active = i == activeTabIndex;
        // The page coming in and the one going out move in the same frame, so they cross-fade; the
        // clamp lets every page run through this each frame without leaving 0 to 1.
        group->alpha = std::clamp(group->alpha + (active ? step : -step), 0.0f, 1.0f);
        // Switches at once rather than at the end of the fade, so a page that is still fading out
        // no longer catches taps.
        group->blocksRaycasts = active;
    }
}

// The open page may handle the button itself, as the detail page does to return to the list;
// otherwise the button leaves the screen.
void StoreController::BackButton() {
    if (activeTabIndex >= 0 && activeTabIndex < static_cast<int>(tabs.size()) &&
        tabs[static_cast<size_t>(activeTabIndex)].backClickOverride) {
        tabs[static_cast<size_t>(activeTabIndex)].backClickOverride();
        return;
    }
    if (backClickMain) backClickMain();
}

// A save set from outside wins; otherwise the shared service must already hold one, since its
// pointer is dereferenced unchecked.
SaveState& StoreMusicGroup::Save() const { return save ? *save : *DbLifetime::Service().save; }

void StoreMusicGroup::Start() { StartRoutine(Build()); }

// Runs as a routine from Start: first every item gets its cover key, ownership and name, then the
// tiles are made one per frame. Since items is read across frames and tiles keep pointers into it,
// it must be filled before Start and not change size afterwards.
Routine StoreMusicGroup::Build() {
    TrackUnlockStorage unlocks(Save());
    SongMeta* songs = SongMeta::CommonInstance();
    for (auto& item : items) {
        item.display = item.key + "/cover";
        // One unlocked difficulty is enough to show the track as purchased.
        item.got = unlocks.IsAnyDifficultyUnlocked(item.key);
        // Without a catalogue the key serves as the name; with one that lacks the track, the error
        // is logged and the item keeps the name it had.
        const SongMeta::Item* meta = songs ? songs->FindTrack(item.key) : nullptr;
        if (meta) item.name = meta->title;
        else if (songs) log::Error("Store item '{}' is no track of the catalogue", item.key);
        else item.name = item.key;
    }
    // Two tiles a row; each new row goes first, so later rows stand above earlier ones.
    Object* row = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % 2 == 0) {
            Object& line = root->AddChild("Row");
            line.AddComponent<RectTransform>().sizeDelta = {1792, 240};
            line.AddComponent<LayoutElement>().preferredHeight = 240.0f;
            line.SetSiblingIndex(0);
            row = &Node(line).Add("Tiles", kit::Row{.anchor = Anchor::Left, .gap = theme::kGapWide}).Get();
        }
        // Held by unique_ptr so that the tile's address stays the same when the list grows; the
        // click handler below keeps that address.
        auto tile = std::make_unique<PurchasableTile>();
        PurchasableTile* t = tile.get();
        t->item = &items[i];
        Node rowNode(*row);
        auto button = rowNode.Add("Tile", kit::Button{.raw = "", .size = {880, 240}});
        t->root = &button.Get();
        Node pic = button.Add("Cover", kit::Box{.anchor = Anchor::Left, .offset = {24, 0}, .size = {192, 192}});
        auto& image = pic.Get().AddComponent<Image>();
        image.color = theme::kPanelHigh;
        // The cover lies on top of the button and must not catch the taps meant for it.
        image.raycastTarget = false;
        pic.Get().AddComponent<AssetPicture>().Show(items[i].display);
        t->name = button.Add("Name", kit::Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {240, -40},
                                               .size = {600, 64}, .type = theme::kTypeBody, .prose = true, .bold = true})
                      .TextLabel();
        Node icon = button.Add("Icon", kit::Box{.anchor = Anchor::BottomLeft, .offset = {248, 56}, .size = {36, 36}});
        icon.Get().AddComponent<Image>().color = theme::kOrange;
        // Turned by 45 degrees, the plain square becomes a diamond.
        icon.Get().GetTransform().SetLocalEuler({0, 0, 45});
        t->priceIcon = &icon.Get();
        t->price = button.Add("Price", kit::Figure{.value = "", .anchor = Anchor::BottomLeft, .offset = {304, 36},
                                                   .size = {400, 72}, .type = theme::kTypeTitle, .color = theme::kOrange,
                                                   .align = Align::Left})
                       .TextLabel();
        Node got = button.Add("Got", kit::Box{.anchor = Anchor::BottomRight, .offset = {-32, 40}, .size = {48, 48}});
        got.Get().AddComponent<Image>().color = theme::kCyan;
        t->gotMark = &got.Get();
        Ref<StoreMusicGroup> self(this);
        // The tile belongs to this group, so the handler checks that the group still exists before
        // it touches t.
        button.OnClick(Watch(), [self, t] {
            if (self) self->OnClickItem(*t);
        });
        t->Draw();
        tiles.push_back(std::move(tile));
        // Spreads the work over the frames instead of building the whole shelf in one.
        co_await NextFrame{};
    }
    built_ = true;
}

void StoreMusicGroup::Update() {
    if (preview_) preview_->Step();
    // Page 2 is the detail page; the object is active just while that page is the chosen one.
    if (bgmBlocking && storeController) bgmBlocking->SetActive(storeController->activeTabIndex == 2);
}

// Points the price tag and current at the tapped tile, then fills the detail page from the
// catalogue. A track the catalogue lacks is logged and the page does not open.
void StoreMusicGroup::OnClickItem(PurchasableTile& tile) {
    priceTag.item = tile.item;
    priceTag.Draw();
    current = &tile;
    SongMeta* songs = SongMeta::CommonInstance();
    const SongMeta::Item* meta = songs ? songs->FindTrack(tile.item->key) : nullptr;
    if (!meta) {
        log::Error("Store item '{}' is no track of the catalogue", tile.item->key);
        return;
    }
    if (title) title->SetText(meta->title);
    if (musician) musician->SetText(meta->musician);
    if (illustrator) illustrator->SetText("曲绘：" + meta->illustrator);
    if (cover)
        if (auto* picture = cover->GetObject().GetComponent<AssetPicture>()) picture->Show(tile.item->display);
    if (purchaseButton) purchaseButton->SetInteractable(!tile.item->got);
    // The position of a label is its difficulty; one without a chart shows "-" in place of a
    // level, which also clears the value of the track shown before.
    for (size_t d = 0; d < difficultyTexts.size(); ++d) {
        if (!difficultyTexts[d]) continue;
        const auto* chart = ChartOfDifficultyOrNull(*meta, static_cast<EDifficulty>(d));
        difficultyTexts[d]->SetText(chart ? std::to_string(chart->level) : "-");
    }
    // Comes last, so the page starts to fade in with the new track's texts already set.
    if (storeController) storeController->SwitchGroup(2);
}

// Reads the balance from the save on each call, so it reflects earlier purchases. An exact match
// is enough: 900 particles buy a track priced 900.
bool StoreMusicGroup::CanPurchase(const PurchasableTile& tile) const {
    return DictStorage(Save()).DataParticle() >= tile.item->price;
}

void StoreMusicGroup::ConfirmPurchasing() {
    if (current) Confirm(*current);
}

// Does nothing for a track already owned, replays the toast when the balance is too low, and
// otherwise asks first; the payment waits for the dialog's answer.
void StoreMusicGroup::Confirm(PurchasableTile& tile) {
    if (tile.item->got) return;
    if (!CanPurchase(tile)) {
        StartRoutine(ReplayToast());
        return;
    }
    const std::string body = FormatText(UiText("dialog_body_confirm_purchase_deprecated"), "", tile.item->price,
                                        "数据颗粒", tile.item->name);
    Ref<StoreMusicGroup> self(this);
    PurchasableTile* t = &tile;
    auto ok = [self, t] {
        // Checked again because the answer comes later: by then the group may be gone, the track
        // bought or the balance spent. The group is tested first, as the tile lives and dies with
        // it.
        if (!self || t->item->got || !self->CanPurchase(*t)) return;
        ReportOnly port(self->report);
        // The price is taken as a negative gift, -900 for a track at 900. The payment comes before
        // the unlock in DoPurchase.
        PlayerHelper(self->Save(), &port, nullptr).GiveOrTakeDataParticles(-t->item->price, false, true);
        self->DoPurchase(*t);
    };
    // A confirm function set from outside takes the dialog's place and gets the same texts and the
    // same action.
    if (confirm) confirm(UiText("dialog_title_confirm"), body, ok);
    else StartRoutine(ui::Dialogs::Confirm(UiText("dialog_title_confirm"), body, ok, ""));
}

// Switches the toast off and, two frame ends later, on again, so that a second refused purchase
// shows it anew even if it is still active.
Routine StoreMusicGroup::ReplayToast() {
    if (!notAffordableToast) co_return;
    notAffordableToast->SetActive(false);
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    notAffordableToast->SetActive(true);
}

// Hands over the track without checking or charging the balance, so the caller must have done
// both. The save is written first, then the tile and the price tag are redrawn from the shared
// item, and the button is turned off against a second purchase.
void StoreMusicGroup::DoPurchase(PurchasableTile& tile) {
    TrackUnlockStorage(Save()).Unlock(tile.item->key, 3);
    tile.item->got = true;
    tile.Draw();
    priceTag.Draw();
    if (purchaseButton) purchaseButton->SetInteractable(false);
}

// Plays the current track's preview, for example "s/slash/preview". The player is made on first
// use and is stepped from Update from then on.
void StoreMusicGroup::PreviewPlay() {
    if (!current) return;
    if (!preview_) preview_ = std::make_unique<PreviewPlayer>(GetWorld());
    preview_->Play(current->item->key + "/preview", false, this);
}

// The components are linked and filled here before their Start and Update need them: Build relies
// on items and root, and OnClickItem on the detail widgets.
void BuildOldStoreScene(Scene& scene) {
    World::Batch batch(scene.GetWorld());
    scene.CreateRoot("Camera").AddComponent<Camera>().backgroundColor = theme::kInk;
    Object& canvas = scene.CreateRoot("Canvas");
    Node rootNode = kit::MakeCanvas(canvas);
    rootNode.Add("Backdrop", kit::Backdrop{});
    auto& controller = canvas.AddComponent<StoreController>();
    auto& music = canvas.AddComponent<StoreMusicGroup>();
    music.storeController = &controller;
    World* world = &scene.GetWorld();
    controller.backClickMain = [world] { LeaveTo(*world, "Scenes/Menu"); };
    // Without a backend, report stays empty and purchases change the local save alone.
    if (BackendAPI* api = world->TryService<BackendAPI>())
        music.report = [api](int amount) { api->Run(api->AddEco("dp", amount)); };
    // The shelf: the free singles at their prices.
    for (const char* key : {"s/traxxendenza", "s/slash", "s/shinovazal", "s/emancipator"})
        music.items.push_back({.key = key, .price = 900});
    // Goes by position: index 3 is the last key of the list above, so reordering the keys would
    // give the higher price to another track.
    music.items[3].price = 1200;

    Node screen = rootNode.Add("Screen", kit::Box{.anchor = Anchor::Fill});
    Ref<StoreController> target = &controller;
    auto back = screen.Add("Back", kit::IconButton{.icon = kit::Icon::Back, .anchor = Anchor::TopLeft,
                                                   .offset = {theme::kMargin - 24, -40}, .framed = false});
    back.OnClick(controller.Watch(), [target] {
        if (target) target->BackButton();
    });
    screen.Add("Title", kit::Text{.text = "store_button", .anchor = Anchor::TopLeft, .offset = {theme::kMargin + 112, -48},
                                  .size = {1200, 96}, .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    // Pages share one place and size and start transparent; StoreController::Update brings in the
    // chosen one.
    auto addPage = [&](const char* name) {
        Node page = screen.Add(name, kit::Box{.anchor = Anchor::Bottom, .offset = {0, 40}, .size = {2400, 1160}});
        auto& group = page.Get().AddComponent<CanvasGroup>();
        group.alpha = 0.0f;
        return page;
    };
    Node list = addPage("Music");
    Node shelf = list.Add("Shelf", kit::Box{.anchor = Anchor::Top, .size = {1792, 900}});
    // Rows keep the 240 set by their LayoutElement: four tracks make two rows, 240 + 32 + 240 =
    // 512 of the shelf's 900.
    auto& column = shelf.Get().AddComponent<VerticalLayoutGroup>();
    column.spacing = 32.0f;
    column.controlChildHeight = true;
    column.childForceExpandHeight = false;
    column.childForceExpandWidth = false;
    column.childAlignment = ChildAlignment::UpperCenter;
    music.root = &shelf.Get();
    Node toast = list.Add("Toast", kit::Panel{.anchor = Anchor::Bottom, .offset = {0, 40}, .size = {1200, 112}});
    toast.Add("Text", kit::Text{.text = "dialog_body_no_enough_data_particles", .size = {1120, 80},
                                .align = Align::Centre, .prose = true});
    toast.Get().SetActive(false);
    music.notAffordableToast = &toast.Get();
    // An empty page that holds index 1, so that the detail page sits at index 2, the number
    // OnClickItem and StoreMusicGroup::Update use.
    Node spare = addPage("Spare");
    Node detail = addPage("Detail");
    // The order here defines the page indices. No page has a tab button, so SwitchGroup finds no
    // looks to change; the detail page's own back action leads to the list at index 0.
    controller.tabs = {{nullptr, list.Get().GetComponent<CanvasGroup>(), {}},
                       {nullptr, spare.Get().GetComponent<CanvasGroup>(), {}},
                       {nullptr, detail.Get().GetComponent<CanvasGroup>(), [target] {
                            if (target) target->SwitchGroup(0);
                        }}};
    Node art = detail.Add("Cover", kit::Box{.anchor = Anchor::Left, .offset = {120, 80}, .size = {720, 720}});
    music.cover = &art.Get().AddComponent<Image>();
    music.cover->color = theme::kPanelHigh;
    // OnClickItem finds this component through the cover's object and shows the picture with it;
    // without it the cover would stay a plain panel.
    art.Get().AddComponent<AssetPicture>();
    music.title = detail.Add("Title", kit::Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {960, -120},
                                                .size = {1300, 96}, .type = theme::kTypeHeading, .prose = true, .bold = true})
                      .TextLabel();
    music.musician = detail.Add("Musician", kit::Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {960, -224},
                                                      .size = {1300, 64}, .type = theme::kTypeBody,
                                                      .color = theme::kDimText, .prose = true})
                         .TextLabel();
    music.illustrator = detail.Add("Illustrator", kit::Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {960, -300},
                                                            .size = {1300, 56}, .type = theme::kTypeSmall,
                                                            .color = theme::kDimText, .prose = true})
                            .TextLabel();
    Node levels = detail.Add("Levels", kit::Row{.anchor = Anchor::TopLeft, .offset = {960, -400}, .gap = theme::kGapWide});
    // Pushed in order of difficulty, 0 to 2, because OnClickItem reads the position in the list as
    // the difficulty.
    for (int d = 0; d < 3; ++d) {
        Node box = levels.Add("Level", kit::Panel{.size = {280, 160}, .look = kit::PanelLook::Tinted(theme::kDifficulty[static_cast<size_t>(d)])});
        music.difficultyTexts.push_back(box.Add("Value", kit::Figure{.value = "-", .size = {240, 120},
                                                                    .color = theme::kDifficulty[static_cast<size_t>(d)],
                                                                    .align = Align::Centre})
                                            .TextLabel());
    }
    // The tag gets a price label and nothing else; Draw skips the widgets it lacks.
    music.priceTag.price = detail.Add("Price", kit::Figure{.value = "", .anchor = Anchor::BottomLeft, .offset = {960, 220},
                                                          .size = {600, 96}, .type = theme::kTypeTitle,
                                                          .color = theme::kOrange, .align = Align::Left})
                               .TextLabel();
    Ref<StoreMusicGroup> group = &music;
    auto preview = detail.Add("Preview", kit::Button{.text = "store_preview", .anchor = Anchor::BottomRight,
                                                    .offset = {-560, 60}, .size = {360, 128}});
    preview.OnClick(music.Watch(), [group] {
        if (group) group->PreviewPlay();
    });
    auto buy = detail.Add("Buy", kit::PrimaryButton{.text = "purchase", .anchor = Anchor::BottomRight,
                                                   .offset = {-120, 60}, .size = {400, 128}, .type = theme::kTypeBody});
    music.purchaseButton = &buy.Widget();
    buy.OnClick(music.Watch(), [group] {
        if (group) group->ConfirmPurchasing();
    });
    // A tiny object whose active state is its whole use here; it starts off, and
    // StoreMusicGroup::Update switches it with the detail page.
    Node blocking = detail.Add("Music off", kit::Box{.size = {1, 1}});
    blocking.Get().SetActive(false);
    music.bgmBlocking = &blocking.Get();
}

}  // namespace zv
