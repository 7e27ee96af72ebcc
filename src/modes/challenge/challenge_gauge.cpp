/*
 * Builds the course's HP gauge on the play's canvas and animates it frame by frame. The play-mode
 * plug-in creates the objects, hands their references to the gauge component and only then calls
 * its Init, which places the shield markers and starts the clock. Update first advances the shield
 * flashes, then either runs the charge-in or, once that has ended, calls Draw, where GaugeDrop
 * makes a second fill lag behind the HP. The run's figures come from the shared GlobalStaticInfo;
 * without it the gauge stays idle.
 */
#include "modes/challenge/challenge_gauge.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/game_control.h"
#include "play/views/play_hud.h"
#include "ui/common/ui_sound.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

namespace zv::challenge {
namespace {

constexpr float kGaugeHeight = 24.0f;
constexpr Color kShieldOn = theme::kGold;
constexpr Color kShieldBroken = theme::Rgb(0x5A2030);

// Null while there is no global info, so callers test it; Draw relies on the test Update has just
// made.
ChallengeVariables* Run() {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    return info != nullptr ? &info->challengeVariables : nullptr;
}

// Both curves start fast and settle at 1: at p = 0.5 SineOut gives about 0.71 and CircOut about
// 0.87.
float SineOut(float p) { return std::sin(p * 3.14159265f / 2.0f); }
float CircOut(float p) { return std::sqrt(std::max(0.0f, 1.0f - (p - 1.0f) * (p - 1.0f))); }

}  // namespace

// 27500 shows 2, 9999 shows 1, and 0 or less shows 0.
std::string GaugeNumber(int hp) {
    if (hp <= 0) return "0";
    if (hp < 10000) return "1";
    return std::to_string(hp / 10000);
}

std::string TrackLine(int finishedTracks) {
    return fmt::format("T R A C K  {}  <size=27>/ 4</size>", finishedTracks + 1);
}

// A maxHp of 0 or less gives 0 instead of a division by zero. A border of 300000 with maxHp
// 1200000 gives 0.25.
float ShieldFraction(int border, int maxHp) {
    return maxHp > 0 ? std::clamp(static_cast<float>(border) / static_cast<float>(maxHp), 0.0f, 1.0f) : 0.0f;
}

void GaugeDrop::Step(float target, float deltaTime) {
    // A rise, or a gap of 0.001 or less, snaps at once; only a fall is trailed. This is also where
    // a drop that has caught up ends.
    if (target >= currentFill - 0.001f) {
        currentFill = target;
        dropping = false;
        return;
    }
    if (dropping) {
        // The max keeps the fill from passing the target. Speed nears 1, a whole gauge per second:
        // a 0.1 s frame closes half of the remaining difference.
        currentFill = std::max(currentFill - speed * deltaTime, target);
        speed += (1.0f - speed) * std::min(deltaTime * 5.0f, 1.0f);
        colorProgress = std::clamp(colorProgress + deltaTime * 3.0f, 0.0f, 1.0f);
        return;
    }
    // The first frame of a fall sets the start values and moves nothing. A fall of more than 0.1
    // starts at rest: 0.8 to 0.6 gives s = -0.1 and speed 0. A smaller one starts already moving:
    // 0.8 to 0.75 gives s = 0.05, speed 0.15 and colour progress 0.5.
    dropping = true;
    const float s = target - currentFill + 0.1f;
    if (s < 0.0f) {
        speed = 0.0f;
        colorProgress = 0.0f;
    } else {
        speed = 3.0f * std::min(s, 0.1f);
        colorProgress = std::min(s, 0.1f) / 0.1f;
    }
}

// Progress 0 is pink (1, 0.75, 0.75), 0.5 is pure red and 1 is dark red (0.5, 0, 0). Both halves
// meet at pure red, so the colour never jumps.
Color GaugeDrop::Tint() const {
    const float c = colorProgress;
    if (c > 0.5f) return Color{1.5f - c, 0.0f, 0.0f, 1.0f};
    const float gb = (1.0f - 2.0f * c) * 0.75f;
    return Color{1.0f, gb, gb, 1.0f};
}

void GameplayChallengePlugin::Init() {
    ChallengeVariables* run = Run();
    if (run == nullptr) return;
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    for (auto& object : hideObjects)
        if (object) object->SetActive(false);
    for (auto& object : activateObjects)
        if (object) object->SetActive(true);
    if (trackNoText) trackNoText->SetText(TrackLine(static_cast<int>(GlobalStaticInfo::ChallengeScores.size())));
    if (borderRoot) {
        for (const int b : run->borders) {
            kit::Node marker = kit::Node(*borderRoot).Add(
                "Shield " + std::to_string(b),
                kit::Box{.anchor = kit::Anchor::Left, .offset = {ShieldFraction(b, run->maxHp) * kGaugeWidth, 0},
                         .size = {12, kGaugeHeight + 32}});
            auto& image = marker.Get().AddComponent<Image>();
            // Compares lowestHp, not hp, so a shield passed earlier shows as broken even if the HP
            // now stands above it.
            image.color = run->lowestHp < b ? kShieldBroken : kShieldOn;
            borderImageDict[b] = &image;
        }
    }
    drop = {};
    _isUsing = true;
    chargeClock_ = 0.0f;
}

void GameplayChallengePlugin::OnBorderBreakAnimation(int borderPositionHp) {
    const auto found = borderImageDict.find(borderPositionHp);
    // A border without a marker is ignored, so no flash is made and no cue plays.
    if (found == borderImageDict.end() || !found->second) return;
    kit::Node flash = kit::Node(found->second->GetObject()).Add("Break", kit::Box{.size = {28, kGaugeHeight + 64}});
    auto& image = flash.Get().AddComponent<Image>();
    image.color = Color{1, 1, 1, 0};
    breaking_.push_back({&image, borderPositionHp, 0.0f});
    ui::PlayCue("shield_break");
}

void GameplayChallengePlugin::Update() {
    if (!_isUsing) return;
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    // Comes before the charge-in's early return, so a shield lost in the first seconds still
    // flashes. The marker changes colour only when its flash has ended; erase already yields the
    // next entry, so only the other branch steps on.
    for (auto it = breaking_.begin(); it != breaking_.end();) {
        it->time += dt;
        const float p = std::min(it->time / kBreakTime, 1.0f);
        if (it->flash) it->flash->color = Color{1, 1, 1, CircOut(p)};
        if (p >= 1.0f) {
            if (it->flash) GetWorld().Destroy(it->flash->GetObject());
            if (auto marker = borderImageDict.find(it->border); marker != borderImageDict.end() && marker->second)
                marker->second->color = kShieldBroken;
            it = breaking_.erase(it);
        } else {
            ++it;
        }
    }
    ChallengeVariables* run = Run();
    if (run == nullptr || run->maxHp <= 0) return;
    if (!_isChargeAnimationFinished) {
        chargeClock_ += dt;
        // Until 1.5 s p is clamped to 0 and the gauge stays invisible. At 2.25 s p is 0.5 and
        // eased about 0.71: with hp 600000 of 1000000 the fill is about 0.42 and the number 42.
        const float p = std::clamp((chargeClock_ - kChargeWait) / kChargeTime, 0.0f, 1.0f);
        const float eased = SineOut(p);
        const float fill = static_cast<float>(run->hp) * eased / static_cast<float>(run->maxHp);
        if (gaugeImage) gaugeImage->fillAmount = fill;
        if (gaugeDropImage) gaugeDropImage->fillAmount = fill;
        if (gaugeText) gaugeText->SetText(std::to_string(static_cast<int>(std::nearbyint(run->hp * eased / 10000.0f))));
        if (canvasGroup) canvasGroup->alpha = eased;
        if (p >= 1.0f) {
            _isChargeAnimationFinished = true;
            // The trailing fill takes over from here, so a fall in the very next frame trails from
            // the charged level.
            drop.currentFill = fill;
            if (canvasGroup) canvasGroup->alpha = 1.0f;
        }
        return;
    }
    Draw(dt);
}

void GameplayChallengePlugin::Draw(float deltaTime) {
    const ChallengeVariables& run = *Run();
    const float target = static_cast<float>(run.hp) / static_cast<float>(run.maxHp);
    gaugeTargetFill = target;
    if (gaugeContainerTransform) gaugeContainerTransform->anchoredPosition.x = target * kGaugeWidth;
    if (gaugeText) gaugeText->SetText(GaugeNumber(run.hp));
    drop.Step(target, deltaTime);
    if (gaugeImage) gaugeImage->fillAmount = target;
    if (gaugeDropImage) {
        gaugeDropImage->fillAmount = drop.currentFill;
        gaugeDropImage->color = drop.Tint();
    }
}

void ChallengeCoursePlugin::Init(GameControl& game) {
    // Clears the reference first, so after an early return shield breaks go nowhere.
    gauge_ = Ref<GameplayChallengePlugin>();
    // A plug-in still handed over from an earlier course does nothing in a play of another mode.
    if (!game.canvas || !GlobalStaticInfo::IsChallengeScene) return;
    kit::Node canvas(game.canvas->GetObject());
    // In the life bar's place, top middle between the title and the score, above the frame the notes fly in:
    // the track line over the bar, the HP figure riding under the fill's end.
    kit::Node root = canvas.Add("ChallengeGauge", kit::Box{.anchor = kit::Anchor::Top, .offset = {0, -28},
                                                            .size = {kGaugeWidth, 140}});
    auto& plugin = root.Get().AddComponent<GameplayChallengePlugin>();
    plugin.canvasGroup = &root.Get().AddComponent<CanvasGroup>();
    plugin.trackNoText = root.Add("TrackNo", kit::Text{.anchor = kit::Anchor::TopLeft, .offset = {0, 0},
                                                       .size = {kGaugeWidth, 40}, .type = theme::kTypeLabel,
                                                       .color = theme::kDimText})
                             .TextLabel();
    kit::Node bar = root.Add("Bar", kit::Box{.anchor = kit::Anchor::TopLeft, .offset = {0, -64},
                                             .size = {kGaugeWidth, kGaugeHeight}});
    auto& track = bar.Get().AddComponent<Image>();
    track.color = theme::kLine;
    // The names are compared as text through string_view; comparing the char pointers would test
    // addresses.
    for (const char* name : {"Drop", "Fill"}) {
        kit::Node layer = bar.Add(name, kit::Box{.anchor = kit::Anchor::Fill});
        auto& image = layer.Get().AddComponent<Image>();
        image.type = ImageType::Filled;
        image.fillMethod = FillMethod::Horizontal;
        image.fillAmount = 0.0f;
        image.color = std::string_view(name) == "Fill" ? theme::kCyan : Color{1, 0.75f, 0.75f, 1};
        (std::string_view(name) == "Fill" ? plugin.gaugeImage : plugin.gaugeDropImage) = &image;
    }
    plugin.borderRoot = &bar.Add("Shields", kit::Box{.anchor = kit::Anchor::Fill}).Get();
    kit::Node figure = bar.Add("HpBox", kit::Box{.anchor = kit::Anchor::Left, .offset = {0, -48}, .size = {120, 48}});
    plugin.gaugeContainerTransform = &figure.Rect();
    plugin.gaugeText = figure.Add("Hp", kit::Figure{.value = "0", .anchor = kit::Anchor::Fill, .type = theme::kTypeBody,
                                                    .align = kit::Align::Centre})
                           .TextLabel();
    if (game.lifeBarDisplayManager) plugin.hideObjects.push_back(&game.lifeBarDisplayManager->GetObject());
    // Must follow the wiring above: Init hides the life bar, writes the track line and puts the
    // markers under borderRoot.
    plugin.Init();
    gauge_ = &plugin;
}

void ChallengeCoursePlugin::OnBorderBreakAnimation(int border) {
    if (GameplayChallengePlugin* gauge = gauge_.TryGet()) gauge->OnBorderBreakAnimation(border);
}

}  // namespace zv::challenge
