/*
 * Turns the running play into labels, images and transforms, once a frame. Input comes in two
 * ways: PlayHud connects handlers to the judge session's events and calls Shine, Burst or Show on
 * the counters, hints and word, while other components poll the controller, the song clock, the
 * session or a static slot in their own Update. The flashing parts share one pattern: an event
 * sets progress_ to 0, and Update moves it towards 1 and repaints. The end-of-chart components all
 * read one ApfcEffectClock, so they stay in step with each other. Each component checks its
 * references and skips whatever is not wired.
 */
#include "play/views/play_hud.h"

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/mixer_song_voice.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/judge/judge_events.h"
#include "play/judge/judge_session.h"
#include "play/judge/one_slot_judgers.h"
#include "play/judge_system_wrap.h"
#include "play/life_rules.h"
#include "play/views/hud_rules.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

// The fades are rates of progress, so a full fade takes the reciprocal: 1 / 2.2 is about 0.45 s
// here, 1 / 3.0 about 0.33 s and 1 / 1.2 about 0.83 s for the two below.
constexpr float kJudgementFade = 2.2f;  // per second
constexpr float kEarlyLateFade = 3.0f;
constexpr float kOffsetFade = 1.2f;
// Both the divisor of the miss meter and its value when no controller is wired, which then shows
// as full (3 / 3).
constexpr int kMissSteps = 3;
// Stands in for the song length while there is no clip to ask.
constexpr double kNoClipSeconds = 2048.0;
constexpr const char* kCvTrack = "s/cyberneticvampire";

// Compares the object's own flag first, so callers can ask for the same state every frame and
// SetActive runs only on a change.
void SetShown(Object& object, bool shown) {
    if (object.ActiveSelf() != shown) object.SetActive(shown);
}

void SetShown(const Ref<Label>& label, bool shown) {
    if (label) SetShown(label->GetObject(), shown);
}

}  // namespace

// --- the counters ---

void ShiningDigits::Show(std::span<const Ref<Label>> renderers, int number, float pitch) {
    // The layout is told how many renderers there are, and the loop below visits each of them, so
    // digits left over from a longer number get hidden.
    const DigitLayout layout = LayoutDigits(number, static_cast<int>(renderers.size()));
    for (int k = 0; k < static_cast<int>(renderers.size()); ++k) {
        Label* digit = renderers[static_cast<std::size_t>(k)].Get();
        // An unset renderer still uses up its place k; the other digits keep their positions.
        if (digit == nullptr) continue;
        const bool shown = k < layout.shown;
        SetShown(digit->GetObject(), shown);
        if (!shown) continue;
        digit->SetText(std::string(1, static_cast<char>('0' + layout.digits[k])));
        // A step of 2.1 in the layout's x becomes one pitch: with a pitch of 60, an x of 2.1 lands
        // 60 units from the centre. Only x is written, so the height set in the layout stays.
        if (RectTransform* rect = digit->GetRect()) rect->anchoredPosition.x = layout.x[k] * pitch / 2.1f;
    }
}

void ShiningDigits::Hide(std::span<const Ref<Label>> renderers) {
    for (const Ref<Label>& digit : renderers) SetShown(digit, false);
}

void ShiningDigits::Paint(std::span<const Ref<Label>> renderers, const Ref<Label>& title, float dt) {
    // Stops at zero, so a long frame cannot push the shine's time below its end.
    shineSecond_ = std::max(0.0f, shineSecond_ - dt);
    const Color shine = ShineColor(shineSecond_, isFc_, isAp_);
    // The digits keep a floor of opacity over the field's light; the shine's own alpha lifts them above it.
    const float alpha = std::min(1.0f, 0.55f + shine.a);
    // A shine alpha of 0.2 gives 0.75 here, and 0.45 or more gives full opacity.
    for (const Ref<Label>& digit : renderers)
        if (digit) digit->color = shine.WithAlpha(alpha);
    // The title follows the digits' opacity but keeps its own colour, so only the digits show the
    // full-combo or all-perfect tint.
    if (title) title->color = theme::kDimText.WithAlpha(alpha);
}

// --- combo ---

