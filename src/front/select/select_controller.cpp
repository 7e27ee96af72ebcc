/*
 * Runs the song list: it gathers the tracks of the current album, filters, orders and shows them,
 * and keeps the detail panel, background, cover and preview sound in step with the selected entry.
 * Opening defers a refresh, which builds `sortedMetaList` and selects a first row; rows, lookups
 * and the random pick work on that list. Two long-running loops watch `selectedAddress` and load
 * cover and preview when it changes. Starting stores track and difficulty for the prepare panel,
 * then goes there or into a story not yet seen. The album index lives in the hand-over state,
 * where other screens can set it.
 */
#include "front/select/select_controller.h"

#include "core/scenes/data_bus.h"
#include "front/boot/front_services.h"
#include "front/menu/album_rules.h"
#include "front/menu/carnival_button.h"
#include "front/title/story_entry.h"

#include "base/log.h"
#include "base/text_format.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/grade.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/storage_service.h"
#include "core/scenes/scene_man.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/recycling_list.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scrollbar.h"
#include "front/select/front_ports.h"
#include "front/select/select_look.h"
#include "front/select/select_worker.h"
#include "front/select/song_item.h"
#include "online/backend/backend_api.h"
#include "play/audio/menu_music.h"
#include "progress/achievement_hooks.h"
#include "progress/player_helper.h"
#include "progress/reward_step.h"
#include "ui/common/ui_manager.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/difficulty_item.h"
#include "ui/widgets/panel_shape.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

