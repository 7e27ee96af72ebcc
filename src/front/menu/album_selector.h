// The album carousel, the first step of song selection: one full-screen page per album, a strip of logos, the
// album's title, summary and play statistics, a difficulty switch for the statistics and a one-time preview of
// one of its tracks. Tapping the album (or the all-tracks button) hands the choice to the track list. The pages
// move under the two page strips and the arrow buttons: a free drag follows the finger, a swipe or a press flies
// to the next album with an easing curve, and a drag during a flight may cut it short.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "front/menu/album_rules.h"

namespace zv {

class CanvasGroup;
class Graphic;
class Image;
class Label;
class Object;
class PWorker;
class RectTransform;
class FullScreenVirtualScrollRect;
class LogoVirtualScorllRect;
namespace ui {
class UIManager;
}

class AlbumSelector : public ComponentOf<AlbumSelector> {
public:
    static constexpr int kCarouselGroup = 6;
    static constexpr int kTrackListGroup = 2;
    static constexpr float kSmallListStep = 268.0f;
    static constexpr float kLightMaskPadding = 720.53f;
    static constexpr const char* kLastSelectPrefix = "last_select_in_arranged_album_";

    struct ArrangedAlbumInScene {
        int Index = 0;
        std::string scopedId;
        SpritePtr logo;
        Ref<Object> frontObject;
        Ref<Object> backgroundObject;
        std::vector<Ref<Image>> smallListItemImages;
        bool isInfoLoaded = false;
        AlbumInfo info;
        void SetGraphicsActive(bool active);
    };

    // The album shown when the carousel is first set up; the track list's back button names its album here.
    inline static std::string InitAlbumScopedId = "mainStory";

    std::vector<ArrangedAlbumInScene> albums;
    Ref<ui::UIManager> uiManager;
    int currentAlbumIndex = 0;
    int currentDifficulty = -1;
    inline static std::string currentPreviewTrackId;
    bool _isPreviewLoaded = false;
    bool isInitialized = false;
    audio::AudioSource previewAudio;
    Ref<PWorker> pWorker;
    // The track list's refresh on enable, run at once when the list is already active (set by the selection scene).
    std::function<void()> refreshTrackList;
    std::function<bool()> trackListActive;

    Ref<Label> titleText, summaryText, unlockedText, adText, fcText, totalScoreText, difficultySwitchText;
    Ref<Graphic> difficultySwitchButtonImage;

    // Motion (the page strips, pages, small list, logo and light).
    Ref<FullScreenVirtualScrollRect> fullScreenVirtualScrollRect;
    Ref<LogoVirtualScorllRect> logoVirtualScorllRect;
    Ref<RectTransform> frontObjectParent, backgroundObjectParent;
    float width = 2560.0f;
    float backgroundSpeed = 0.2f;
    float dragHalfwayBorder = 0.1f;
    float corruptBorder = 0.5f;
    float flySpeed = 2.2f;
    bool _isFlyingBySlide = false;
    bool _isFlyingByButton = false;
    float flyProgress = 0.0f;
    int indexDelta = 0;
    float startFlyX = 0.0f;
    bool _isLateLoadNearbyOrdered = false;
    Ref<RectTransform> smallListLeft, smallListRight;
    std::function<Ref<Image>(Object& parent)> smallListItemPreset;
    Ref<Label> albumIndexText;
    Ref<Image> albumFullLogo;
    Ref<Graphic> chosenAlbum, chosenAlbumBorder;
    Ref<Graphic> lightLeft, lightRight;
    Ref<RectTransform> lightMaskLeft, lightMaskRight;
    float lightAnimationTime = -1.0f;
    float lightAnimationDuration = 0.7f;
    Ref<Object> dimensionLabButton;

    [[nodiscard]] const ArrangedAlbum& CurrentArrangedAlbum() const;
    [[nodiscard]] ArrangedAlbumInScene& CurrentArrangedAlbumInScene();
    [[nodiscard]] ArrangedAlbumInScene& GetAlbumInSceneByScopedId(const std::string& scopedId);
    [[nodiscard]] ArrangedAlbumInScene& GetAlbumInSceneByTrackIdExcludingMainStory(const std::string& trackId);
    [[nodiscard]] std::string SelectedAddress() const;

    // The following preview: whenever the selected address changes, fades the preview out and plays the new
    // one. The scene may start it; the carousel itself only plays its one-time preview.
    Routine HandlePreview();

    void LoadAlbumScene();
    void LoadAllTrackScene();
    void NextDifficulty();
    void PressLeftButton() { TryFlyByButton(-1); }
    void PressRightButton() { TryFlyByButton(+1); }

    void UpdateX(bool isFlying, float viewDelta, const char* source);
    void TryFlyByButton(int d);
    bool TryFlyBySlide(int d);
    bool TryFlyBySlide_Logo(int d);
    std::pair<bool, float> TryCorrupt();
    std::pair<bool, float> TryCorrupt_Logo() { return TryCorrupt(); }
    void UpdateScrollObjectsAlpha();
    void UpdateSmallScrollView(int albumIndex);
    void _loadNearbyAlbumsImages();
    [[nodiscard]] float FrontX() const;
    [[nodiscard]] bool Flying() const { return _isFlyingBySlide || _isFlyingByButton; }

protected:
    void OnEnabled() override;
    void Update() override;
    void LateUpdate() override;

private:
    void SetUp();
    void StaticView();
    void SetFrontX(float x);
    void SetBackgroundX(float x);
    Routine SwitchToTrackList();
    Routine ReadPreviewOnce();
    void ResetLight();
};

}  // namespace zv
