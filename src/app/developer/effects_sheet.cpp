/*
 * Lays out sample panels for the interface effects and adds small components that keep some of
 * them moving. BuildEffectsSheet fills a centred band with the bulletin board and the captioned
 * sections, whose places are fixed numbers that have to fit each other. BuildEffectsBlurSheet
 * builds that same sheet first, then an inactive overlay which a frame counter switches on later.
 * BuildEffectsCrtSheet stands apart: it sets up a camera with a screen effect and gives it a
 * canvas, lines and particles to draw. Components that refer to one another are linked while the
 * scene is built, before their updates run.
 */
#include "app/developer/effects_sheet.h"

#include "engine/anim/curve.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/raw_image.h"
#include "engine/widgets/rect_transform.h"
#include "ui/effects/bg_blur.h"
#include "ui/effects/bulletin.h"
#include "ui/effects/graphic_effects.h"
#include "ui/effects/particle_controller.h"
#include "ui/effects/presentation_widgets.h"
#include "ui/effects/retro_crt.h"
#include "ui/effects/screen_adaptation.h"
#include "ui/effects/sprite_loader.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

#include <cmath>

namespace zv {
namespace {

using namespace kit;
using kit::Button;

constexpr const char* kAvatar = "character/skin/vuderi/default/avatar";
constexpr const char* kBody = "character/skin/vuderi/default/body";
constexpr float kScanPeriod = 2.4f;  // seconds for the scan line to cross its panel

// Sweeps a scan line down its panel and starts again from the top.
class ScanSweep : public ComponentOf<ScanSweep> {
public:
    Ref<ui::UIScanline> line;
    // The sweep starts 35 hundredths of the way down, which puts scanOrigin.y at 0.65 before the
    // first step.
    float phase = 0.35f;

protected:
    void Update() override {
        ui::UIScanline* scan = line.TryGet();
        if (!scan) return;
        // Unscaled time keeps the line moving when game time is stopped. The remainder is kept at
        // the wrap so that the speed stays even: at phase 0.95 a step of 0.24 s adds 0.1 and gives
        // 0.05, not 0.
        phase = std::fmod(phase + float(GetWorld().Time().unscaledDeltaTime) / kScanPeriod, 1.0f);
        scan->scanOrigin.y = 1.0f - phase;  // from the top down, in the panel's texture space
    }
};

// Lets a panel enter over a frozen screen: its group fades in over real time.
class EnterUnscaled : public ComponentOf<EnterUnscaled> {
public:
    // Used as a divisor, so it must be greater than zero.
    float seconds = theme::kEnter;

protected:
    void Update() override {
        auto* group = GetObject().GetComponent<CanvasGroup>();
        // Without a group the time does not advance either, so the fade would begin from zero once
        // one is added.
        if (!group) return;
        elapsed_ += float(GetWorld().Time().unscaledDeltaTime);
        const float t = std::min(elapsed_ / seconds, 1.0f);
        // Fast at first and slow at the end: halfway through the time, t = 0.5 gives an alpha of
        // 0.75. After the end t stays at 1 and the alpha is still written every frame, so another
        // component cannot fade this group while this one is updating.
        group->alpha = 1.0f - (1.0f - t) * (1.0f - t);
    }

private:
    float elapsed_ = 0.0f;
};

// Opens the overlay a moment after the sheet, as a pause would, once the screen under it has settled.
class OpenLater : public ComponentOf<OpenLater> {
public:
    Ref<Object> overlay;
    // Counted in updates, not seconds, and has to start at 1 or more.
    int frames = 20;

protected:
    void Update() override {
        // True on one update only: from 20 the count reaches 0 on the twentieth update and is
        // negative afterwards, so an overlay closed later is not opened again.
        if (--frames != 0) return;
        if (Object* target = overlay.TryGet()) target->SetActive(true);
    }
};

// Particles speed up and slow down, again and again.
class SpeedShow : public ComponentOf<SpeedShow> {
public:
    Ref<ui::ParticleController> controller;

protected:
    void Start() override {
        // The reference is filled in after AddComponent returns, which is why it is read in Start
        // and not in a constructor.
        if (auto* c = controller.TryGet()) {
            c->Play();
            c->ChangeSpeed(2.5f, 0.4f);
        }
    }
};

// Offsets run from the top left corner with y negative downwards. The caption is raw text because
// this sheet installs no text lookup. Its width leaves 40 on each side: a panel 920 wide gets a
// caption of 840.
Node Section(Node root, const char* name, const char* caption, glm::vec2 offset, glm::vec2 size) {
    Node panel = root.Add(name, Panel{.anchor = Anchor::TopLeft, .offset = offset, .size = size});
    panel.Add("Caption", Caption{.raw = caption, .anchor = Anchor::TopLeft, .offset = {40, -28}, .size = {size.x - 80, 40}});
    return panel;
}

// Stands 32 above the panel's bottom edge. The caption ends 68 below the top, so the content may
// be at most 100 less than the panel's height: in the scan line panel 420 - 32 - 320 leaves
// exactly 68.
Node Content(Node panel, glm::vec2 size) {
    return panel.Add("Content", Box{.anchor = Anchor::Bottom, .offset = {0, 32}, .size = size});
}

void BuildScanline(Node root) {
    Node panel = Section(root, "Scanline", "SCAN LINE", {1560, -184}, {920, 420});
    Node area = Content(panel, {856, 320});
    area.Add("Art", Box{.anchor = Anchor::Fill}).Get().AddComponent<CoverArt>().look = {theme::Rgb(0x15A1C4),
                                                                                        theme::Rgb(0x3A148F), 5};
    Node sweep = area.Add("Sweep", Box{.anchor = Anchor::Fill});
    auto& image = sweep.Get().AddComponent<Image>();
    image.color = theme::kCyan;
    // The image covers the whole area, so it must not catch pointer input meant for what lies
    // under it.
    image.raycastTarget = false;
    image.blend = Blend::Additive;
    auto& scan = sweep.Get().AddComponent<ui::UIScanline>();
    // The scan line works on the image of the same object, so the image has to be added first.
    scan.targetGraphic = &image;
    scan.scanTail = 0.45f;
    sweep.Get().AddComponent<ScanSweep>().line = &scan;
}

void BuildImages(Node root) {
    // Glitch fragments of a picture loaded by address.
    Node glitch = Section(root, "Glitch", "GLITCH", {80, -832}, {440, 520});
    glitch.Get().AddComponent<RectMask>();  // the fragments scatter past the picture, not past the panel
    Node holder = Content(glitch, {300, 380});
    auto& glitchy = holder.Get().AddComponent<ui::GlitchyImage>();
    glitchy.preserveAspect = true;
    glitchy.numGlitches = 14;
    glitchy.glitchScales = {{0.2f, 0.04f, 0.5f, 0.06f}, {0.05f, 0.1f, 0.1f, 0.2f}};
    glitchy.color = theme::Rgb(0xE0E6FF);
    auto& glitchSprite = holder.Get().AddComponent<ui::AssetricSpriteImage>();
    glitchSprite.nonAtlased = kAvatar;

    // Skewed tags.
    Node skew = Section(root, "Skew", "SKEW", {560, -832}, {440, 520});
    Node tags = Content(skew, {360, 380});
    const Color colours[3] = {theme::kOrange, theme::kPurple, theme::kCyan};
    for (int i = 0; i < 3; ++i) {
        // The tags start at -40, -160 and -280. The last one is 72 high and ends at 352, inside
        // the content's 380.
        Node tag = tags.Add("Tag" + std::to_string(i), Box{.anchor = Anchor::Top, .offset = {0, -40 - 120.0f * float(i)},
                                                          .size = {260, 72}});
        auto& skewed = tag.Get().AddComponent<ui::SkewedImage>();
        skewed.color = colours[i];
        // The skew grows from tag to tag, so the effect can be compared: 18, 28 and 38 across,
        // with 0, 6 and 12 along the other axis.
        skewed.skewX = 18.0f + 10.0f * float(i);
        skewed.skewY = 6.0f * float(i);
        tag.Add("Word", Text{.raw = i == 0 ? "LIVE" : (i == 1 ? "NEW" : "HOT"), .anchor = Anchor::Fill,
                             .type = theme::kTypeLabel, .color = theme::kInk, .align = Align::Centre, .bold = true});
    }

    // An image shown only outside a round mask: a ring around a hole.
    Node outside = Section(root, "Outside", "INVERTED MASK", {1040, -832}, {440, 520});
    Node area = Content(outside, {320, 320});
    Node mask = area.Add("Mask", Box{.anchor = Anchor::Centre, .size = {180, 180}});
    auto& round = mask.Get().AddComponent<IconShape>();
    round.icon = Icon::Dot;
    // Takes its form from the round icon on the same object and applies to children, so the ring
    // has to be added under this node.
    mask.Get().AddComponent<StencilMask>();
    // At 300 against the mask's 180 it reaches 60 past the mask on every side, and that margin is
    // the part left to see. A ring no larger than the mask would vanish.
    Node ring = mask.Add("Ring", Box{.anchor = Anchor::Centre, .size = {300, 300}});
    auto& inverted = ring.Get().AddComponent<ui::InvertedMaskImage>();
    inverted.color = theme::kOrange;
    inverted.raycastTarget = false;
}

void BuildLampAndCurve(Node root) {
    Node lamp = Section(root, "Lamp", "FLUORESCENT LAMP", {1560, -636}, {920, 220});
    Node words = Content(lamp, {856, 120});
    Node sign = words.Add("Sign", Text{.raw = "SIGNAL LOCKED", .anchor = Anchor::Fill, .type = theme::kTypeHeading,
                                       .color = theme::kGold, .align = Align::Centre, .upper = true, .tracking = 0.12f});
    auto& tube = words.Get().AddComponent<ui::FluorescentLamp>();
    // The lamp is given the label's own object, which need not be the sign node. If the sign has
    // no label, the lamp is left without a target.
    if (Label* label = sign.TextLabel()) tube.targets.emplace_back(&label->GetObject());
    tube.delay = 0.05f;
    tube.chargePhaseDuration = 0.25f;
    tube.stablePhaseDuration = 0.15f;
    // Called last, once the target and the three timings are in place.
    tube.TurnOn();

    // The curve panel and the loader panel share the width of the lamp panel above: 440 + 40 + 440
    // = 920. The lamp ends at -856, so starting at -888 leaves a gap of 32.
    Node curve = Section(root, "Curve", "CURVE LINE", {1560, -888}, {440, 464});
    Node plot = Content(curve, {360, 320});
    auto& line = plot.Get().AddComponent<ui::UILineRenderer>();
    line.color = theme::kCyan;
    line.lineThickness = 6.0f;
    auto& filler = plot.Get().AddComponent<ui::UICurveLineFiller>();
    filler.lineRenderer = &line;
    filler.curve = Curve::EaseInOut(0.0f, 0.05f, 1.0f, 0.95f);
    // Lifts the middle of the curve from 0.5 to 0.75, so the line is no longer symmetrical.
    filler.curve.AddKey(0.5f, 0.75f);
    // Has to follow AddKey, so that the new key's tangents are smoothed as well.
    filler.curve.SmoothTangents();
    Node mark = plot.Add("Mark", Box{.anchor = Anchor::TopRight, .offset = {-8, -8}, .size = {28, 28}});
    auto& dot = mark.Get().AddComponent<IconShape>();
    dot.icon = Icon::Diamond;
    dot.color = theme::kOrange;
    mark.Get().AddComponent<ui::ElementJitter>().baseStrength = 5.0f;

    // The sprite loader fills its image once the picture has arrived; a floater drifts beside it.
    Node loader = Section(root, "Loader", "SPRITE LOADER", {2040, -888}, {440, 464});
    Node picture = Content(loader, {300, 320});
    auto& image = picture.Get().AddComponent<Image>();
    image.preserveAspect = true;
    auto& load = picture.Get().AddComponent<ui::ImageAtlasedSpriteLoader>();
    load.currentImage.key = kBody;
    Node badge = loader.Add("Badge", Box{.anchor = Anchor::TopRight, .offset = {-48, -96}, .size = {56, 56}});
    auto& star = badge.Get().AddComponent<IconShape>();
    star.icon = Icon::Diamond;
    star.color = theme::kPurple;
    auto& floater = badge.Get().AddComponent<ui::Floater>();
    floater.std = {60.0f, 60.0f};
    floater.elastic = 2.0f;
}

void BuildContent(Node canvas) {
    // Placed on the canvas and not in the band, so it is not held to the band's width on a wide
    // screen.
    canvas.Add("Backdrop", Backdrop{});
    // The sheet keeps to a centred 16:9 band on wider screens, as the play's display does.
    Node root = canvas.Add("Band", Box{.anchor = Anchor::Fill});
    auto& band = root.Get().AddComponent<ui::ClampedAnchor>();
    // The band is given the canvas component, so the canvas must have been set up by MakeCanvas
    // before this runs.
    band.canvas = canvas.Get().GetComponent<Canvas>();
    root.Add("Title", Text{.raw = "EFFECTS", .anchor = Anchor::TopLeft, .offset = {80, -40}, .size = {900, 96},
                           .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    ui::BuildBulletinBoard(root, Anchor::TopLeft, {80, -184}, {1400, 600}, ui::MenuBulletinPages());
    BuildScanline(root);
    BuildImages(root);
    BuildLampAndCurve(root);
}

}  // namespace

void BuildEffectsSheet(Scene& scene) {
    Object& canvasObject = scene.CreateRoot("Canvas");
    BuildContent(MakeCanvas(canvasObject));
}

void BuildEffectsBlurSheet(Scene& scene) {
    // Built first so that there is a finished screen for the overlay to blur.
    BuildEffectsSheet(scene);
    Object& overlayObject = scene.CreateRoot("Overlay");
    Node overlay = MakeCanvas(overlayObject, 10);
    Node blur = overlay.Add("Blur", Box{.anchor = Anchor::Fill});
    auto& still = blur.Get().AddComponent<RawImage>();
    still.color = Color{0.62f, 0.66f, 0.8f, 1.0f};  // the blurred screen sits a little darker than the live one
    auto& blurring = blur.Get().AddComponent<ui::BGBlur>();
    blurring.processor = ui::MakeBlurMaterial(3.0f);
    blurring.iterations = 3;
    // Switched off before the blur can run, so the picture is not taken while the sheet is still
    // being built. Children can still be added below.
    overlayObject.SetActive(false);
    // The counter sits on a root of its own because it has to keep updating while the overlay is
    // inactive.
    scene.CreateRoot("Opener").AddComponent<OpenLater>().overlay = &overlayObject;
    Node panel = overlay.Add("Paused", Panel{.anchor = Anchor::Centre, .size = {1200, 480}});
    // Starts invisible, so the panel does not flash at full strength before the first step of the
    // fade. EnterUnscaled needs this group on the same object and does nothing without it.
    panel.Get().AddComponent<CanvasGroup>().alpha = 0.0f;
    panel.Get().AddComponent<EnterUnscaled>();
    panel.Add("Caption", Caption{.raw = "OVERLAY", .anchor = Anchor::Top, .offset = {0, -56}, .size = {600, 40},
                                 .align = Align::Centre});
    panel.Add("Title", Text{.raw = "TIME STANDS STILL", .anchor = Anchor::Top, .offset = {0, -112}, .size = {1000, 88},
                            .type = theme::kTypeHeading, .align = Align::Centre, .upper = true, .tracking = 0.06f});
    Node row = panel.Add("Buttons", Row{.anchor = Anchor::Bottom, .offset = {0, 64}, .gap = theme::kGapWide});
    row.Add("Back", kit::Button{.raw = "BACK", .size = {340, 128}});
    PanelLook primary = PanelLook::Primary();
    row.Add("Resume", kit::Button{.raw = "RESUME", .size = {400, 128}, .look = primary});
}

void BuildEffectsCrtSheet(Scene& scene) {
    Object& rig = scene.CreateRoot("Camera");
    auto& camera = rig.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.backgroundColor = theme::kInk;
    auto& crt = rig.AddComponent<ui::RetroCRTEffect>();
    crt.processor = ui::MakeCrtMaterial();
    crt.enableOffsetNoise = true;
    crt.colorDisplaceLimit = 0.006f;
    crt.colorDisplaceRate = 0.02f;
    crt.glitchRate = 10.0f;
    crt.VHSCutoff = 0.55f;

    // The camera's own picture: art on a canvas standing in front of it, a floor of lines and drifting dust.
    Object& screenObject = scene.CreateRoot("CameraCanvas");
    auto& screen = screenObject.AddComponent<Canvas>();
    // The canvas is drawn by the camera and so passes through its screen effect, which a plain
    // overlay canvas would not do.
    screen.mode = CanvasMode::ScreenCamera;
    screen.worldCamera = &camera;
    // Farther away than everything else in the scene: the lanes end at 110 and the last rung lies
    // at 88.4, so the lines stand in front of the art.
    screen.planeDistance = 120.0f;
    Node canvas(screenObject);
    canvas.Add("Art", Box{.anchor = Anchor::Fill}).Get().AddComponent<CoverArt>().look = {theme::Rgb(0x3A148F),
                                                                                        theme::Rgb(0xFF7A45), 12};
    canvas.Add("Title", Text{.raw = "WORN DISPLAY", .anchor = Anchor::TopLeft, .offset = {120, -120}, .size = {1600, 200},
                             .type = theme::kTypeHero, .upper = true, .tracking = 0.04f});
    canvas.Add("Sub", Text{.raw = "Colour drift, lane glitches, tape noise and a band offset", .anchor = Anchor::TopLeft,
                           .offset = {128, -330}, .size = {1600, 64}, .type = theme::kTypeBody, .prose = true});
    // Thirteen lanes, 6 apart, from x = -36 to 36, lying on the floor at y = -9.
    for (int i = -6; i <= 6; ++i) {
        Object& lane = scene.CreateRoot("Lane");
        auto& line = lane.AddComponent<LineRenderer>();
        line.worldSpace = true;
        line.points = {{float(i) * 6.0f, -9.0f, 8.0f}, {float(i) * 6.0f, -9.0f, 110.0f}};
        line.startWidth = line.endWidth = 0.25f;
        // Every third lane is orange: -6, -3, 0, 3 and 6. Negative indices work too, because the
        // remainder of a negative multiple of 3 is 0.
        line.startColor = line.endColor = (i % 3 == 0) ? theme::kOrange : theme::kCyan;
    }
    for (int k = 0; k < 8; ++k) {
        Object& rung = scene.CreateRoot("Rung");
        auto& line = rung.AddComponent<LineRenderer>();
        line.worldSpace = true;
        // The distance grows with the square of k, so the gaps widen away from the camera: 10,
        // 11.6, 16.4, 24.4 and so on up to 88.4.
        const float z = 10.0f + float(k * k) * 1.6f;
        line.points = {{-40.0f, -9.0f, z}, {40.0f, -9.0f, z}};
        line.startWidth = line.endWidth = 0.2f;
        line.startColor = line.endColor = theme::kCyan.WithAlpha(0.7f);
    }
    Object& dust = scene.CreateRoot("Dust");
    // With a radius of 18 around z = 20 the particles start between z = 2 and z = 38, all in front
    // of the canvas.
    dust.GetTransform().SetLocalPosition({0.0f, 0.0f, 20.0f});
    auto& particles = dust.AddComponent<ParticleSystem>();
    particles.shape = EmitShape::Sphere;
    particles.radius = 18.0f;
    particles.startSpeed = {2.0f, 2.0f};
    particles.startLifetime = {3.0f, 5.0f};
    particles.startSize = {0.12f, 0.3f};
    particles.rateOverTime = 90.0f;
    particles.startColorA = theme::kText;
    particles.startColorB = theme::kCyan;
    // Leaves room at normal speed: 90 a second with a life of at most 5 seconds makes no more than
    // 450 alive at once. A higher rate or a longer life needs a higher limit.
    particles.maxParticles = 600;
    auto& controller = dust.AddComponent<ui::ParticleController>();
    dust.AddComponent<SpeedShow>().controller = &controller;
}

}  // namespace zv