namespace zv::front {
namespace {

// Length of one roll of the list in `RollToItemByIndex`.
constexpr float kRollSeconds = 0.25f;
// Number of difficulties, 0 to 4, whose records are checked for the intro video default.
constexpr int kStatusCount = 5;

GlobalStaticInfo* Info() { return GlobalStaticInfo::Instance(); }

// The side-story background table, by the track's product kind.
std::optional<std::string> SideStoryBackground(const SongMeta::Item& track) {
    // Pairs of product number and picture. Several products may share one picture: 67 and 70 both
    // give side23.
    static const std::pair<int, const char*> kRows[] = {
        {41, "illust/side10"}, {42, "illust/side11"}, {49, "illust/side13"}, {63, "illust/side22"},
        {67, "illust/side23"}, {70, "illust/side23"}, {68, "illust/side24"}, {71, "illust/side24"},
        {73, "illust/side27"}, {74, "illust/side28"}, {75, "illust/side29"}, {76, "illust/side30"},
        {78, "illust/side31"}, {79, "illust/side32"}, {82, "illust/sideTSL"}, {83, "illust/sideTSL"},
        {84, "illust/sideTSL"}, {94, "illust/side42"}, {89, "illust/side38"}};
    // Tested before the table, so this track gets its picture whatever its product number is.
    if (track.address == kWheel) return "illust/sideTSL";
    for (const auto& [kind, key] : kRows) {
        if (int(track.fromProductType) == kind) return key;
    }
    return std::nullopt;
}

// The order of the tests matters: a track of album 4 gets side13 even if its address is named
// further down. No match leaves the choice to the caller.
std::optional<std::string> SingleBackground(const SongMeta::Item& track) {
    const int album = int(track.fromFreeDataSingleAlbum);
    if (album == 4) return "illust/side13";
    if (track.address == "s/letyoudive") return "illust/side10";
    if (track.address == "s/ouverture") return "illust/side11";
    if (track.address == kStormyRage) return "illust/stormyragebg";
    if (track.address == "s/withu") return "illust/side28";
    if (album == 6) return "illust/side30";
    if (album == 8) return "illust/sideTSL";
    return std::nullopt;
}

// Starts fast and slows towards the end. From 0 to 1, p = 0.5 gives 0.75 and p = 1 gives exactly
// 1. Callers keep p between 0 and 1, as beyond 1 the curve turns back.
float EaseOutQuad(float from, float to, float p) { return from - (to - from) * p * (p - 2.0f); }

}  // namespace

// Returns a reference, so callers read and write the shared value itself. A negative index means
// that no album is chosen and the list holds all tracks.
int& SelectController::CurrentAlbumIndex() { return handover::SelectController::currentAlbumIndex; }

namespace {
// Built on first use; the empty optional means "not built yet" and differs from an empty map.
std::optional<std::unordered_map<std::string, std::string>>& ChapterMap() {
    static std::optional<std::unordered_map<std::string, std::string>> map;
    return map;
}
}  // namespace

// The save is consulted only while building. If section 4-8 is unlocked later, main04 keeps its
// old picture until `ResetChapterToIllust` is called.
const std::unordered_map<std::string, std::string>& SelectController::ChapterToIllust(StorageService* storage) {
    auto& map = ChapterMap();
    if (!map) {
        const bool fourEight = storage && storage->save && storage->StoryUnlock().IsUnlocked("4-8");
        map = std::unordered_map<std::string, std::string>{
            {"main00", "illust/实验室外-1"},
            {"main01", "illust/城镇场景01-1"},
            {"main02", "illust/00120白夜log"},
            {"main03", "illust/00131薄雾笼罩的山林场景"},
            {"main04", fourEight ? "illust/0014气象塔外围（晴）" : "illust/stormyragebg"}};
    }
    return *map;
}

// The next `ChapterToIllust` call builds the map anew. References it returned earlier are no
// longer valid after this.
void SelectController::ResetChapterToIllust() { ChapterMap().reset(); }

// Answers null also when the service exists but holds no save, so callers need a single test
// before they read from it.
StorageService* SelectController::Storage() const {
    StorageService* storage = FrontStorage(GetWorld());
    return storage && storage->save ? storage : nullptr;
}

FrontPorts* SelectController::Ports() const { return FrontPortsOf(GetWorld()); }

// The catalogue from the ports takes precedence; the entries in `sortedMetaList` point into
// whichever one is used.
SongMeta* SelectController::Songs() const {
    if (FrontPorts* ports = Ports(); ports && ports->songs) return ports->songs;
    return SongMeta::CommonInstance();
}

// A true answer also means that the info object exists, which `RefreshList` relies on when it
// reads the signal.
bool SelectController::Carnival() const {
    return Info() != nullptr && Info()->carnivalSignal != ECarnivalSignal::None;
}

// An empty string stands for carnival mode, a negative index and an index past the end of the
// album list. A non-empty result therefore proves that the index is valid.
std::string SelectController::ListScopedId() const {
    if (Carnival() || CurrentAlbumIndex() < 0) return "";
    ArrangedAlbumMeta* albums = ArrangedAlbumMeta::CommonInstance();
    if (FrontPorts* ports = Ports(); ports && ports->albums) albums = ports->albums;
    if (!albums || CurrentAlbumIndex() >= int(albums->arrangedAlbums.size())) return "";
    return albums->arrangedAlbums[size_t(CurrentAlbumIndex())].scopedId;
}

// Gives the name under which the last selection is remembered, so carnival mode, the full list and
// each album keep separate memories.
std::string SelectController::ArrangedScopedIdIncludingAll() const {
    if (Carnival()) return "data_mining";
    const std::string id = ListScopedId();
    return id.empty() ? "all" : id;
}

// A track without an entry has mask 0, which means nothing unlocked.
int SelectController::MaskOf(const std::string& address) const {
    const auto found = difficultyUnlockMaskDict.find(address);
    return found == difficultyUnlockMaskDict.end() ? 0 : found->second;
}

// Searches the shown list, not the catalogue, so a track that was filtered out gives null even
// while its address is still selected. The pointer is not owned.
const SongMeta::Item* SelectController::Selected() const {
    if (selectedAddress.empty()) return nullptr;
    for (Entry e : sortedMetaList) {
        if (e->address == selectedAddress) return e;
    }
    return nullptr;
}

// Stores the difficulty and passes it on to the rows that are bound at the moment; a row with a
// negative index shows no entry and is skipped.
void SelectController::SetActiveDifficulty(EDifficulty difficulty) {
    activeDifficulty_ = difficulty;
    RecyclingList* rows = list.TryGet();
    if (!rows) return;
    for (size_t i = 0; i < rows->RowCount(); ++i) {
        Object* row = rows->RowAt(i);
        if (!row || rows->IndexAt(i) < 0) continue;
        if (auto* item = row->GetComponent<SongItemController>()) item->SetDisplayedDifficulty(difficulty);
    }
}

void SelectController::OnEnabled() { Open(); }

// Resets the selection and the sort state, then leaves the real work to two routines. The first
// fills the list, and the second waits for the selection that this produces.
void SelectController::Open() {
    Preferences* prefs = GetWorld().TryService<Preferences>();
    // The stored number is forced into 0 to 4, so a saved 7 becomes 4; without preferences it is
    // 0.
    activeDifficulty_ = EDifficulty(std::clamp(prefs ? prefs->GetInt("last_select_diff", 0) : 0, 0, 4));
    // Makes the next refresh read the album's stored sorting instead of keeping the current one.
    _isFirstTimeRefreshList = true;
    // Has to be empty here, because `DelayedPanelUpdate` takes a non-empty address as the sign
    // that the list has been filled.
    selectedAddress.clear();
    if (RecyclingList* rows = list.TryGet()) {
        SelectController* self = this;
        // The list asks back through these two functions for its row count and row content, so
        // `sortedMetaList` must be final before the list is refreshed.
        rows->count = [self] { return self->Count(); };
        rows->setItem = [self](Object& row, int index) { self->SetItem(row, index); };
    }
    StartRoutine(DelayedRefresh());
    StartRoutine(DelayedPanelUpdate());
    if (Image* bg = currentBackground.TryGet()) bg->color.a = 0.0f;
    if (Object* info = carnivalInfo.TryGet()) info->SetActive(Carnival());
    // Carnival mode plays Chaotic charts, whatever difficulty was remembered.
    if (Carnival()) {
        SetActiveDifficulty(EDifficulty::Chaotic);
    } else if (activeDifficulty_ == EDifficulty::Chaotic) {
        SetActiveDifficulty(activeDifficulty_);
    }
}

// Waits for the end of the frame, so the refresh comes after the other work of the frame in which
// the panel was enabled.
Routine SelectController::DelayedRefresh() {
    co_await EndOfFrame{};
    RefreshList();
}

// Waits until `RefreshList` has selected an entry, then one more frame end, and brings panel,
// background and rows up to date. A list without entries leaves it waiting.
Routine SelectController::DelayedPanelUpdate() {
    SelectController* self = this;
    co_await Until([self] { return !self->selectedAddress.empty(); });
    co_await EndOfFrame{};
    UpdateGlobalInfoDisp();
    if (LastSelectItem) {
        if (const SongMeta::Item* item = Selected()) UpdateTrackBackground(*item);
    }
    SetActiveDifficulty(activeDifficulty_);
}

// Rows are recycled, so the former entry's mask and data are replaced before the row is reset and
// marked as selected or not.
void SelectController::SetItem(Object& row, int index) {
    auto* item = row.GetComponent<SongItemController>();
    if (!item) return;
    item->selectController = this;
    // The list may ask for a row outside the entries; its cover is made clear and nothing is read
    // from `sortedMetaList`.
    if (index < 0 || index >= Count()) {
        if (Image* cover = item->coverImage.TryGet()) cover->color = kClear;
        return;
    }
    if (Image* cover = item->coverImage.TryGet()) cover->color = kWhite;
    const Entry entry = sortedMetaList[size_t(index)];
    item->difficultyUnlockMask = MaskOf(entry->address);
    item->metaItem = entry;
    item->ResetComponent();
    item->SetSelected(entry->address == selectedAddress);
}

// Rebuilds the whole list: album, header, sorting, filter, unlock masks, order, special entries,
// first selection. The steps build on each other; the order needs the masks and the best scores,
// and the special entries go in after sorting.
void SelectController::RefreshList() {
    SongMeta* songs = Songs();
    StorageService* storage = Storage();
    Preferences* prefs = GetWorld().TryService<Preferences>();
    GlobalStaticInfo* info = Info();
    const bool carnival = Carnival();

    // The listed album.
    ArrangedAlbum listed;
    ArrangedAlbumMeta* albums = ArrangedAlbumMeta::CommonInstance();
    if (FrontPorts* ports = Ports(); ports && ports->albums) albums = ports->albums;
    const int index = CurrentAlbumIndex();
    std::vector<std::string> trackIds;
    // An index outside the album list falls through to the full catalogue, as a negative index and
    // carnival mode do.
    if (!carnival && index >= 0 && albums && index < int(albums->arrangedAlbums.size())) {
        listed = albums->arrangedAlbums[size_t(index)];
        // The album's own track list: a main-story album holds the main-story tracks, not every track of the
        // catalogue's default product.
        if (songs) {
            // A failing lookup is logged and leaves no track ids, so the screen stays usable with
            // an empty album.
            try {
                trackIds = GetTrackIds(listed, songs->Items());
            } catch (const std::exception& error) {
                log::Error("album {} has no track list: {}", listed.scopedId, error.what());
            }
        }
    } else {
        if (!carnival && index >= 0) log::Warning("album index {} is not in the album list; all tracks are listed", index);
        listed.type = ArrangedAlbumType::AllAlbum;
        if (songs) {
            for (const SongMeta::Item& item : songs->Items()) trackIds.push_back(item.address);
        }
    }
    const std::string scopedId = carnival ? std::string() : listed.scopedId;

    // Header.
    if (Label* name = albumName.TryGet()) {
        if (carnival) {
            name->SetText(ui::UiText("data_mining"));
        } else if (listed.type == ArrangedAlbumType::AllAlbum && listed.scopedId.empty()) {
            name->SetText(ui::UiText("arranged_album_full_name_all_tracks"));
        } else {
            name->SetText(ui::UiText(listed.fullNameUntranslated));
        }
    }
    if (Label* link = storyLink.TryGet()) {
        if (carnival) link->SetText(ui::UiText("press_to_read_story"));
        // The link is hidden through its alpha, while the button below is switched off as an
        // object, so that an invisible link cannot be pressed.
        link->color.a = carnival || listed.hasSideChapters ? 1.0f : 0.0f;
    }
    if (zv::Button* b = storyButton.TryGet()) b->GetObject().SetActive(carnival || listed.hasSideChapters);

    // Ordering state.
    if (info && info->useInitSort) {
        SortBy = info->initSortBy;
        SortIsUp = !info->initSortByDescending;
    } else if (_isFirstTimeRefreshList && prefs) {
        SortBy = ESortBy(prefs->GetInt(SortByKey(scopedId), 0));
        // The preference stores "descending" as 1, the reverse of `SortIsUp`. Nothing stored means
        // 1, so a new album starts in descending order.
        SortIsUp = prefs->GetInt(SortDescendingKey(scopedId), 1) != 1;
    }
    // Written on each refresh, which is how `NextSort` and `SetSort` get their choice saved
    // without doing it themselves.
    if (prefs) {
        prefs->SetInt(SortByKey(scopedId), int(SortBy));
        prefs->SetInt(SortDescendingKey(scopedId), SortIsUp ? 0 : 1);
    }

    ListFacts facts;
    // Without a save the answer is false for any track, so the filter sees them as locked.
    facts.anyUnlocked = [storage](const std::string& address) {
        return storage && storage->TrackUnlock().IsAnyDifficultyUnlocked(address);
    };
    facts.carnival = carnival;
    if (storage) {
        facts.nwadProgressDetected = storage->Dict().GetNWADProgress(0);
        facts.cvProgressDetected = storage->Dict().GetCVProgress(0);
    }
    // Ids become catalogue entries here. Without a catalogue the result is empty, and only special
    // entries can still be added.
    std::vector<Entry> filtered = songs ? FilteredTracks(trackIds, listed.type, *songs, facts) : std::vector<Entry>{};
    if (Label* caption = sortCaption.TryGet()) caption->SetText(ui::UiText(SortCaptionKey(int(SortBy))));
    for (size_t s = 0; s < sortEntries.size(); ++s) {
        // The button of the sorting in use cannot be pressed again.
        if (zv::Button* entry = sortEntries[s].TryGet()) entry->SetInteractable(int(s) != int(SortBy));
    }

    // Unlock masks.
    difficultyUnlockMaskDict.clear();
    if (storage && songs) {
        for (const TrackUnlockStorage::Item& item : storage->TrackUnlock().GetAll()) {
            // A save may know tracks that this catalogue lacks; they get no mask.
            if (songs->FindTrack(item.Id) == nullptr) continue;
            // Keeps the five lowest bits, one for each of the five difficulties: a stored 0x3f
            // becomes 0x1f.
            difficultyUnlockMaskDict[item.Id] = item.difficultyUnlockMask & 0x1f;
        }
    }
    if (carnival) {
        // Sets bit 4 for the tracks already in the map, so 0x01 becomes 0x11. A track without an
        // unlock entry is not added and stays at 0.
        for (auto& [address, mask] : difficultyUnlockMaskDict) mask |= 0x10;
    }

    BestMap best;
    if (storage) {
        // Keyed by chart address; if two records share one, the later one counts. Empty records
        // are left out.
        for (const BestScoreRecord& record : storage->BestScore().AllRecords(true)) {
            if (record) best[record->chartAddress] = record;
        }
    }
    // Holds pointers to the mask map and to the local score map, so it is good for this one call
    // and must not be kept.
    OrderInputs order{SortBy, SortIsUp, activeDifficulty_, &difficultyUnlockMaskDict, &best};
    sortedMetaList = OrderEntries(std::move(filtered), order);

    const SpecialEntries special = WhichSpecialEntries(listed.type, scopedId, facts);
    // Put at the front after sorting, so no sort order can move it. The member owns the entry and
    // creates it once, since list and rows keep a bare pointer to it.
    if (special.stormy) {
        if (!fakeStormyRage_) {
            fakeStormyRage_ = std::make_unique<SongMeta::Item>();
            fakeStormyRage_->title = "???";
            fakeStormyRage_->musician = "???";
            fakeStormyRage_->address = std::string(kFakeStormyRage);
            fakeStormyRage_->difficultyLockList.clear();
        }
        sortedMetaList.insert(sortedMetaList.begin(), fakeStormyRage_.get());
    }
    // Inserted last and at the front, so it stands above the other special entry when both are
    // present.
    if (special.wheel) {
        if (!lockWheel_) {
            lockWheel_ = std::make_unique<SongMeta::Item>();
            for (std::string* field : {&lockWheel_->title, &lockWheel_->bpm, &lockWheel_->genre, &lockWheel_->musician,
                                       &lockWheel_->illustrator, &lockWheel_->comment}) {
                *field = "???";
            }
            lockWheel_->address = std::string(kLockWheel);
            lockWheel_->difficultyLockList.clear();
        }
        sortedMetaList.insert(sortedMetaList.begin(), lockWheel_.get());
    }

    log::Info("itemCount={}", sortedMetaList.size());
    // Hidden until `RollToItemByIndex` has brought the first row into view, so the list is not
    // seen jumping.
    if (CanvasGroup* group = listGroup.TryGet()) group->alpha = 0.0f;
    if (RecyclingList* rows = list.TryGet()) rows->Refresh();
    // With nothing to select, the rest is skipped; the hand-over flags read below then stay set
    // for a later refresh.
    if (sortedMetaList.empty()) return;

    // Collects the wishes for the first row, such as the remembered address or a jump to the top;
    // `FirstIndex` weighs them against each other.
    FirstIndexInputs first;
    first.last = prefs ? prefs->GetString(LastSelectKey(ArrangedScopedIdIncludingAll()), "") : "";
    first.useInitSort = info && info->useInitSort;
    first.firstForcePlay = carnival && info->carnivalSignal == ECarnivalSignal::FirstForcePlay;
    first.needSelectTSL = needSelectTSL;
    first.listIsTSL = scopedId == "pureAlbumTSL";
    first.needToTrackListTop = GlobalStaticInfo::NeedToTrackListTop;
    // The wish is used up only when the TSL album is really listed, so it survives a refresh of
    // another list.
    if (needSelectTSL && first.listIsTSL) needSelectTSL = false;
    // Copied into `first` just above and then cleared, so that it acts on one refresh only.
    GlobalStaticInfo::NeedToTrackListTop = false;
    const int shown = FirstIndex(sortedMetaList, difficultyUnlockMaskDict, first);

    SongItemClick(shown);
    if (LastSelectItem) {
        if (const SongMeta::Item* item = Selected()) UpdateTrackBackground(*item);
    }
    // The worker is a separate component on which the cover and preview loops keep going; without
    // it just the roll runs, on this controller. The loops set their started flags themselves, so
    // a later refresh does not start them twice.
    if (auto* worker = pWorker ? pWorker->GetComponent<SelectWorker>() : nullptr) {
        if (!isHandleCoverStarted_) worker->StartRoutine(HandleCover());
        if (!isHandlePreviewStarted_) worker->StartRoutine(HandlePreview());
        worker->StartRoutine(RollToItemByIndex(shown));
    } else {
        StartRoutine(RollToItemByIndex(shown));
    }
    // Up to six entries the scrollbar is hidden.
    if (Scrollbar* bar = scrollbar.TryGet()) bar->GetObject().SetActive(sortedMetaList.size() > 6);
    // Cleared only here, as the sorting and the first row both had to read it.
    if (info) info->useInitSort = false;
    _isFirstTimeRefreshList = false;
}

// Selects by position for the program itself, after a refresh or a random pick. Unlike a click on
// a row it neither unlocks nor changes scene, and it leaves the background to the caller.
void SelectController::SongItemClick(int index) {
    if (index < 0 || index >= Count()) {
        log::Warning("Invalid Album index: {}, max allowed is {}", index, Count() - 1);
        return;
    }
    // Keeps a call that arrives while a selection is being made from starting another inside it.
    if (_lock) return;
    _lock = true;
    const Entry entry = sortedMetaList[size_t(index)];
    // Must be set before `UpdateAlbumToStory`, which looks the track up by this address.
    LastSelectItem = entry->address;
    UpdateAlbumToStory();
    selectedAddress = entry->address;
    // A lock entry has no charts to choose from, so the difficulty is fixed to Massive.
    if (IsLockAddress(entry->address)) {
        SetActiveDifficulty(EDifficulty::Massive);
    } else {
        // If the track has no chart of the current difficulty, its first chart decides: with the
        // current one at 3 and charts for 0, 1 and 2 listed in that order, it becomes 0. The
        // stored preference is left alone.
        if (ChartOfDifficultyOrNull(*entry, activeDifficulty_) == nullptr && !entry->charts.empty()) {
            SetActiveDifficulty(entry->charts.front().difficulty);
        }
        UpdateItemsSelection();
    }
    UpdateGlobalInfoDisp();
    _lock = false;
}

// Compares addresses rather than row positions, so it stays right after recycling and sorting.
// Inactive rows and rows without an entry are passed over.
void SelectController::UpdateItemsSelection() {
    RecyclingList* rows = list.TryGet();
    if (!rows) return;
    for (size_t i = 0; i < rows->RowCount(); ++i) {
        Object* row = rows->RowAt(i);
        if (!row || !row->ActiveInHierarchy()) continue;
        auto* item = row->GetComponent<SongItemController>();
        if (item && item->metaItem) item->SetSelected(item->metaItem->address == selectedAddress);
    }
}

// Handles the player's click on a row. Special entries have their own actions and return early;
// for the others the first click selects, and a click on the row already selected tries to unlock
// it.
void SelectController::SongItemClick(SongItemController& item) {
    if (!item.metaItem) return;
    const std::string address = item.metaItem->address;
    if (IsSpecialAddress(address)) {
        StorageService* storage = Storage();
        if (address == kFakeStormyRage) {
            // Both the title and the background must be set; with just one of them the click has
            // no effect.
            const bool open = storage && storage->Dict().CurrentTitle().achievement == "SRainWalker" &&
                              storage->Dict().CurrentBackground() == "BGEverlastingRain";
            if (open) {
                log::Info("进入伪3.5章节场景");
                if (SceneMan* man = SceneMan::Instance()) man->IssueTransition("Scenes/StormyRageChapter", false);
            }
        } else if (address == kLockWheel) {
            // Needs the fragment lock in the save. Inside the TSL album the entry is simply
            // selected; from the full list the album is switched and the UI scene loaded again. In
            // other albums nothing happens.
            if (storage && storage->Dict().FragmentLockTSL()) {
                if (CurrentAlbumIndex() != -1 && ListScopedId() == "pureAlbumTSL") {
                    selectedAddress = address;
                    UpdateItemsSelection();
                    UpdateGlobalInfoDisp();
                } else if (CurrentAlbumIndex() == -1) {
                    ArrangedAlbumMeta* albums = ArrangedAlbumMeta::CommonInstance();
                    if (FrontPorts* ports = Ports(); ports && ports->albums) albums = ports->albums;
                    if (albums) {
                        for (size_t i = 0; i < albums->arrangedAlbums.size(); ++i) {
                            if (albums->arrangedAlbums[i].scopedId == "pureAlbumTSL") CurrentAlbumIndex() = int(i);
                        }
                    }
                    // Flag, override pair and signal are set before the scene change, because the
                    // next list reads them while opening.
                    needSelectTSL = true;
                    handover::UIManager::startOverridePN = std::pair{5, 2};
                    if (Info()) Info()->carnivalSignal = ECarnivalSignal::None;
                    if (SceneMan* man = SceneMan::Instance()) man->IssueTransition("Scenes/UI", false);
                }
            }
        } else {
            log::Error("未找到特殊trackID对应逻辑，请检查!");
        }
        return;
    }
    // `LastSelectItem` is set in both cases below, while special entries leave it as it was.
    LastSelectItem = address;
    if (address == selectedAddress) {
        StartRoutine(ItemUnlockThenPanel(Ref<SongItemController>(&item)));
    } else {
        selectedAddress = address;
        // Same fallback as in the selection by index: the track's first chart when the current
        // difficulty is absent.
        if (ChartOfDifficultyOrNull(*item.metaItem, activeDifficulty_) == nullptr && !item.metaItem->charts.empty()) {
            SetActiveDifficulty(item.metaItem->charts.front().difficulty);
        }
        UpdateItemsSelection();
        UpdateTrackBackground(*item.metaItem);
        UpdateGlobalInfoDisp();
        UpdateAlbumToStory();
    }
    // Reported for a first and for a repeated click alike, but not for special entries.
    if (FrontPorts* ports = Ports(); ports && ports->achievements) ports->achievements->CheckShakeTP(address);
}

// Holds the row through a `Ref`, as it may be gone when the routine runs. The panel is refreshed
// after the unlock routine has finished, so it shows the state that results from it.
Routine SelectController::ItemUnlockThenPanel(Ref<SongItemController> item) {
    if (SongItemController* row = item.TryGet()) {
        Routine unlock = row->OnClickUnlockButton();
        co_await std::move(unlock);
    }
    UpdateGlobalInfoDisp();
}

// Words the story link after the last selected track: six product numbers name their relic story,
// and everything else gets the general text. Product 57, for example, puts the translated
// chap_s06_title into the relic sentence.
void SelectController::UpdateAlbumToStory() {
    Label* link = storyLink.TryGet();
    if (!link) return;
    if (Carnival()) {
        link->SetText(ui::UiText("press_to_read_story"));
        return;
    }
    const SongMeta::Item* item = nullptr;
    if (LastSelectItem) {
        for (Entry e : sortedMetaList) {
            if (e->address == *LastSelectItem) item = e;
        }
    }
    static const std::pair<int, const char*> kRelics[] = {{57, "chap_s06_title"}, {58, "chap_s07_title"},
                                                          {60, "chap_s09_title"}, {61, "chap_s10_title"},
                                                          {67, "chap_s13_title"}, {70, "chap_s14_title"}};
    if (item) {
        for (const auto& [kind, key] : kRelics) {
            if (int(item->fromProductType) == kind) {
                link->SetText(FormatText(ui::UiText("press_to_read_relic_story"), ui::UiText(key)));
                return;
            }
        }
    }
    link->SetText(ui::UiText("press_to_read_story"));
}

// Brings the detail panel in line with the selection and difficulty, and writes the album, the
// remembered track and the intro video switch for others to read. The lock entry has a shorter
// path of its own; without a selected entry only the album is written.
void SelectController::UpdateGlobalInfoDisp() {
    GlobalStaticInfo* info = Info();
    if (info && !Carnival() && CurrentAlbumIndex() >= 0) {
        if (const std::string id = ListScopedId(); !id.empty()) {
            info->selectedArrangedAlbum = id;
            ArrangedAlbumMeta* albums = ArrangedAlbumMeta::CommonInstance();
            if (FrontPorts* ports = Ports(); ports && ports->albums) albums = ports->albums;
            // Indexing without a check is fine here, because a non-empty `ListScopedId` has
            // already proved the index valid.
            if (albums) info->selectTrackArrangedAlbumType = int(albums->arrangedAlbums[size_t(CurrentAlbumIndex())].type);
        }
    }
    const SongMeta::Item* p = Selected();
    if (!p) return;
    const EDifficulty active = activeDifficulty_;
    const auto setText = [](const Ref<Label>& label, const std::string& text) {
        if (Label* l = label.TryGet()) l->SetText(text);
    };
    if (kit::CoverArt* art = largeCoverArt.TryGet()) art->look = IsSpecialAddress(p->address) ? UnknownCoverLook() : CoverLookOf(p->address);
    // This entry has no charts, scores or catalogue data, so fixed texts are shown. The return
    // also keeps it from being stored as the last selected track.
    if (p->address == kLockWheel) {
        if (Image* cover = largeCover.TryGet()) cover->color = kClear;
        setText(titleText, p->title);
        setText(musicianText, p->musician);
        setText(bpmText, p->bpm);
        setText(commentText, CommentText(p->comment, p->genre));
        setText(copyrightText, "");
        if (Object* shadow = copyrightShadow.TryGet()) shadow->SetActive(false);
        // Enabled although the entry itself has no chart: `StartClick` replaces it by the real
        // track.
        if (zv::Button* start = startButton.TryGet()) start->SetInteractable(true);
        for (const Ref<kit::DifficultyItemControl>& tabRef : tabs) {
            if (kit::DifficultyItemControl* tab = tabRef.TryGet()) {
                tab->state = tab->difficulty == int(active) ? kit::DifficultyItemControl::State::Selected
                                                            : kit::DifficultyItemControl::State::NotSelected;
                tab->level = "??";
                tab->isLevelPlus = false;
                tab->Refresh();
            }
        }
        if (kit::PanelShape* gradient = startGradient.TryGet()) gradient->look.accent = DifficultyColour(active);
        setText(bestScoreText, "???????");
        setText(gradeText, "");
        setText(badgeText, "");
        return;
    }
    const int mask = MaskOf(p->address);
    StorageService* storage = Storage();
    if (Carnival()) {
        const auto slash = p->address.find_last_of('/');
        // Takes the part after the last slash: "s/zozuv" asks for "ctc_info_zozuv". An address
        // without a slash is used whole.
        setText(infoText, ui::UiText("ctc_info_" + p->address.substr(slash == std::string::npos ? 0 : slash + 1)));
        const bool viewed = storage && storage->StoryUnlock().HasViewed("4-S4");
        // The price falls from 1000 to 100 once section 4-S4 has been viewed. `StartClick` works
        // it out the same way, and the two must agree, or the player pays something other than
        // what is shown.
        const int price = viewed ? 100 : 1000;
        if (Label* coins = coinText.TryGet()) {
            coins->SetText(std::to_string(price));
            // Too few particles lower green and blue to 0.3, which turns the number red. Without a
            // save it stays white.
            const float x = storage && storage->Dict().DataParticle() < price ? 0.3f : 1.0f;
            coins->color = Color{1.0f, x, x, 1.0f};
        }
    }
    setText(titleText, p->title);
    setText(musicianText, p->musician);
    setText(bpmText, p->bpm);
    setText(commentText, CommentText(p->comment, p->genre));
    setText(copyrightText, p->copyright);
    if (Object* shadow = copyrightShadow.TryGet()) shadow->SetActive(!p->copyright.empty());
    if (zv::Button* start = startButton.TryGet()) start->SetInteractable(StartEnabled(mask, active));
    if (Preferences* prefs = GetWorld().TryService<Preferences>()) {
        // `RefreshList` reads this under the same key to find the first row the next time this
        // list is opened.
        prefs->SetString(LastSelectKey(ArrangedScopedIdIncludingAll()), p->address);
    }
    log::Info("last select in {}: {}", ArrangedScopedIdIncludingAll(), p->address);
    for (const Ref<kit::DifficultyItemControl>& tabRef : tabs) {
        kit::DifficultyItemControl* tab = tabRef.TryGet();
        if (!tab) continue;
        const SongMeta::Chart* c = ChartOfDifficultyOrNull(*p, EDifficulty(tab->difficulty));
        // The state depends on three things: whether the chart exists, whether its bit is
        // unlocked, and which difficulty is active.
        tab->state = kit::DifficultyItemControl::State(TabState(c != nullptr, mask, tab->difficulty, active));
        if (tab->difficulty == int(EDifficulty::Zorvane)) {
            // This tab disappears when the track has no such chart, while other tabs stay and show
            // "-". It has to happen before the tabs are laid out below, as inactive ones take no
            // room there.
            if (Object* z = zorvaneTab.TryGet()) z->SetActive(c != nullptr);
        }
        if (c) {
            tab->level = std::to_string(c->level);
            tab->isLevelPlus = c->isPlus;
        } else {
            tab->level = "-";
            tab->isLevelPlus = false;
        }
        if (zv::Button* b = tab->button.TryGet()) b->SetInteractable(c != nullptr);
        tab->Refresh();
    }
    // Places the active tabs from the left without holes: the first at 0, the second at one width
    // plus gap, and so on. A hidden tab does not advance x.
    float x = 0.0f;
    for (const Ref<kit::DifficultyItemControl>& tabRef : tabs) {
        kit::DifficultyItemControl* tab = tabRef.TryGet();
        if (!tab || !tab->GetObject().ActiveSelf()) continue;
        if (auto* rect = tab->GetObject().GetComponent<RectTransform>()) rect->anchoredPosition.x = x;
        x += kTabWidth + kTabGap;
    }
    if (kit::PanelShape* gradient = startGradient.TryGet()) gradient->look.accent = DifficultyColour(active);
    // Scores belong to a chart, not a track, so the query uses the chart address of the active
    // difficulty. Without a record the score shows as 0, and grade and badge stay empty.
    BestScoreRecord best = storage ? storage->BestScore().QueryHighScore(Paddr::Chart(p->address, active)) : nullptr;
    setText(bestScoreText, ScoreText(best ? best->score : 0));
    setText(gradeText, best ? std::string(GradeNames[size_t(kit::Grades::IndexOf(best->score))]) : std::string());
    if (Label* badge = badgeText.TryGet()) {
        std::string text;
        if (best) {
            // Indexed by the badge number that comes from the record's flags; the two empty keys
            // mean that no badge is shown.
            static constexpr const char* kBadges[] = {"result_all_decrypted", "result_full_combo", "", ""};
            const char* key = kBadges[kit::Grades::BadgeIndexFromFlag(best->flags)];
            if (*key) text = ui::UiText(key);
        }
        badge->SetText(text);
    }
    bool spOn = false;
    const bool special = p->address == "s/zozuv" || p->address == "s/vodedadavuz";
    if (special) {
        // The intro video starts switched on until one of the five difficulties has been cleared;
        // a single record with the clear flag turns it off. Without a save it stays on.
        spOn = true;
        if (storage) {
            for (int d = 0; d < kStatusCount; ++d) {
                BestScoreRecord r = storage->BestScore().QueryHighScore(Paddr::Chart(p->address, EDifficulty(d)));
                if (r && (r->flags & BestScoreItem::FLAG_CLR) != 0) spOn = false;
            }
        }
    }
    if (Object* toggle = spShowToggle.TryGet()) toggle->SetActive(special);
    // Set anew each time the panel is refreshed, so a choice made with the switch lasts until the
    // next refresh. The copy in the info object is what the prepare panel reads.
    _spShow = spOn;
    if (info) info->Reappearance = spOn;
    if (Label* l = spShowLabel.TryGet()) l->SetText(ui::UiText(spOn ? "select_intro_video_on" : "select_intro_video_off"));
}

// Changes the switch, its shared copy and the label together, so the three do not drift apart.
void SelectController::SpShowEvent() {
    _spShow = !_spShow;
    if (GlobalStaticInfo* info = Info()) info->Reappearance = _spShow;
    if (Label* l = spShowLabel.TryGet()) l->SetText(ui::UiText(_spShow ? "select_intro_video_on" : "select_intro_video_off"));
}

// Sets the difficulty by the player's own choice, and therefore also stores it, unlike the
// automatic fallback during selection.
void SelectController::DifficultyClick(int difficulty) {
    const EDifficulty d = EDifficulty(std::clamp(difficulty, 0, 4));
    Preferences* prefs = GetWorld().TryService<Preferences>();
    const EDifficulty old = activeDifficulty_;
    // Difficulty, grade and score differ from chart to chart, so their order depends on the active
    // difficulty. A change to or from Massive also counts, whatever the sorting, except in the
    // default order.
    const bool reorders = SortBy == ESortBy::Difficulty || SortBy == ESortBy::Grade || SortBy == ESortBy::Score ||
                          old == EDifficulty::Massive || d == EDifficulty::Massive;
    SetActiveDifficulty(d);
    if (prefs) prefs->SetInt("last_select_diff", int(d));
    if (d != old && reorders && SortBy != ESortBy::Default) RefreshList();
    // Needed also when the list was not rebuilt, since the panel shows level, score and grade of
    // the active difficulty.
    UpdateGlobalInfoDisp();
}

// Goes through the seven sortings in a circle: 5 becomes 6, and 6 becomes 0. The refresh stores
// the result.
void SelectController::NextSort() {
    SortBy = ESortBy((int(SortBy) + 1) % 7);
    RefreshList();
}

void SelectController::SetSort(ESortBy sortBy, bool isUp) {
    SortBy = sortBy;
    SortIsUp = isUp;
    RefreshList();
}

// Draws among the positions that `RandomCandidates` allows for the masks and the active
// difficulty; with none, nothing changes. The roll and the selection use the same index into the
// current list.
void SelectController::RandomClick() {
    const std::vector<int> candidates = RandomCandidates(sortedMetaList, difficultyUnlockMaskDict, activeDifficulty_);
    if (candidates.empty()) return;
    // Static, so the generator is seeded once and goes on from there with each click.
    static std::mt19937 random{std::random_device{}()};
    const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    const int index = candidates[size_t(RandomPick(int(candidates.size()), r))];
    if (auto* worker = pWorker ? pWorker->GetComponent<SelectWorker>() : nullptr) {
        worker->StartRoutine(RollToItemByIndex(index));
    } else {
        StartRoutine(RollToItemByIndex(index));
    }
    SongItemClick(index);
    if (const SongMeta::Item* item = Selected()) UpdateTrackBackground(*item);
}

// Checks everything that can refuse the start before it takes the price, and sets `_started` after
// that, so a refused press can be repeated while an accepted one cannot run twice.
void SelectController::StartClick() {
    if (_started) return;
    // Nothing is taken and nothing starts without a selected entry that has a chart of the difficulty.
    const SongMeta::Item* entry = Selected();
    // The catalogue is passed along because the lock entry carries no charts of its own.
    const SongMeta::Chart* chart = ChartToStart(entry, activeDifficulty_, Songs());
    if (chart == nullptr) {
        log::Warning("start pressed with no chart of {} for '{}'", FullName(activeDifficulty_), selectedAddress);
        return;
    }
    GlobalStaticInfo* info = Info();
    FrontPorts* ports = Ports();
    StorageService* storage = Storage();
    // Only a repeated visit to the carnival costs something. Without a save the balance is
    // unknown, and the start is refused.
    if (info && info->carnivalSignal == ECarnivalSignal::Reentrance) {
        const int price = storage && storage->StoryUnlock().HasViewed("4-S4") ? 100 : 1000;
        if (!storage || storage->Dict().DataParticle() < price) {
            ui::Dialogs::ConfirmNormally(ui::UiText("dialog_title_cannot_exchange"),
                                         ui::UiText("dialog_body_no_enough_data_particles"), nullptr);
            return;
        }
        if (ports && ports->player) ports->player->GiveOrTakeDataParticles(-price, false, true);
    }
    _started = true;
    std::string track = entry->address;
    // From here on the real track's address is used, as the lock address is not one the prepare
    // panel could find in the catalogue.
    if (track == kLockWheel) {
        log::Info("进入特殊歌曲解锁流程\n{} Difficulty: {}", kLockWheel, FullName(activeDifficulty_));
        track = std::string(kWheel);
    }
    // Must be stored before the panels change, because the prepare panel reads the selection as
    // soon as it is enabled.
    if (info) info->SetSelectedTrackAndChart(track, int(chart->difficulty));
    StartRoutine(_load());
}

// Lets the server check the start where a backend exists, then either opens the prepare panel or
// sends the player into a story first, and finally fades the preview out.
Routine SelectController::_load() {
    FrontPorts* ports = Ports();
    bool ok = true;
    if (ports && ports->api) {
        // The callback writes into a local of this routine, which stays alive because the check is
        // awaited before the routine goes on. Without a backend the value stays true.
        bool* flag = &ok;
        RoutineHandle check = ports->api->Run(ports->api->BeforPlayCheck([flag](bool value) { *flag = value; }));
        co_await check;
    }
    if (!ok) {
        // The function is copied into the dialog's callback, so the callback does not have to
        // reach the ports when the dialog closes.
        std::function<void()> quit = ports ? ports->quit : nullptr;
        Routine dialog = ui::Dialogs::Confirm(ui::UiText("dialog_title_warning"), ui::UiText("dialog_body_login_expired"),
                                              [quit] {
                                                  if (quit) quit();
                                              },
                                              "");
        co_await std::move(dialog);
        co_return;
    }
    std::optional<std::string> section;
    if (ports && ports->unviewedStoryForTrack) section = ports->unviewedStoryForTrack(selectedAddress);
    GlobalStaticInfo* info = Info();
    if (info) info->selectedChapter.reset();
    // Carnival mode goes straight to the play, even if the track has a story not yet seen.
    if (!section || Carnival()) {
        GlobalStaticInfo::IsChallengeScene = false;
        if (ui::UIManager* manager = uiManager.TryGet()) {
            manager->TransitionFrom(manager->SelectCanvasGroup.TryGet());
            manager->TransitionTo(manager->PrepareCanvasGroup.TryGet());
            manager->IssueTransition();
        }
    } else {
        // A section can only have come from the ports, so they are known to exist in this branch.
        // The hand-over values are written before the story opens.
        if (info) info->selectedSection = section;
        handover::StorySongSelectionController::retryEnable = true;
        StoryJump jump;
        jump.storyIndex = *section;
        // Without a translation function the section key itself serves as the title.
        jump.storyTitle = ports->sectionTitle ? ports->sectionTitle(*section) : *section;
        jump.returnScene = "Scenes/StoryChapter";
        if (ports->openStory) {
            ports->openStory(jump);
        } else {
            log::Error("no story player to open section {}", *section);
        }
    }
    Routine fade = FadeOutPreview();
    co_await std::move(fade);
}

// Carnival mode leaves for the menu scene. Otherwise the background fades, the carousel is told
// which album was open, and the panels change.
void SelectController::Back() {
    if (Carnival()) {
        if (SceneMan* man = SceneMan::Instance()) man->IssueTransition("Scenes/Menu", false);
        return;
    }
    if (auto* worker = pWorker ? pWorker->GetComponent<SelectWorker>() : nullptr) {
        Ref<Image> bg = currentBackground;
        // Runs on the worker so that it does not depend on this panel staying enabled. The lambda
        // captures nothing and gets the image as a parameter, which the coroutine keeps; captures
        // would vanish with the temporary lambda.
        worker->StartRoutine([](Ref<Image> image) -> Routine {
            float p = 0.0f;
            while (p < 1.0f) {
                co_await NextFrame{};
                Image* img = image.TryGet();
                if (!img) co_return;
                // Adds twice the frame time, so the fade takes half a second. At p = 0.5 the alpha
                // has already fallen to 0.25.
                p = std::min(1.0f, p + 2.0f * float(img->GetWorld().Time().deltaTime));
                img->color.a = EaseOutQuad(1.0f, 0.0f, p);
            }
        }(bg));
    }
    // Called before the transition, so the carousel can prepare itself before it comes into view.
    if (beforeBackToCarousel) beforeBackToCarousel(CurrentAlbumIndex());
    if (ui::UIManager* manager = uiManager.TryGet()) {
        manager->TransitionFrom(2);
        manager->TransitionTo(6);
        manager->IssueTransition();
    }
}

// Leads to the story that goes with the album. Most checks end quietly, as the full list and
// albums without side chapters simply have no story to open.
void SelectController::ToStory() {
    if (Carnival()) {
        ReadCarnivalStories();
        return;
    }
    if (CurrentAlbumIndex() < 0) return;
    ArrangedAlbumMeta* albums = ArrangedAlbumMeta::CommonInstance();
    FrontPorts* ports = Ports();
    if (ports && ports->albums) albums = ports->albums;
    if (!albums || CurrentAlbumIndex() >= int(albums->arrangedAlbums.size())) return;
    const ArrangedAlbum& album = albums->arrangedAlbums[size_t(CurrentAlbumIndex())];
    if (!album.hasSideChapters) {
        log::Info("无信物故事专辑，不作处理");
        return;
    }
    // In such an album each relic belongs to a track, so the last selected track decides the
    // chapter: product 57 opens relic_black_disc. Without a selected track, or with another
    // product, nothing is opened.
    if (album.jumpSeparately) {
        const SongMeta::Item* last = nullptr;
        if (LastSelectItem) {
            for (Entry e : sortedMetaList) {
                if (e->address == *LastSelectItem) last = e;
            }
        }
        static const std::pair<int, const char*> kJumps[] = {{67, "relic_media_player"},
                                                             {70, "relic_stereoscopic_projector"},
                                                             {60, "relic_dezoz_fairweather"},
                                                             {61, "relic_research_journal"},
                                                             {57, "relic_black_disc"},
                                                             {58, "relic_scarlet_fruit"}};
        if (!last) return;
        for (const auto& [kind, chapter] : kJumps) {
            if (int(last->fromProductType) == kind) {
                if (ports && ports->enterChapter) ports->enterChapter(chapter);
                return;
            }
        }
        return;
    }
    // Only a side chapter that the story catalogue holds is entered; the chapter screen has nothing to show else.
    if (!IsSideChapter(album.SideChaptersId)) {
        log::Error("非法故事ID跳转 :{}", album.SideChaptersId);
        return;
    }
    if (ports && ports->enterChapter) ports->enterChapter(album.SideChaptersId);
}

// Prepares the four data-mining scripts for the story player and starts the first one.
void SelectController::ReadCarnivalStories() {
    FrontServices* services = GetWorld().TryService<FrontServices>();
    std::vector<std::any> scripts;
    for (int i = 1; i <= 4; ++i) {
        std::optional<std::string> script;
        if (services && services->storyScript) script = services->storyScript(fmt::format("story/DM-{}", i));
        // A missing script becomes an empty string, so the list keeps four places and each script
        // its position.
        scripts.emplace_back(script.value_or(std::string()));
    }
    if (DataBus::Instance()) {
        // How many of the chain have been read, changed in place by the story player; it stays until taken off.
        DataBus::GetOnNewPassenger(std::make_shared<DataBus::Passenger>(
            "int/DM/read",
            [](DataBus::Passenger::Resolve resolve) {
                // Begins at 1 because the first script is started directly below.
                resolve({std::make_shared<DataBus::PackageVar<int>>(DataBus::PackageVar<int>{1})});
            },
            [](std::function<void()> done) { done(); }, AutoGetOffType::Never));
        // The scripts travel as one group and are dropped after the menu scene has loaded.
        DataBus::GetOnNewPassenger(std::make_shared<DataBus::Passenger>(
            "string/DM-*", [scripts](DataBus::Passenger::Resolve resolve) { resolve(scripts); },
            [](std::function<void()> done) { done(); }, AutoGetOffType::AfterLoadSpecificScene, "Scenes/Menu"));
    }
    // Has to come before the intro starts, so that the story player finds its automatic mode set.
    if (services && services->prepareStory) services->prepareStory(StoryStart{.autoPlayDataMining = true});
    // The cast works because each element was stored as a `std::string`; storing another type
    // above, such as a character pointer, would make it throw.
    const std::string first = std::any_cast<std::string>(scripts.front());
    CarnivalButton::StartCarnivalIntro(services, first, "DM-1", "Scenes/Story");
}

// Picks the picture by the kind of track. No key means that `UpdateTrackBackground` asks
// `albumBackground` for a finished picture instead.
std::optional<std::string> SelectController::BackgroundKeyOf(const SongMeta::Item& track) const {
    if (Carnival()) return "illust/薇岚的避难所";
    switch (track.trackType) {
        case TrackType::FreeMainStoryAlbum:
        case TrackType::PaidMainStoryAlbum: {
            if (track.typeParams.empty()) return std::nullopt;
            const auto& map = ChapterToIllust(Storage());
            // The first type parameter is the chapter, for example "main02". An unknown chapter
            // gives no key.
            const auto found = map.find(track.typeParams[0]);
            return found == map.end() ? std::nullopt : std::optional(found->second);
        }
        case TrackType::PaidSideStoryAlbum:
            return SideStoryBackground(track);
        case TrackType::SpecialSingle:
        case TrackType::FreeDataParticleSingle:
            return SingleBackground(track);
        case TrackType::FreeLevelSingle:
        case TrackType::PaidSingle:
            return std::nullopt;  // the album's own picture, as the carousel shows it
        case TrackType::PaidEventStoryAlbum:
            break;
    }
    // Reached by the event album kind and by values that no case covers.
    log::Error("no background rule for the track kind {} of {}", int(track.trackType), track.address);
    return std::nullopt;
}

// Starts a new background load and thereby makes any earlier one obsolete.
void SelectController::UpdateTrackBackground(const SongMeta::Item& track) {
    // The counter makes the id unique even when the same track is chosen twice, for example
    // "s/zozuv#7" and then "s/zozuv#8". Comparing addresses alone would let two loads both think
    // they are the latest.
    latestLoadingBackground_ = track.address + "#" + std::to_string(++nextBackground_);
    isChangingBackground_ = true;
    const std::optional<std::string> key = BackgroundKeyOf(track);
    SpritePtr ready;
    if (!key && albumBackground) ready = albumBackground(track);
    StartRoutine(LoadBackground(latestLoadingBackground_, key, ready));
}

// Loads a picture, fades it in above the current one, then makes it the current one. After each
// wait it checks whether a newer load has taken over. The arguments are values because the routine
// outlives the call.
Routine SelectController::LoadBackground(std::string id, std::optional<std::string> key, SpritePtr ready) {
    SpriteHandle handle;
    if (key) {
        if (Assets* assets = GetWorld().TryService<Assets>(); assets && assets->Has(*key)) {
            handle = assets->LoadSprite(*key);
            co_await handle;
        }
    }
    const std::string* latest = &latestLoadingBackground_;
    const auto superseded = [latest, &id] { return *latest != id; };
    if (superseded()) {
        // A newer selection owns both pictures now: this load only lets go of its own.
        handle.Release();
        co_return;
    }
    // A failed or absent asset falls back to the picture handed in. If there is none either, both
    // images end up clear.
    SpritePtr sprite = handle.Ready() ? handle.Get() : ready;
    Image* loading = loadingBackground.TryGet();
    if (loading) {
        loading->GetObject().SetActive(true);
        loading->SetSprite(sprite);
        loading->color = sprite ? Color{1, 1, 1, 0} : kClear;
    }
    float q = 0.0f;
    while (q < 1.0f) {
        // The fade lasts 0.15 s: a frame of 0.075 s adds 0.5. The limit of 1 ensures that the last
        // step ends at full alpha.
        q = std::min(1.0f, q + float(GetWorld().Time().deltaTime) / 0.15f);
        if (superseded()) {
            handle.Release();
            co_return;
        }
        if (Image* img = loadingBackground.TryGet(); img && sprite) img->color.a = q;
        if (q < 1.0f) co_await NextFrame{};
    }
    if (superseded()) {
        handle.Release();
        co_return;
    }
    // The former picture is kept until its successor is fully faded in, so an abandoned load
    // leaves the current background untouched.
    currentBackgroundHandle_.Release();
    currentBackgroundHandle_ = handle;
    // Cuts the counter off again: "s/zozuv#7" is noted as "s/zozuv".
    backgroundShownFor_ = id.substr(0, id.find('#'));
    if (Image* current = currentBackground.TryGet()) {
        current->SetSprite(sprite);
        current->color = sprite ? kWhite : kClear;
    }
    // Hidden only after the current image shows the same picture, so the change cannot be seen.
    if (Image* img = loadingBackground.TryGet()) img->GetObject().SetActive(false);
    isChangingBackground_ = false;
}

// Endless loop on the worker: it waits for a new selection, loads its cover and sets it on both
// images. One load runs at a time; a selection made during a load is picked up in the next round,
// because `loaded` then differs from it.
Routine SelectController::HandleCover() {
    if (isHandleCoverStarted_) co_return;
    isHandleCoverStarted_ = true;
    std::string loaded;
    Ref<SelectController> self(this);
    for (;;) {
        const std::string* wanted = &selectedAddress;
        const std::string* have = &loaded;
        const Ref<SelectController>* alive = &self;  // the worker may outlive the controller
        // The test for life must come first, since the pointer to the address leads into the
        // controller and may not be read once that is gone.
        co_await Until([wanted, have, alive] { return !*alive || *wanted != *have; });
        if (!self) co_return;
        loaded = selectedAddress;
        // Special entries have no cover asset; both pictures are cleared so that the former
        // track's cover does not stay.
        if (IsLockAddress(loaded) || loaded == kFakeStormyRage) {
            if (Image* cover = largeCover.TryGet()) cover->color = kClear;
            if (Image* cover = hiddenCover.TryGet()) cover->color = kClear;
            log::Info("Select Special Track,Show un know cover");
            continue;
        }
        Assets* assets = GetWorld().TryService<Assets>();
        if (!assets || !assets->Has(Paddr::Cover(loaded))) {
            // No picture in the content: the drawn cover shows.
            for (const Ref<Image>& imageRef : {largeCover, hiddenCover}) {
                if (Image* cover = imageRef.TryGet()) cover->color = kClear;
            }
            coverHandle_.Release();
            continue;
        }
        SpriteHandle next = assets->LoadSprite(Paddr::Cover(loaded));
        co_await next;
        // Tested again after each wait, before a member is touched.
        if (!self) co_return;
        for (const Ref<Image>& imageRef : {largeCover, hiddenCover}) {
            if (Image* cover = imageRef.TryGet()) {
                cover->SetSprite(next.Ready() ? next.Get() : nullptr);
                cover->color = next.Ready() ? kWhite : kClear;  // the drawn cover shows through
            }
        }
        // Released after both images have received the new sprite, so they do not go on showing
        // one that was let go.
        coverHandle_.Release();
        coverHandle_ = next;
    }
}

// Endless loop on the worker like the cover's: it fades the old preview out, loads the new one and
// plays it once the panel is visible.
Routine SelectController::HandlePreview() {
    if (isHandlePreviewStarted_) co_return;
    isHandlePreviewStarted_ = true;
    Ref<SelectController> self(this);
    // Takes over what the carousel is playing. If the same track is selected here, the loop sees
    // no change and the sound goes on without a break.
    if (carouselPreviewTrackId) currentPreviewTrackId = *carouselPreviewTrackId;
    std::string loaded = currentPreviewTrackId;
    if (!preview_) {
        if (AudioService* audio = GetWorld().TryService<AudioService>()) preview_ = audio->Mixer().CreateSource();
    }
    for (;;) {
        const std::string* wanted = &selectedAddress;
        const std::string* have = &loaded;
        const Ref<SelectController>* alive = &self;  // the worker may outlive the controller
        co_await Until([wanted, have, alive] { return !*alive || (*wanted != *have && !wanted->empty()); });
        if (!self) co_return;
        // Ten steps of 0.03 s make about 0.3 s and bring a full volume of 1 down to 0. A lower
        // start reaches 0 earlier and is held there.
        for (int i = 0; i < 10; ++i) {
            co_await RealSeconds(0.03);
            if (!self) co_return;
            preview_.SetVolume(std::max(0.0f, preview_.Volume() - 0.1f));
        }
        // Read after the fade, so if the player moves on quickly during it, only the last track is
        // loaded.
        loaded = selectedAddress;
        Assets* assets = GetWorld().TryService<Assets>();
        const std::string key = Paddr::Preview(loaded);
        // Without a preview the source stays faded out, and the loop waits for the next selection.
        if (!assets || !assets->Has(key)) continue;
        ClipHandle next = assets->LoadClip(key);
        co_await next;
        if (!self) co_return;
        if (!next.Ready()) continue;
        Object* panel = &GetObject();
        // A load may finish while the panel is hidden; its sound must not start until the panel is
        // active.
        co_await Until([panel, alive] { return !*alive || panel->ActiveInHierarchy(); });
        if (!self) co_return;
        // Stop, new clip, then release of the old handle: in this order the source never holds a
        // clip that has been let go.
        preview_.Stop();
        preview_.SetClip(next.Get());
        previewHandle_.Release();
        previewHandle_ = next;
        // On when the list is already being left; the clip is then set but not started.
        if (!inPreview) {
            preview_.SetLoop(true);
            preview_.SetVolume(1.0f);
            preview_.Play();
        }
        currentPreviewTrackId = loaded;
        // Tells the carousel what is playing now, so that it can take the sound over in turn.
        if (carouselPreviewTrackId) *carouselPreviewTrackId = loaded;
    }
}

// The flag goes up before the first wait, so a preview that finishes loading during the fade is
// not started any more.
Routine SelectController::FadeOutPreview() {
    inPreview = true;
    for (int i = 0; i < 10; ++i) {
        co_await RealSeconds(0.03);
        preview_.SetVolume(std::max(0.0f, preview_.Volume() - 0.1f));
    }
}

// Scrolls smoothly until the entry is centred and brings the hidden list back into view. Several
// rolls can be under way at once; the newest number wins.
Routine SelectController::RollToItemByIndex(int index) {
    Ref<SelectController> self(this);
    RecyclingList* rows = list.TryGet();
    if (!rows) co_return;
    Ref<RecyclingList> rowsRef(rows);
    const float start = std::clamp(rows->VerticalNormalizedPosition(), 0.0f, 1.0f);
    const float y = rows->CentredScrollPosition(index + 1);
    const Rect content = rows->ContentBounds();
    const Rect view = rows->ViewBounds();
    // The list counts 1 as the top and 0 as the bottom. With content 1200 high, a view of 600 and
    // y = 150, the target is 0.75. The lower limit of 1 avoids a division by zero when everything
    // fits into the view.
    const float target = std::clamp(1.0f - y / std::max(content.height - view.height, 1.0f), 0.0f, 1.0f);
    float elapsed = 0.0f;
    // The newest roll is the one whose number is just below `nextEId_`. Roll 4 leaves the counter
    // at 5; once another roll has started it stands at 6, and roll 4 gives up.
    const int id = nextEId_++;
    // Dragging is blocked for the time of the roll, as both would move the same position.
    CanDrag = false;
    if (CanvasGroup* group = listGroup.TryGet()) group->alpha = 0.0f;
    for (;;) {
        if (!self || !rowsRef) co_return;
        if (elapsed >= kRollSeconds || id + 1 != nextEId_) {
            if (CanvasGroup* group = listGroup.TryGet()) group->alpha = 1.0f;
            // Sets the exact end position, but only for the newest roll; an overtaken one must not
            // pull the list back.
            if (id + 1 == nextEId_) rowsRef->SetVerticalNormalizedPosition(target);
            CanDrag = true;
            co_return;
        }
        // Unscaled time keeps the roll at the same speed when the game time is slowed or stopped.
        elapsed += float(GetWorld().Time().unscaledDeltaTime);
        const float p = std::min(elapsed / kRollSeconds, 1.0f);
        rowsRef->SetVerticalNormalizedPosition(EaseOutQuad(start, target, p));
        // Derivative of the easing curve by p, the current scroll speed: greatest at the start, 0
        // at the end. `RollAlpha` uses it with the progress to set the visibility.
        const float v = 2.0f * (target - start) * (1.0f - p);
        if (CanvasGroup* group = listGroup.TryGet()) group->alpha = RollAlpha(p, v, Count());
        co_await NextFrame{};
    }
}

void SelectController::Update() {
    ++frameCount;
    // The menu music gives way while the preview sounds.
    const bool sounding = preview_.IsPlaying();
    // Acts on the change only, so each `Block` is followed by one `Unblock`, not repeated every
    // frame.
    if (sounding != blockingMusic_) {
        blockingMusic_ = sounding;
        const float target = sounding ? BGMBlocking::Block() : BGMBlocking::Unblock("UI");
        if (BGMManaging::instance) BGMManaging::instance->targetVolume = target;
    }
    GlobalStaticInfo* info = Info();
    // Repeated each frame, because the preview loop sets the volume back to 1 when it starts a
    // clip.
    if (info && info->carnivalSignal == ECarnivalSignal::FirstForcePlay && carnivalSilence) preview_.SetVolume(0.0f);
    static std::mt19937 shine{std::random_device{}()};
    // Advanced once per frame for all rows together, with a coin toss for the random part, so the
    // rows share one shine.
    SongItemController::AdvanceShine(float(GetWorld().Time().unscaledDeltaTime), std::bernoulli_distribution(0.5)(shine));
}

// Ends the forced first play and gives back what the screen held: pictures, sound and the block on
// the menu music.
void SelectController::OnDestroyed() {
    if (GlobalStaticInfo* info = Info(); info && info->carnivalSignal == ECarnivalSignal::FirstForcePlay) {
        info->carnivalSignal = ECarnivalSignal::UnlockNotice;
    }
    currentBackgroundHandle_.Release();
    coverHandle_.Release();
    // The source is stopped before its clip is released further down.
    preview_.Stop();
    // If the preview was still sounding, `Update` will not run again to lift the block, so it is
    // done here.
    if (blockingMusic_) {
        blockingMusic_ = false;
        const float target = BGMBlocking::Unblock("UI");
        if (BGMManaging::instance) BGMManaging::instance->targetVolume = target;
    }
    previewHandle_.Release();
    // A roll cut short by the destruction would otherwise leave dragging switched off.
    CanDrag = true;
}

}  // namespace zv::front