void GamePlayComboNumber::Start() { SetNumber(0); }

// The flags can only drop here; SetNumber raises them again when the combo falls below 2.
void GamePlayComboNumber::Shine(bool isFc, bool isAp) {
    digits_.Shine();
    digits_.Fall(isFc, isAp);
}

void GamePlayComboNumber::SetNumber(int number) {
    // shown_ starts at -1, so the SetNumber(0) in Start gets past this check and hides the counter
    // for the first time.
    if (number == shown_) return;
    shown_ = number;
    if (number < 2) {
        ShiningDigits::Hide(digitRenderers);
        SetShown(comboTextRenderer, false);
        // A broken combo starts with both flags raised. The next Shine then takes the judge's
        // flags as given, because true && flag is the flag.
        digits_.Reset();
        return;
    }
    SetShown(comboTextRenderer, true);
    ShiningDigits::Show(digitRenderers, number, digitPitch);
}

void GamePlayComboNumber::Update() {
    digits_.Paint(digitRenderers, comboTextRenderer, static_cast<float>(GetWorld().Time().deltaTime));
}

// --- bottom number ---

const char* GamePlayBorderNumber::TitleKey(BottomDisplayMode mode) {
    switch (mode) {
        case BottomDisplayMode::MyBest: return "play_border_my_best";
        case BottomDisplayMode::InfinityPlus: return "play_border_infinity_plus";
        case BottomDisplayMode::Infinity: return "play_border_infinity";
        case BottomDisplayMode::AaaPlus: return "play_border_aaa_plus";
        case BottomDisplayMode::Aaa: return "play_border_aaa";
        // The other modes have no title; Start turns this null into an empty key.
        default: return nullptr;
    }
}

void GamePlayBorderNumber::Start() {
    digits_.Reset();
    // The digits stay hidden until the first SetNumber with a margin that is not negative.
    ShiningDigits::Hide(digitRenderers);
    if (borderTextRenderer) {
        const char* key = TitleKey(gameSettingsBottomSideDisplay);
        auto* textKey = borderTextRenderer->GetObject().GetComponent<kit::TextKey>();
        if (textKey == nullptr) textKey = &borderTextRenderer->GetObject().AddComponent<kit::TextKey>();
        textKey->SetUpper(true);
        textKey->SetKey(key != nullptr ? key : "");
    }
}

void GamePlayBorderNumber::SetNumber(int number) {
    // The mode is read from the preferences on each call; the component's own field serves only
    // when there is no Preferences service.
    Preferences* preferences = GetWorld().TryService<Preferences>();
    const BottomDisplayMode mode =
        preferences != nullptr ? BottomDisplayOf(preferences->GetInt("global_bottom_display", 0)) : gameSettingsBottomSideDisplay;
    const std::optional<int> margin = BorderMargin(mode, number, myBest);
    // Without a target the display keeps what it last showed.
    if (!margin) {
        log::Error("the bottom number has no target in display mode {}", static_cast<int>(mode));
        return;
    }
    // The latch is one-way: after a margin of -1, a later margin of 200 still takes this branch,
    // and nothing in this class clears outOfReach_. A margin of exactly 0 still counts as
    // reachable and is drawn.
    if (*margin < 0 || outOfReach_) {
        outOfReach_ = true;
        if (borderTextRenderer) SetShown(borderTextRenderer->GetObject(), true);
        // Hides the digits through their parent object, so the title above them can stay visible.
        if (numberObject) SetShown(*numberObject, false);
        return;
    }
    ShiningDigits::Show(digitRenderers, *margin, digitPitch);
}

void GamePlayBorderNumber::Update() {
    digits_.Paint(digitRenderers, borderTextRenderer, static_cast<float>(GetWorld().Time().deltaTime));
}

// --- hints ---

void EarlyLateHint::Burst(bool isBold) {
    bold_ = isBold;
    // A plain hint starts at 0.6 opacity and a bold one at 1; both then fade at the same rate.
    fromAlpha_ = isBold ? 1.0f : 0.6f;
    progress_ = 0.0f;
    if (text) text->size = isBold ? boldSize : normalSize;
    if (shadow) {
        // The shadow copies the size just given to the text so that the two line up.
        shadow->size = text ? text->size : normalSize;
        SetShown(shadow->GetObject(), isBold);
    }
    // Repaints at once, so the hint does not wait for the next Update to become visible.
    Apply();
}

