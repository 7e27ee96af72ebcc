// The play's display, one small component per part, on the play scene's screen canvas: the combo counter and the
// bottom number with their shine, the early/late and millisecond hints, the miss meter, the song's progress, the
// life bar, the crack overlay of the special CV track and the end-of-chart all-perfect / full-combo effect. The
// play controller and the judge write to them; each applies the plain rules of hud_rules.h every frame.
#pragma once

#include "engine/render/color.h"
#include "engine/scene/component.h"
#include "play/life_bar_state.h"
#include "play/play_settings.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zv {

class GameControl;
class Image;
class JudgeSystemWrap;
class Label;
class Object;
struct JudgeEvents;
enum class LifeTypeEnum;

// The digits of a counter under or over its title, and their shine: both counters of the display lay their
// number out and shine the same way. A shine starts white and settles in 0.12 s into cyan while every judgement
// was perfect, green while the combo is full, else white; the flags only fall.
class ShiningDigits {
public:
    void Shine() { shineSecond_ = 0.12f; }
    void Fall(bool isFc, bool isAp) {
        isFc_ = isFc_ && isFc;
        isAp_ = isAp_ && isAp;
    }
    void Reset() { isFc_ = isAp_ = true; }
    // The number's digits, centred, lowest first on the renderers; renderers beyond its length hide.
    static void Show(std::span<const Ref<Label>> renderers, int number, float pitch);
    static void Hide(std::span<const Ref<Label>> renderers);
    // One frame: the shine decays and colours the digits and the title.
    void Paint(std::span<const Ref<Label>> renderers, const Ref<Label>& title, float dt);

    [[nodiscard]] bool IsFc() const { return isFc_; }
    [[nodiscard]] bool IsAp() const { return isAp_; }
    [[nodiscard]] float ShineSecond() const { return shineSecond_; }

private:
    float shineSecond_ = 0.0f;
    bool isFc_ = true;
    bool isAp_ = true;
};

// The combo: four digits over the word "combo", shown from a combo of 2.
class GamePlayComboNumber : public ComponentOf<GamePlayComboNumber> {
public:
    std::array<Ref<Label>, 4> digitRenderers;
    Ref<Label> comboTextRenderer;
    float digitPitch = 60.0f;  // canvas units between two digits' centres

    void Shine(bool isFc, bool isAp);
    void SetNumber(int number);
    [[nodiscard]] bool IsFc() const { return digits_.IsFc(); }
    [[nodiscard]] bool IsAp() const { return digits_.IsAp(); }
    [[nodiscard]] float ShineSecond() const { return digits_.ShineSecond(); }

protected:
    void Start() override;
    void Update() override;

private:
    ShiningDigits digits_;
    int shown_ = -1;
};

// The bottom number: the score's margin over the target of the chosen mode, under the mode's title.
class GamePlayBorderNumber : public ComponentOf<GamePlayBorderNumber> {
public:
    static constexpr int kDigits = 8;
    std::array<Ref<Label>, kDigits> digitRenderers;
    Ref<Label> borderTextRenderer;  // the mode's title
    Ref<Object> numberObject;       // the digits' own object
    float digitPitch = 44.0f;
    int myBest = 0;
    BottomDisplayMode gameSettingsBottomSideDisplay = BottomDisplayMode::Combo;

    // The title's text key of each mode (none for Combo and Nothing).
    [[nodiscard]] static const char* TitleKey(BottomDisplayMode mode);

    void SetFcAp(bool isFc, bool isAp) { digits_.Fall(isFc, isAp); }
    void Shine() { digits_.Shine(); }
    // The margin of `number` over the target of the stored mode; a negative margin hides the digits for good.
    void SetNumber(int number);
    [[nodiscard]] bool OutOfReach() const { return outOfReach_; }
    [[nodiscard]] bool IsFc() const { return digits_.IsFc(); }
    [[nodiscard]] bool IsAp() const { return digits_.IsAp(); }

protected:
    void Start() override;
    void Update() override;

private:
    ShiningDigits digits_;
    bool outOfReach_ = false;
};

// A word that flashes after a hit and fades by the cube of its progress in a third of a second.
class EarlyLateHint : public ComponentOf<EarlyLateHint> {
public:
    Ref<Label> text;
    Ref<Label> shadow;
    float normalSize = 30.0f;
    float boldSize = 36.0f;

