// The offset calibration screen, "Scenes/OffsetHelper": notes cross a line in a two-second loop; the player taps
// along, first in silence (video offset), then to a metronome (audio offset), then checks both against a second
// track. The rules are OffsetCalibration's; this component feeds it the clock and the touches and shows it.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input_system.h"
#include "engine/scene/component.h"
#include "play/calibration/offset_calibration.h"

#include <array>
#include <memory>
#include <vector>

namespace zv {

class Button;
class CanvasGroup;
class DotGraphView;
class Image;
class Label;
class Object;
class RectTransform;
class SongClock;
namespace kit {
class PanelShape;
class TextKey;
}  // namespace kit

class OffsetHelperController : public ComponentOf<OffsetHelperController> {
public:
    static EnterFrom enterFromWhere;
    static constexpr const char* MainMenuScene = "Scenes/Menu";
    static constexpr const char* IntroScene = "Scenes/Intro";
    static constexpr float speed = 10500.0f;  // interface units a second
    static constexpr float kOpening = 2.5f;   // seconds before the screen runs, from the settings

    // Set by the layout.
    Ref<SongClock> songClock;  // the track, on the DSP-matched timeline the play's song runs on
    RectTransform* buttonRect = nullptr;
    std::vector<RectTransform*> noteTransforms;
    std::array<Label*, 3> stepTabs{};
    std::array<Object*, 3> stepPanels{};  // each step's instructions
    Object* step3Line4 = nullptr;         // the check step's note on where to change the offsets later
    Object* checkPanel = nullptr;         // the check step's offsets and switches
    Label* stepText = nullptr;
    Label* audioDisplay = nullptr;
    Label* videoDisplay = nullptr;
    Image* flash = nullptr;
    DotGraphView* dots = nullptr;
    CanvasGroup* opening = nullptr;  // faded in by the first run's opening
    Button* saveButton = nullptr;
    kit::TextKey* saveKey = nullptr;
    Button* backButton = nullptr;
    kit::TextKey* backKey = nullptr;
    Button* upSuggest = nullptr;
    Button* downSuggest = nullptr;
    Button* hitSoundOnButton = nullptr;
    Button* hitSoundOffButton = nullptr;
    kit::PanelShape* hitSoundOnShape = nullptr;
    kit::PanelShape* hitSoundOffShape = nullptr;
    Label* hitSoundOnLabel = nullptr;
    Label* hitSoundOffLabel = nullptr;
    Object* markerParent = nullptr;

    void Save();
    void Back();
    void HitSoundOn();
    void HitSoundOff();
    void AddVideo(float delta);
    void AddAudio(float delta);
    void SetSuggestAudioOffsetFromUpButton();
    void SetSuggestAudioOffsetFromDownButton();
    // Called by the first run's opening when it has played.
    void EndIntroOnlyAnimation() { introOnlyAnimationEnd_ = true; }

    [[nodiscard]] OffsetCalibration* Logic() { return logic_.get(); }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroyed() override;

private:
    void RefreshHitSoundSwitch();
    void RefreshTexts();
    void StartTrack(const audio::ClipPtr& clip);
    [[nodiscard]] double TrackSeconds() const;
    void PlaceMarker(TapMark mark);
    void Flash();
    [[nodiscard]] bool OpeningDone();

    std::unique_ptr<OffsetCalibration> logic_;
    InputChannel channel_;
    std::vector<TouchEvent> touches_;
    audio::ClipPtr metronome_;
    audio::ClipPtr checkTrack_;
    double startedAt_ = 0.0;
    bool trackRunning_ = false;
    bool allowUpdate_ = false;
    bool introOnlyAnimationEnd_ = false;
    int shownStep_ = -1;
    static constexpr size_t kMarkers = 8;
    std::vector<Image*> markers_;
    size_t nextMarker_ = 0;
};

// The metronome (a click on every beat of the loop, the accent at its beat) and the check track, two seconds
// each, looped.
[[nodiscard]] audio::ClipPtr MakeCalibrationTrack(bool check);

}  // namespace zv