float EarlyLateHint::Alpha() const { return EarlyLateAlpha(progress_, fromAlpha_); }

void EarlyLateHint::Update() {
    // At 60 frames a second this adds 0.05 a frame, so the fade ends after 20 frames and then
    // rests at 1.
    progress_ = std::min(1.0f, progress_ + kEarlyLateFade * static_cast<float>(GetWorld().Time().deltaTime));
    Apply();
}

void EarlyLateHint::Apply() {
    const float alpha = Alpha();
    // Only the alpha is replaced; the hue stays as the layout or Burst set it.
    if (text) text->color = text->color.WithAlpha(alpha);
    if (shadow) shadow->color = shadow->color.WithAlpha(alpha * 0.6f);
}

void OffsetHint::Burst(int offsetMs) {
    const std::optional<OffsetHintLook> look = OffsetHintOf(offsetMs);
    // An offset that yields no look leaves the previous hint alone, and its fade continues.
    if (!look) return;
    if (text) {
        text->SetText(look->text);
        // Set before Apply, which keeps this hue and replaces only its alpha.
        text->color = look->color;
    }
    if (shadow) {
        shadow->SetText(look->text);
        SetShown(shadow->GetObject(), true);
    }
    fromAlpha_ = 1.0f;
    progress_ = 0.0f;
    Apply();
}

float OffsetHint::Alpha() const { return OffsetHintAlpha(progress_, fromAlpha_); }

void OffsetHint::Update() {
    // The slot is static and holds one offset: a second hit before this Update overwrites the
    // first, and if several OffsetHint components ran, the first to update would take it.
    OffsetDisplay& pending = OneSlotJudgeTouching::OffsetDisplayData;
    if (pending.valid) {
        const int ms = pending.milliseconds;
        // Cleared after the copy, so each offset bursts once instead of restarting the fade every
        // frame.
        pending = {};
        Burst(ms);
    }
    progress_ = std::min(1.0f, progress_ + kOffsetFade * static_cast<float>(GetWorld().Time().deltaTime));
    Apply();
}

void OffsetHint::Apply() {
    const float alpha = Alpha();
    if (text) text->color = text->color.WithAlpha(alpha);
    if (shadow) shadow->color = shadow->color.WithAlpha(alpha * 0.6f);
}

// --- miss meter and progress ---

void MissIndicator::Start() {
    // Targets set beforehand win; only an empty list is filled from the object's images.
    if (!targets.empty()) return;
    for (Image* image : GetObject().GetComponentsInChildren<Image>(true)) targets.emplace_back(image);
}

void MissIndicator::Update() {
    // An animated value is rounded down to whole steps, so 2.7 shows as 2 / 3 of the fill, just
    // like a controller count of 2.
    const float steps = animControl ? std::floor(animControlValue)
                                    : static_cast<float>(gameControl ? gameControl->missIndicator : kMissSteps);
    const float fill = steps / static_cast<float>(kMissSteps);
    for (auto& image : targets)
        if (image) image->fillAmount = fill;
}

void GamePlayProgressIndicator::Update() {
    if (!targetImage) return;
    float scale = animControlValue;
    if (!animControl) {
        // With no audio source the time stays 0 and the length stays empty, so the scale comes
        // from 0 and kNoClipSeconds.
        double time = 0.0;
        std::optional<double> length;
        if (gameControl && gameControl->enhancedAudioSource) {
            SongClock& clock = *gameControl->enhancedAudioSource;
            time = clock.Song().time();
            if (clock.Voice().HasClip()) length = clock.Voice().Length();
        }
        scale = ProgressScale(time, length.value_or(kNoClipSeconds));
    }
    Transform& transform = targetImage->GetTransform();
    glm::vec3 local = transform.LocalScale();
    // Written only on a change; y and z keep their values.
    if (local.x != scale) {
        local.x = scale;
        transform.SetLocalScale(local);
    }
}