    void Burst(bool isBold);
    void CoolDown() { progress_ = 1.0f; Apply(); }
    [[nodiscard]] float Alpha() const;

protected:
    void Start() override { Apply(); }
    void Update() override;

private:
    void Apply();
    float progress_ = 1.0f;
    float fromAlpha_ = 1.0f;
    bool bold_ = false;
};

// The millisecond offset of the last ranked hit, read from the tap judger's hand-over each frame.
class OffsetHint : public ComponentOf<OffsetHint> {
public:
    Ref<Label> text;
    Ref<Label> shadow;

    void Burst(int offsetMs);
    void CoolDown() { progress_ = 1.0f; Apply(); }
    [[nodiscard]] float Alpha() const;

protected:
    void Start() override { Apply(); }
    void Update() override;

private:
    void Apply();
    float progress_ = 1.0f;
    float fromAlpha_ = 1.0f;
};

// Fill images that show the controller's miss meter in thirds.
class MissIndicator : public ComponentOf<MissIndicator> {
public:
    Ref<GameControl> gameControl;
    std::vector<Ref<Image>> targets;  // empty: every image under the component
    bool animControl = false;
    float animControlValue = 0.0f;

protected:
    void Start() override;
    void Update() override;
};

// The song's progress: the bar's x scale is what is left of the song.
class GamePlayProgressIndicator : public ComponentOf<GamePlayProgressIndicator> {
public:
    Ref<GameControl> gameControl;
    Ref<Object> targetImage;
    bool animControl = false;
    float animControlValue = 0.0f;

protected:
    void Update() override;
};

// The life gauge: fills that follow the life smoothly, coloured by the life type, pulsing below 30 %.
class LifeBarDisplayManager : public ComponentOf<LifeBarDisplayManager> {
public:
    std::vector<Ref<Image>> fills;
    std::vector<Ref<Label>> texts;
    struct Gradient {
        Color from;  // at an empty bar
        Color to;    // at a full bar
        [[nodiscard]] Color At(float t) const;
    };
    Gradient staticGradientCommon;
    Gradient staticGradientNWAD;
    Gradient staticGradientDDDLine;
    Gradient staticGradientInvertedParadise;
    Gradient staticGradientVODEDADAVUZ;
    Gradient warnGradient;

    void SetValue(int value);
    // 1: the white gauge and the VODEDADAVUZ rule; 0: the normal gauge and the default rule; others nothing.
    void ChangeLifeBarType(int targetType);
    [[nodiscard]] const Gradient& StaticGradient() const;
    [[nodiscard]] const LifeBarState& State() const { return state_; }
    [[nodiscard]] bool White() const { return white_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Apply();
    LifeBarState state_;
    bool white_ = false;
};

// The crack overlay of the special CV track: one canvas per crack stage of the judge.
class CVCrack : public ComponentOf<CVCrack> {
public:
    Ref<JudgeSystemWrap> judgeSystemWrap;
    Ref<Object> cvSpecial;
    std::vector<Ref<Object>> cvCanvases;
    // Whether the selected difficulty of the CV track is unlocked; set by the layout from the save.
    std::function<bool()> difficultyUnlocked;

