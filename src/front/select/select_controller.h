// The song list panel of "Scenes/UI": the list of an album's tracks with its orderings, the selected track's
// information (large cover, texts, best score, difficulty tabs), its preview and background, the random pick,
// and the start button, which runs the server's pre-play check and opens the prepare panel.
#pragma once

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "front/select/select_rules.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv {
class Button;
class CanvasGroup;
class Image;
class Label;
class Object;
class RecyclingList;
class Scrollbar;
namespace kit {
class CoverArt;
class DifficultyItemControl;
class PanelShape;
}  // namespace kit
namespace ui {
class UIManager;
}
struct StorageService;
}  // namespace zv

namespace zv::front {

struct FrontPorts;
class SongItemController;

class SelectController : public Component {
public:
    // --- shared across openings of the list (they keep their values while the process runs) ---
    inline static ESortBy SortBy = ESortBy::Default;
    inline static bool SortIsUp = false;
    inline static std::optional<std::string> LastSelectItem;  // address of the track last picked
    inline static bool CanDrag = true;                        // false while the list rolls to an entry
    inline static bool needSelectTSL = false;
    // Index into the arranged albums of the album listed; -1 all tracks.
    [[nodiscard]] static int& CurrentAlbumIndex();
    // Main-story chapter key to background key; built once per run.
    [[nodiscard]] static const std::unordered_map<std::string, std::string>& ChapterToIllust(StorageService* storage);
    static void ResetChapterToIllust();

    // The difficulty tabs: the shown ones sit side by side.
    static constexpr float kTabWidth = 320.0f;
    static constexpr float kTabGap = 12.0f;

    // --- scene references ---
    Ref<RecyclingList> list;
    Ref<CanvasGroup> listGroup;
    Ref<Scrollbar> scrollbar;
    std::array<Ref<kit::DifficultyItemControl>, 5> tabs;
    Ref<Object> zorvaneTab;
    Ref<Image> largeCover, hiddenCover;
    Ref<kit::CoverArt> largeCoverArt;
    Ref<Label> titleText, musicianText, bpmText, commentText, copyrightText, bestScoreText, gradeText, badgeText;
    Ref<Object> copyrightShadow;
    Ref<Label> sortCaption, albumName, storyLink;
    Ref<Button> startButton, storyButton;
    Ref<kit::PanelShape> startGradient;
    Ref<Image> currentBackground, loadingBackground;
    Ref<ui::UIManager> uiManager;
    Ref<Object> pWorker;
    Ref<Object> spShowToggle;
    Ref<Label> spShowLabel;
    Ref<Label> infoText, coinText;  // Carnival
    std::array<Ref<Button>, 7> sortEntries;  // the sort menu's entries, by ordering
    Ref<Object> carnivalInfo;

    // --- state ---
    std::string selectedAddress;
    std::vector<Entry> sortedMetaList;
    MaskMap difficultyUnlockMaskDict;
    bool _isFirstTimeRefreshList = true;
    bool _lock = false;
    bool _started = false;
    bool inPreview = false;
    bool _spShow = false;
    int frameCount = 0;
    bool carnivalSilence = true;
    std::string currentPreviewTrackId;  // the preview playing; the carousel's when the list opened
    // The picture the album carousel shows for the album of a track that has no background of its own; none: the
    // background stays empty over the backdrop.
    std::function<SpritePtr(const SongMeta::Item&)> albumBackground;
    // Told the listed album's index before the list goes back to the album carousel.
    std::function<void(int listedAlbumIndex)> beforeBackToCarousel;
    // The carousel's record of the preview it plays; the list starts from it and keeps it up to date.
    std::string* carouselPreviewTrackId = nullptr;

    [[nodiscard]] EDifficulty ActiveDifficulty() const { return activeDifficulty_; }
    // Sets the difficulty and redraws every row for it.
    void SetActiveDifficulty(EDifficulty difficulty);

    // The opening: run when the panel is enabled, and again by album selection when the list is already active.
    void Open();
    void RefreshList();
    void SongItemClick(int index);
    void SongItemClick(SongItemController& item);
    void DifficultyClick(int difficulty);
    void NextSort();
    void SetSort(ESortBy sortBy, bool isUp);
    void ReverseSort() { SetSort(SortBy, !SortIsUp); }
    void RandomClick();
    void StartClick();
    void Back();
    void ToStory();
    // The carnival's story chain: its scripts and reading count on the data bus, then the first story.
    void ReadCarnivalStories();
    void SpShowEvent();
    // The information panel of the selected entry.
    void UpdateGlobalInfoDisp();
    // Starts a background load for the track; only the latest load's picture stays.
    void UpdateTrackBackground(const SongMeta::Item& track);
    Routine FadeOutPreview();
    Routine RollToItemByIndex(int index);

    [[nodiscard]] int Count() const { return int(sortedMetaList.size()); }
    void SetItem(Object& row, int index);
    [[nodiscard]] const SongMeta::Item* Selected() const;
    [[nodiscard]] int MaskOf(const std::string& address) const;
    [[nodiscard]] SongMeta* Songs() const;
    [[nodiscard]] const std::string& BackgroundShownFor() const { return backgroundShownFor_; }
    [[nodiscard]] bool BackgroundHandleHeld() const { return currentBackgroundHandle_.Valid(); }
    [[nodiscard]] std::string BackgroundKey() const { return currentBackgroundHandle_.Key(); }
    [[nodiscard]] const SpriteHandle& CoverHandle() const { return coverHandle_; }
    [[nodiscard]] const ClipHandle& PreviewHandle() const { return previewHandle_; }
    [[nodiscard]] const audio::AudioSource& Preview() const { return preview_; }
    [[nodiscard]] bool IsChangingBackground() const { return isChangingBackground_; }
    [[nodiscard]] int RollsStarted() const { return nextEId_; }

    [[nodiscard]] const char* TypeName() const override { return "SelectController"; }

protected:
    void OnEnabled() override;
    void Update() override;
    void OnDestroyed() override;

private:
    Routine Opening();
    Routine DelayedRefresh();
    Routine DelayedPanelUpdate();
    Routine HandleCover();
    Routine HandlePreview();
    Routine LoadBackground(std::string address, std::optional<std::string> key, SpritePtr ready);
    Routine _load();
    Routine ItemUnlockThenPanel(Ref<SongItemController> item);
    void UpdateItemsSelection();
    void UpdateAlbumToStory();
    [[nodiscard]] StorageService* Storage() const;
    [[nodiscard]] FrontPorts* Ports() const;
    [[nodiscard]] std::string ListScopedId() const;  // "" for all tracks and Carnival
    [[nodiscard]] std::string ArrangedScopedIdIncludingAll() const;
    [[nodiscard]] bool Carnival() const;
    [[nodiscard]] std::optional<std::string> BackgroundKeyOf(const SongMeta::Item& track) const;

    EDifficulty activeDifficulty_ = EDifficulty::Detected;
    std::unique_ptr<SongMeta::Item> fakeStormyRage_;
    std::unique_ptr<SongMeta::Item> lockWheel_;
    bool isHandleCoverStarted_ = false;
    bool isHandlePreviewStarted_ = false;
    SpriteHandle coverHandle_;
    ClipHandle previewHandle_;
    audio::AudioSource preview_;
    SpriteHandle currentBackgroundHandle_;
    std::string latestLoadingBackground_;
    std::string backgroundShownFor_;
    bool isChangingBackground_ = false;
    int nextEId_ = 0;
    uint64_t nextBackground_ = 0;
    bool blockingMusic_ = false;  // the menu music is held silent while the preview sounds
};

}  // namespace zv::front