// --- life bar ---

Color LifeBarDisplayManager::Gradient::At(float t) const { return Color::Lerp(from, to, std::clamp(t, 0.0f, 1.0f)); }

// The life type is asked for on each call, so a switch in ChangeLifeBarType recolours the bar at
// the next Apply.
const LifeBarDisplayManager::Gradient& LifeBarDisplayManager::StaticGradient() const {
    switch (GameControl::LifeType()) {
        case LifeTypeEnum::NWAD: return staticGradientNWAD;
        case LifeTypeEnum::DDDLine: return staticGradientDDDLine;
        case LifeTypeEnum::InvertedParadise: return staticGradientInvertedParadise;
        case LifeTypeEnum::VODEDADAVUZ: return staticGradientVODEDADAVUZ;
        default: return staticGradientCommon;
    }
}

void LifeBarDisplayManager::Start() {
    const LifeTypeEnum type = GameControl::LifeType();
    // Every life type other than Default and None starts with the pale gauge, not just the one
    // ChangeLifeBarType sets.
    white_ = type != LifeTypeEnum::Default && type != LifeTypeEnum::None;
    Apply();
}

// The percent texts change here at once, while the fills move only as Update steps the state.
void LifeBarDisplayManager::SetValue(int value) {
    state_.SetValue(value);
    for (auto& text : texts)
        if (text && text->Text() != state_.Percent()) text->SetText(state_.Percent());
}

// Changes the static life type of GameControl as well as this bar's look. The fills take the new
// colour at the next Update, as nothing is repainted here.
void LifeBarDisplayManager::ChangeLifeBarType(int targetType) {
    if (targetType == 1) {
        GameControl::SetLifeType(LifeTypeEnum::VODEDADAVUZ);
        white_ = true;
    } else if (targetType == 0) {
        GameControl::SetLifeType(LifeTypeEnum::Default);
        white_ = false;
    }
}

void LifeBarDisplayManager::Update() {
    // Stepped before Apply so that the fills show this frame's value.
    state_.Step(static_cast<float>(GetWorld().Time().deltaTime));
    Apply();
}

void LifeBarDisplayManager::Apply() {
    const float current = state_.Current();
    Color color = StaticGradient().At(current);
    // The warning is mixed in before the whitening, so a pale gauge also gets a pale warning. The
    // whitening takes a channel of 0.2 to 0.2 + 0.7 * 0.8 = 0.76 and keeps the alpha.
    if (current < LifeBarState::kDanger) color = Color::Lerp(color, warnGradient.At(current), state_.WarnBlend());
    // The white gauge is the same bar drawn pale: its colour is mixed most of the way to white.
    if (white_) color = Color::Lerp(color, kWhite.WithAlpha(color.a), 0.7f);
    for (auto& fill : fills) {
        if (!fill) continue;
        fill->fillAmount = current;
        fill->color = color;
    }
}

// --- crack overlay ---

int CVCrack::CanvasOf(int stage, int count) {
    // Stage 0 means no crack, and -1 matches no canvas, so Update hides them all.
    if (stage <= 0 || count <= 0) return -1;
    // Stages count from 1 and canvases from 0: stage 1 picks canvas 0, and stage 5 with three
    // canvases stays on the last, 2.
    return std::min(count - 1, stage - 1);
}

void CVCrack::Start() {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const bool onTrack = info != nullptr && info->SelectedTrackAndChart().first.value_or("") == kCvTrack;
    // An unset difficultyUnlocked counts as locked, so the overlay shows on the CV track. This is
    // decided once, at Start.
    const bool shown = onTrack && !(difficultyUnlocked && difficultyUnlocked());
    if (cvSpecial) SetShown(*cvSpecial, shown);
}