    // The canvas to show at crack stage `stage` of `count`, or -1.
    [[nodiscard]] static int CanvasOf(int stage, int count);

protected:
    void Start() override;
    void Update() override;

private:
    int enabled_ = -2;
};

// The all-perfect / full-combo effect's clock: seconds since its root was switched on.
class ApfcEffectClock : public ComponentOf<ApfcEffectClock> {
public:
    [[nodiscard]] float Time() const { return time_; }

protected:
    void OnEnabled() override { time_ = 0.0f; }
    void Update() override;

private:
    float time_ = 0.0f;
};

// At its burst time the effect fires the corner cones and the background cone, then lights the judge ground.
class APFCEffectTrigger : public ComponentOf<APFCEffectTrigger> {
public:
    Ref<ApfcEffectClock> timeRef;
    float burstTime = 1.1f;
    std::function<void()> burst;                            // the cones
    std::function<void(float nearKey, float farKey)> ground;  // the judge ground's grey levels

protected:
    void OnEnabled() override { oldTime_ = 0.0f; nearKey_ = 0.0f; }
    void Update() override;

private:
    float oldTime_ = 0.0f;
    float nearKey_ = 0.0f;
};

// The effect's glow: a flash that swells and fades through its frames between 0.43 s and 1.63 s.
class APFCGlow : public ComponentOf<APFCGlow> {
public:
    Ref<ApfcEffectClock> timeRef;
    Ref<Image> glow;
    Color color = kWhite;

protected:
    void Update() override;
};

// A field of dots that flashes over the effect after its burst, shrinking from large dots into a fine mesh.
class DotGraphControllerParticle : public ComponentOf<DotGraphControllerParticle> {
public:
    Ref<ApfcEffectClock> timeRef;
    Ref<Image> selfSpriteRenderer;  // the dots, centred on the frame
    float startTime = 1.3f;
    float duration = 1.3f;

protected:
    void Update() override;
};

// The effect's word: it flickers in, turns to its final form, and flickers out.
class APFCText : public ComponentOf<APFCText> {
public:
    Ref<ApfcEffectClock> timeRef;
    Ref<Label> renderer;
    std::array<std::string, 3> sprites;  // the flash, first and final forms (text keys)
    std::array<Color, 3> colors{kWhite, kWhite, kWhite};
    float appearTime = 0.3f;
    float switchTime = 0.93f;
    float disappearTime = 4.2f;

protected:
    void Update() override;

private:
    int form_ = -2;
};

// The judgement word under the field, from every judged tap or link.
class JudgementWord : public ComponentOf<JudgementWord> {
public:
    Ref<Label> text;
    void Show(int result);

protected:
    void Update() override;

private:
    float progress_ = 1.0f;
};

// The display's parts that hear the judge: the combo's and the bottom number's shine, the margin after a miss, the
// early/late hints and the judgement word.
class PlayHud : public ComponentOf<PlayHud> {
public:
    Ref<JudgeSystemWrap> judge;
    Ref<GamePlayComboNumber> combo;
    Ref<GamePlayBorderNumber> border;
    Ref<EarlyLateHint> earlyHint;
    Ref<EarlyLateHint> lateHint;
    Ref<JudgementWord> word;

    void Listen(JudgeEvents& events);

protected:
    void Start() override;
};

// --- small decorations, and the two glitches the tutorial places ---

// A ruler whose texture scrolls sideways at `speed` (texture widths a second); its images share one offset.
class RulerAnimation : public ComponentOf<RulerAnimation> {
public:
    float speed = 0.2f;
    std::vector<Ref<Image>> images;
    [[nodiscard]] float Timer() const { return timer_; }

protected:
    void Start() override;
    void Update() override;

private:
    float timer_ = 0.0f;
};

// An image that flickers between half and all of `maxAlpha`.
class HGLShake : public ComponentOf<HGLShake> {
public:
    float maxAlpha = 1.0f;
    Ref<Image> image;

protected:
    void Update() override;

private:
    uint32_t seed_ = 0x9e3779b9u;
};

// A text whose characters light up one after another and blink as they come and go: the object has 2n children,
// the characters and then their highlighted forms.
class TextPrinter : public ComponentOf<TextPrinter> {
public:
    float blinkTime = 0.05f;
    float keepTime = 1.0f;
    float timeline = 0.0f;
    bool moving = true;

protected:
    void Update() override;
};

// Stops the controller's score and writes random seven-digit numbers in its place.
class ScoreGlitch : public ComponentOf<ScoreGlitch> {
public:
    Ref<GameControl> gameControl;
    int scoreLimit = 1;

protected:
    void Start() override;
    void Update() override;

private:
    uint32_t seed_ = 0x2545f491u;
};

// Writes a random two-digit level into the title card while on, "20" when switched off.
class LevelGlitch : public ComponentOf<LevelGlitch> {
public:
    Ref<Label> levelText;

protected:
    void Update() override;
    void OnDisabled() override;

private:
    uint32_t seed_ = 0x68e31da4u;
};

// The scene parts of the display on `canvasRoot` (the play canvas's safe area), wired to `game` and `judge`.
struct PlayHudParts {
    PlayHud* hud = nullptr;
    Object* pausers = nullptr;
    std::array<Image*, 2> pauseImages{};
    Object* apfcRoot = nullptr;
    std::vector<Ref<Object>> fcObjects;
    std::vector<Ref<Object>> apObjects;
    APFCEffectTrigger* apfcTrigger = nullptr;
    Label* title = nullptr;
    Label* level = nullptr;
};
PlayHudParts BuildPlayHud(Object& canvasRoot, GameControl& game, JudgeSystemWrap& judge);

}  // namespace zv