void CVCrack::Update() {
    if (!cvSpecial || !cvSpecial->ActiveSelf()) return;
    const JudgeSession* session = judgeSystemWrap ? judgeSystemWrap->Session() : nullptr;
    const int stage = session != nullptr ? session->stageCV : 0;
    const int index = CanvasOf(stage, static_cast<int>(cvCanvases.size()));
    // enabled_ starts at -2, which CanvasOf never returns, so the first pass always sets every
    // canvas, even when the index is -1.
    if (index == enabled_) return;
    enabled_ = index;
    for (int i = 0; i < static_cast<int>(cvCanvases.size()); ++i)
        if (cvCanvases[static_cast<std::size_t>(i)]) SetShown(*cvCanvases[static_cast<std::size_t>(i)], i == index);
}

// --- the end-of-chart effect ---

void ApfcEffectClock::Update() { time_ += static_cast<float>(GetWorld().Time().deltaTime); }

void APFCEffectTrigger::Update() {
    if (!timeRef) return;
    const float t = timeRef->Time();
    // Fires on the frame that crosses burstTime, however long it is: from 1.09 to 1.11 with a
    // burst at 1.1. The next frame sees 1.11 as the old time and does nothing. Since oldTime_
    // restarts at 0, burstTime must be above 0.
    if (oldTime_ < burstTime && burstTime <= t && burst) burst();
    oldTime_ = t;
    if (const std::optional<GroundKeys> keys = JudgeGroundKeysAt(t)) {
        // The near key is remembered because a moment may carry only a far key, and ground needs
        // both.
        if (keys->nearKey) nearKey_ = *keys->nearKey;
        if (ground && keys->farKey) ground(nearKey_, *keys->farKey);
    }
}

void APFCGlow::Update() {
    if (!timeRef || !glow) return;
    const std::optional<FlipbookFrame> frame = ApFcGlowAt(timeRef->Time());
    // With no frame for this time the glow is hidden, before its scale and colour are touched.
    SetShown(glow->GetObject(), frame.has_value());
    if (!frame) return;
    // The flipbook's frames swell a ring of light outward and let it fade: frame f of 24 at size and alpha.
    const float f = (frame->rect1[0] * 5.0f + (1.0f - frame->rect1[1] - 0.2f) * 25.0f + frame->interpolate) / 24.0f;
    // The rect gives the column from x and the row from y on a 5 by 5 sheet. A rect at 0.4, 0.6
    // with interpolate 0.5 is (2 + 5 + 0.5) / 24 = 0.3125, so the swell is 0.85 and the alpha
    // factor 0.6875.
    const float swell = 0.6f + 0.8f * std::clamp(f, 0.0f, 1.0f);
    glow->GetTransform().SetLocalScale({swell, swell, 1.0f});
    glow->color = color.WithAlpha(color.a * (1.0f - std::clamp(f, 0.0f, 1.0f)));
}

void DotGraphControllerParticle::Update() {
    if (!timeRef || !selfSpriteRenderer) return;
    const std::optional<DotFlash> flash = DotFlashAt(timeRef->Time(), DotFlashColor, startTime, duration);
    Image& dots = *selfSpriteRenderer;
    // Switches the image itself rather than its object, and only when the state changes.
    if (dots.Enabled() != flash.has_value()) dots.SetEnabled(flash.has_value());
    if (!flash) return;
    // The zoom magnifies the pattern: a zoom of 10 shows a few large dots, 0.2 a fine mesh.
    const float scale = std::clamp(flash->zoom, 0.2f, 10.0f);
    dots.GetTransform().SetLocalScale({scale, scale, 1.0f});
    dots.color = flash->color;
}

void APFCText::Update() {
    if (!timeRef || !renderer) return;
    const std::optional<int> form = ApFcTextForm(timeRef->Time(), appearTime, switchTime, disappearTime);
    // -1 stands for no form, while form_ starts at -2, so the first Update always sets the label's
    // visibility.
    const int now = form.value_or(-1);
    if (now == form_) return;
    form_ = now;
    SetShown(renderer->GetObject(), form.has_value());
    if (!form) return;
    auto* key = renderer->GetObject().GetComponent<kit::TextKey>();
    if (key == nullptr) key = &renderer->GetObject().AddComponent<kit::TextKey>();
    key->SetUpper(true);
    // The form indexes both sprites and colors, so it must stay within 0 to 2.
    key->SetKey(sprites[static_cast<std::size_t>(*form)]);
    renderer->color = colors[static_cast<std::size_t>(*form)];
}

// --- the judgement word ---

void JudgementWord::Show(int result) {
    if (!text) return;
    const char* key = result == static_cast<int>(EJudgeResult::Decrypted)  ? "play_judge_decrypted"
                      : result == static_cast<int>(EJudgeResult::Received) ? "play_judge_received"
                      : result == static_cast<int>(EJudgeResult::Lost)     ? "play_judge_lost"
                                                                           : nullptr;
    // Any other result is ignored, and the word already showing goes on fading.
    if (key == nullptr) return;
    auto* textKey = text->GetObject().GetComponent<kit::TextKey>();
    if (textKey == nullptr) textKey = &text->GetObject().AddComponent<kit::TextKey>();
    textKey->SetUpper(true);
    if (textKey->Key() != key) textKey->SetKey(key);
    // Show only rewinds the fade; the colour is written by the next Update. The same result twice
    // keeps the key and just restarts the flash.
    progress_ = 0.0f;
}

void JudgementWord::Update() {
    if (!text) return;
    progress_ = std::min(1.0f, progress_ + kJudgementFade * static_cast<float>(GetWorld().Time().deltaTime));
    text->color = theme::kText.WithAlpha(EarlyLateAlpha(progress_, 1.0f));
}

// --- small decorations and the tutorial's glitches ---

namespace {
// A xorshift step. The state must not be zero, since zero would stay zero forever; from a nonzero
// seed it never gets there. The seeds are fixed, so each component repeats the same sequence.
uint32_t NextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
}  // namespace

void RulerAnimation::Start() {
    // The images share one scale of ticks, drawn at the ruler's offset: a tick every tenth of the width, a long
    // one every fifth tick.
    const RulerAnimation* self = this;
    for (auto& image : images) {
        if (!image) continue;
        Image* target = image.Get();
        // The callback holds plain pointers to this component and the image, so both must live as
        // long as it can be called. It reads Timer() when it runs, which is how the ticks move.
        target->customMesh = [self, target](std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
            const RectTransform* rect = target->GetRect();
            if (rect == nullptr) return;
            const glm::vec2 size = rect->sizeDelta;
            constexpr int kTicks = 10;
            const float pitch = size.x / kTicks;
            for (int i = -1; i <= kTicks; ++i) {
                const float x = -size.x * 0.5f + (static_cast<float>(i) + self->Timer()) * pitch;
                // Drops ticks outside the ruler. With a width of 200 and a timer of 0.5, tick 0
                // stands at -90 and is drawn, while tick 10 falls at 110 and is skipped.
                if (x < -size.x * 0.5f || x > size.x * 0.5f) continue;
                // Adding 5 keeps the remainder in 0 to 4 for the negative index too: -1 becomes 4,
                // a short tick. Ticks 0, 5 and 10 are long.
                const float h = ((i % 5) + 5) % 5 == 0 ? size.y : size.y * 0.45f;
                // Indices count from the start of the shared vertex list, so each tick needs its
                // own base.
                const uint32_t base = static_cast<uint32_t>(vertices.size());
                for (const glm::vec2 p : {glm::vec2{x - 1.5f, -size.y * 0.5f}, glm::vec2{x - 1.5f, -size.y * 0.5f + h},
                                          glm::vec2{x + 1.5f, -size.y * 0.5f + h}, glm::vec2{x + 1.5f, -size.y * 0.5f}})
                    vertices.push_back({{p, 0.0f}, {0.5f, 0.5f}, {0, 0, -1}, 0xffffffffu, float(Shading::Solid)});
                // Two triangles make the tick's quad; with a base of 4 they are 4, 5, 6 and 4, 6,
                // 7.
                for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
            }
        };
    }
}

void RulerAnimation::Update() { timer_ = RulerStep(timer_, static_cast<float>(GetWorld().Time().deltaTime), speed); }

void HGLShake::Update() {
    if (!image) return;
    // The remainder runs from 0 to 10000, so r covers 0 to 1 with both ends included; an r of 0.5
    // gives 0.75 of maxAlpha.
    const float r = static_cast<float>(NextRandom(seed_) % 10001u) / 10000.0f;
    image->color = image->color.WithAlpha(maxAlpha * (0.5f + 0.5f * r));
}

void TextPrinter::Update() {
    // With moving off, timeline stays put and can be set from outside; the children still follow
    // it.
    if (moving) timeline += static_cast<float>(GetWorld().Time().deltaTime);
    const auto& children = GetObject().Children();
    // Half the children are characters and half their highlights. With an odd count the last child
    // is left alone: 7 children give n = 3 and the loop stops at child 5.
    const int n = static_cast<int>(children.size()) / 2;
    for (int child = 0; child < 2 * n; ++child)
        SetShown(*children[static_cast<std::size_t>(child)], PrinterChildShown(child, n, timeline, blinkTime, keepTime));
}

void ScoreGlitch::Start() {
    if (gameControl) gameControl->_scoreControled = true;
}

void ScoreGlitch::Update() {
    if (!gameControl || !gameControl->score) return;
    const int bound = ScoreGlitchBound(scoreLimit);
    // The value lies in 0 to bound - 1, and the bound must be above zero for the remainder to
    // exist.
    const int value = static_cast<int>(NextRandom(seed_) % static_cast<uint32_t>(bound));
    gameControl->score->SetText(ScoreText(value));
}

void LevelGlitch::Update() {
    if (!levelText) return;
    // Gives 1 to 98, and the line below pads one digit with a zero, so 7 reads "07".
    const int value = 1 + static_cast<int>(NextRandom(seed_) % 98u);
    levelText->SetText(value < 10 ? "0" + std::to_string(value) : std::to_string(value));
}

void LevelGlitch::OnDisabled() {
    if (levelText) levelText->SetText("20");
}

// --- what hears the judge ---

void PlayHud::Start() {
    if (!judge) return;
    // A session made before this Start has already passed its callback, so it is connected
    // directly.
    if (JudgeSession* session = judge->Session()) Listen(session->events);
    // A restarted judging (a new chart in a live scene) makes a new session: hear that one too.
    auto earlier = judge->onSessionMade;
    Ref<PlayHud> self = this;
    // Wraps the callback that was there before and runs it first, so other listeners for new
    // sessions keep working.
    judge->onSessionMade = [earlier, self](JudgeSession& session) {
        if (earlier) earlier(session);
        if (self) self->Listen(session.events);
    };
}

// Meant to run once per session's events: each call adds another set of handlers.
void PlayHud::Listen(JudgeEvents& events) {
    Ref<PlayHud> self = this;
    // An inactive combo counter skips the event entirely, so its flags do not fall either.
    events.comboShine.Connect(Watch(), [self](bool isFc, bool isAp) {
        if (self && self->combo && self->combo->GetObject().ActiveInHierarchy()) self->combo->Shine(isFc, isAp);
    });
    events.borderRefresh.Connect(Watch(), [self](bool isFc, bool isAp, std::optional<int> bestReachable) {
        if (!self || !self->border || !self->border->GetObject().ActiveInHierarchy()) return;
        // The flags fall before the shine starts, and the number changes only when the event
        // carries one. Unlike the combo's, these flags are raised again only in Start.
        self->border->SetFcAp(isFc, isAp);
        self->border->Shine();
        if (bestReachable) self->border->SetNumber(*bestReachable);
    });
    events.hint.Connect(Watch(), [self](HintSide side, bool bold) {
        if (!self) return;
        EarlyLateHint* burst = (side == HintSide::Early ? self->earlyHint : self->lateHint).Get();
        // The opposite hint is sent to the end of its fade, so early and late do not show
        // together.
        EarlyLateHint* cool = (side == HintSide::Early ? self->lateHint : self->earlyHint).Get();
        if (burst != nullptr) burst->Burst(bold);
        if (cool != nullptr) cool->CoolDown();
    });
    events.noteJudged.Connect(Watch(), [self](const NoteEvent&, EJudgeResult result) {
        if (self && self->word) self->word->Show(static_cast<int>(result));
    });
}

}  // namespace zv
