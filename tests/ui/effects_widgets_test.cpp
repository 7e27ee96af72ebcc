// The small widgets: the lamp's states, the font by language, the glitch and skewed images, the scan line's
// visibility, the curve line, opacity followers and the floater.
#include "engine/particles/particle_system.h"
#include "engine/platform/preferences.h"
#include "engine/render/mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets_fixture.h"
#include "ui/effects/graphic_effects.h"
#include "ui/effects/presentation_widgets.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using testing_support::WidgetWorld;

// The tube image and the lamp sit on separate objects, linked only through targets. With
// dischargeRate 4 a flash lasts 1 / 4 = 0.25 seconds, and the charge needs no time of its own, so
// a test can work out the alpha after each step by hand. Tests call Step directly with chosen
// times and run no frames, which would move the lamp on as well.
struct Lamp {
    WidgetWorld w;
    Object* target = nullptr;
    Image* image = nullptr;
    ui::FluorescentLamp* lamp = nullptr;
    Lamp() {
        target = &WidgetWorld::Box(*w.canvas, "Tube", {0, 0}, {100, 20});
        image = &target->AddComponent<Image>();
        lamp = &w.canvas->AddChild("Lamp").AddComponent<ui::FluorescentLamp>();
        lamp->targets.emplace_back(target);
        lamp->delay = 0.0f;
        lamp->chargeRate = 1e6f;  // charges within any frame
        lamp->dischargeRate = 4.0f;
        lamp->chargePhaseDuration = 0.5f;
        lamp->stablePhaseDuration = 0.5f;
    }
};

// Follows the lamp from off (state 0) through charging (2) and flashing (3) to steadily lit (5).
// The expected alphas hold only for the rates set in Lamp and for this exact sequence of step
// lengths.
TEST(EffectsWidgetsTest, TheLampWaitsFlickersAndFadesInToItsMultiplier) {
    Lamp l;
    l.lamp->Step(0.1f);
    EXPECT_EQ(l.lamp->state, 0);
    EXPECT_FLOAT_EQ(l.image->color.a, 0.0f);  // held dark while off
    l.lamp->TurnOn();
    l.lamp->Step(0.1f);  // delay 0: charging starts in this frame, and the charge is complete at once
    EXPECT_EQ(l.lamp->state, 3);
    // A flash fades from about full to nothing in 1 / dischargeRate seconds.
    EXPECT_NEAR(l.image->color.a, 1.0f - 0.4f, 1e-5f);
    // Another 0.1 seconds at rate 4 takes off 0.4 again, so 0.6 becomes 0.2.
    l.lamp->Step(0.1f);
    EXPECT_NEAR(l.image->color.a, 0.2f, 1e-5f);
    // 0.05 seconds at rate 4 takes off the last 0.2, so the flash ends within this very step.
    l.lamp->Step(0.05f);
    EXPECT_EQ(l.lamp->state, 2);  // back to charging from the next frame
    // How many flashes come before the steady light is left open. The limit of 100 steps, 5
    // seconds of lamp time, makes a lamp that never settles fail the next check instead of hanging
    // the test.
    for (int i = 0; i < 100 && l.lamp->state != 5; ++i) l.lamp->Step(0.05f);
    EXPECT_EQ(l.lamp->state, 5);
    EXPECT_GE(l.lamp->stateTimer2, 0.5f);
    EXPECT_NEAR(l.image->color.a, 1.0f, 0.11f);
    l.lamp->alphaMultiplier = 0.5f;
    l.lamp->SetTargetAlphas(1.0f);
    EXPECT_FLOAT_EQ(l.image->color.a, 0.5f);
    // The input is held to 1 before the multiplier applies: 3.0 becomes 1.0 and then 0.5.
    // Multiplying first would give 1.5, and holding that to 1 would show full brightness.
    l.lamp->SetTargetAlphas(3.0f);
    EXPECT_FLOAT_EQ(l.image->color.a, 0.5f);
}

TEST(EffectsWidgetsTest, TheFontFollowsTheStoredLanguage) {
    struct Case {
        const char* code;
        FontRole font;
        float size;
    };
    // The unknown code "xx" must end up with the same font and size as "en"; the other three codes
    // share the heading font.
    for (const Case& c : {Case{"en", FontRole::Prose, 54}, Case{"jp", FontRole::Heading, 72},
                          Case{"zh", FontRole::Heading, 72}, Case{"tc", FontRole::Heading, 72},
                          Case{"xx", FontRole::Prose, 54}}) {
        SCOPED_TRACE(c.code);
        WidgetWorld w;
        // The language is stored before the setter exists and before the first frame, so it is in
        // place whenever the setter reads it.
        w.GetWorld().Service<Preferences>().SetString("language", c.code);
        Object& text = w.canvas->AddChild("Text");
        auto& label = text.AddComponent<Label>();
        text.AddComponent<ui::InternationalFontSetter>();
        w.Frame();
        EXPECT_EQ(label.font, c.font);
        EXPECT_FLOAT_EQ(label.size, c.size);
    }
}

// Runs one glitch image through three settings in turn: no bursts, a burst in each frame, and no
// fragments at all. Each part starts from the list the previous one left, so their order matters.
TEST(EffectsWidgetsTest, GlitchFragmentsRefillEveryStepAndChangeOnlyInBursts) {
    WidgetWorld w;
    Object& object = WidgetWorld::Box(*w.canvas, "Glitch", {0, 0}, {200, 100});
    auto& glitch = object.AddComponent<ui::GlitchyImage>();
    auto sprite = std::make_shared<Sprite>();
    // The sprite covers only part of its texture, u from 0.25 to 0.75 and v from 0.5 to 1.
    // Fragments that sampled the whole texture would break the bounds checked below.
    sprite->uv = {0.25f, 0.5f, 0.75f, 1.0f};
    glitch.sprite = sprite;
    // The first two numbers are shares of the 200 by 100 rectangle: 0.1 * 200 = 20 wide and 0.2 *
    // 100 = 20 high.
    glitch.glitchScales = {{0.1f, 0.2f, 0.0f, 0.0f}};
    glitch.updateRate = 0.0f;
    w.Frames(3);
    ASSERT_EQ(glitch.glitches.size(), 8u);
    // This has to be a copy, because the next frames work on the live list it is compared with.
    const auto fixed = glitch.glitches;
    w.Frames(10);
    ASSERT_EQ(glitch.glitches.size(), fixed.size());
    for (size_t i = 0; i < fixed.size(); ++i) {
        const auto& g = glitch.glitches[i];
        EXPECT_EQ(g.position, fixed[i].position);  // a rate of 0 never reshuffles
        EXPECT_FLOAT_EQ(g.position.z, 20.0f);      // spans of 0: exactly x and y of the rectangle
        EXPECT_FLOAT_EQ(g.position.w, 20.0f);
        // x plus half the width z is the fragment's centre. It may lie up to 24 units beyond the
        // rectangle's half width of 100 on either side.
        EXPECT_GE(g.position.x + g.position.z / 2, -100.0f - 24.0f);
        EXPECT_LE(g.position.x + g.position.z / 2, 100.0f + 24.0f);
        EXPECT_GE(g.texture.x, 0.25f);
        EXPECT_LE(g.texture.x + g.texture.z, 0.75f + 1e-6f);
        EXPECT_GE(g.texture.y, 0.5f);
    }
    // The list is back at 8 before each burst, so two frames end at 8 - 3 = 5 and not at 2.
    glitch.updateRate = 1.0f;
    glitch.updateShots = 1;
    glitch.updateBatch = 3;
    w.Frames(2);
    EXPECT_EQ(glitch.glitches.size(), 5u);  // refilled, then three taken by the burst
    // Clearing the list alone would not last, since the next frame would refill it; the wanted
    // number has to be 0 too.
    glitch.numGlitches = 0;
    glitch.glitches.clear();
    glitch.updateRate = 0.0f;
    w.Frames(2);
    EXPECT_TRUE(glitch.glitches.empty());
    // A plain image swapped for a glitch image keeps its look.
    Object& plainObject = WidgetWorld::Box(*w.canvas, "Plain", {0, 0}, {50, 50});
    auto& plain = plainObject.AddComponent<Image>();
    plain.color = Color::Hex("#FF9731");
    plain.sprite = sprite;
    plain.raycastTarget = false;
    const Color plainColor = plain.color;  // the plain image is gone once it is swapped
    auto& swapped = ui::GlitchyImage::ReplaceSimpleImageWithGlithyImage(plainObject);
    // A glitch image is itself found as an Image, so a count of one shows that the plain one was
    // replaced and not merely joined by a second.
    EXPECT_EQ(plainObject.GetComponents<Image>().size(), 1u);
    EXPECT_EQ(swapped.sprite, sprite);
    EXPECT_EQ(swapped.color, plainColor);
    EXPECT_FALSE(swapped.raycastTarget);
}

// Static helpers and the skew corners are checked first without a world; the components that need
// frames follow, sharing one canvas.
TEST(EffectsWidgetsTest, SkewQuadsScanLineVisibilityCurvesAndOpacityFollowers) {
    ui::SkewedImage skew;
    const auto plain = skew.Corners({0, 0, 10, 4});
    EXPECT_EQ(plain[0], glm::vec2(0, 0));
    EXPECT_EQ(plain[2], glm::vec2(10, 4));
    skew.skewX = 2;
    skew.skewY = 1;
    const auto bent = skew.Corners({0, 0, 10, 4});
    // Corners run clockwise from the bottom left. skewX 2 moves the top edge 2 right and the
    // bottom edge 2 left; skewY 1 moves only the right edge, its top up 1 and its bottom down 1.
    // So (10, 4) becomes (12, 5) and (10, 0) becomes (8, -1).
    EXPECT_EQ(bent[0], glm::vec2(-2, 0));
    EXPECT_EQ(bent[1], glm::vec2(2, 4));
    EXPECT_EQ(bent[2], glm::vec2(12, 5));
    EXPECT_EQ(bent[3], glm::vec2(8, -1));
    EXPECT_FALSE(ui::UIScanline::Visible(0.001f));
    EXPECT_FALSE(ui::UIScanline::Visible(0.999f));
    EXPECT_TRUE(ui::UIScanline::Visible(0.5f));
    // The scale runs from the first number to the second as alpha goes from 0 to 1: 0.5 + 0.5 *
    // 0.5 = 0.75. An alpha of 7 is held at 1.
    EXPECT_FLOAT_EQ(ui::CanvasGroupAlphaScaler::ScaleAt({0.5f, 1.0f}, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(ui::CanvasGroupAlphaScaler::ScaleAt({0.5f, 1.0f}, 7.0f), 1.0f);

    WidgetWorld w;
    Object& line = WidgetWorld::Box(*w.canvas, "Line", {0, 0}, {100, 100});
    auto& polyline = line.AddComponent<ui::UILineRenderer>();
    auto& filler = line.AddComponent<ui::UICurveLineFiller>();
    filler.lineRenderer = &polyline;
    filler.curve = Curve::Linear(0, 0.25f, 1, 0.75f);
    // A resolution of 1 means one segment and therefore two points. They carry the curve's own
    // time and value, not multiplied by the 100 by 100 rectangle.
    filler.resolution = 1;
    Object& scanned = WidgetWorld::Box(*w.canvas, "Scanned", {0, 0}, {100, 100});
    auto& image = scanned.AddComponent<Image>();
    auto& scan = scanned.AddComponent<ui::UIScanline>();
    // 0.999 is a position that Visible rejects, so the image must be hidden through its alpha
    // until the origin moves to 0.4.
    scan.scanOrigin = {0.5f, 0.999f, 0};
    Object& source = w.canvas->AddChild("Source");
    auto& sourceGroup = source.AddComponent<CanvasGroup>();
    sourceGroup.alpha = 0.3f;
    Object& follower = w.canvas->AddChild("Follower");
    // The follower is given no CanvasGroup here; the check further down proves that one is there
    // after the frames. The scaler then works from the alpha that was copied into it.
    follower.AddComponent<ui::CanvasGroupAlphaCopy>().source = &sourceGroup;
    follower.AddComponent<ui::CanvasGroupAlphaScaler>();
    w.Frames(2);
    ASSERT_EQ(polyline.points.size(), 2u);
    EXPECT_EQ(polyline.points[0], glm::vec2(0, 0.25f));
    EXPECT_EQ(polyline.points[1], glm::vec2(1, 0.75f));
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
    EXPECT_EQ(image.material, scan._mat);  // the graphic draws with its own copy
    EXPECT_EQ(scan._mat->vectors.at("_ScanOrigin"), glm::vec4(0.5f, 0.999f, 0, 0));
    scan.scanOrigin.y = 0.4f;
    w.Frame();
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    ASSERT_TRUE(follower.GetComponent<CanvasGroup>());
    EXPECT_FLOAT_EQ(follower.GetComponent<CanvasGroup>()->alpha, 0.3f);
    EXPECT_NEAR(follower.GetTransform().LocalScale().x, 0.5f + 0.5f * 0.3f, 1e-6f);
}

// The resting place is the position set before the first frame. It is taken up only after some
// frames, so the test first sees _initialized false and then true.
TEST(EffectsWidgetsTest, AJitterShakesAroundItsRestingPlaceAndReturnsThereWhenDisabled) {
    WidgetWorld w;
    Object& object = w.canvas->AddChild("Shaken");
    object.GetTransform().SetLocalPosition({40, 30, 0});
    auto& jitter = object.AddComponent<ui::ElementJitter>();
    jitter.strength = 0.5f;
    w.Frame();
    EXPECT_FALSE(jitter._initialized);
    w.Frames(3);
    ASSERT_TRUE(jitter._initialized);
    // The distance bound alone would also pass for an object that never moves, so some real
    // movement is required as well.
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        w.Frame();
        const glm::vec3 d = object.GetTransform().LocalPosition() - glm::vec3(40, 30, 0);
        EXPECT_LE(glm::length(d), 7.5f + 1e-4f);
        moved = moved || glm::length(d) > 0.01f;
    }
    EXPECT_TRUE(moved);
    // The comparison after this is exact, so disabling has to put back the stored position without
    // leaving any rounding behind.
    jitter.SetEnabled(false);
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(40, 30, 0));
}

TEST(EffectsWidgetsTest, AParticleSystemsCycleDrivesAMaterialValueWithinItsRange) {
    WidgetWorld w;
    World& world = w.GetWorld();
    Object& dust = world.CreateObject("Dust");
    auto& system = dust.AddComponent<ParticleSystem>();
    system.duration = 2.0f;
    // Nothing is emitted; the system serves only as a clock with a cycle of 2 seconds.
    system.rateOverTime = 0.0f;
    Object& glow = world.CreateObject("Glow");
    auto& renderer = glow.AddComponent<MeshRenderer>();
    renderer.material = std::make_shared<Material>();
    auto& binder = glow.AddComponent<ui::ParticleMaterialPropertyBinder>();
    binder.binder = &system;
    binder.target = &renderer;
    binder.min = 10.0f;
    binder.max = 20.0f;
    // The curve's value is 2t - 0.5, with t the share of the cycle. Unheld, the start would give
    // 10 + 10 * -0.5 = 5, below min.
    binder.curve = Curve::Linear(0.0f, -0.5f, 1.0f, 1.5f);  // overshoots at both ends
    binder.propertyName = "_Glow";
    system.Play();
    w.Frame();
    EXPECT_GE(renderer.material->GetFloat("_Glow"), 10.0f);
    system.Simulate(0.5f);  // a quarter of the cycle: curve 0, the low end
    w.Frame();
    const float quarter = renderer.material->GetFloat("_Glow");
    EXPECT_GE(quarter, 10.0f);
    // The value reaches 11 at t = 0.3, which leaves room for 0.1 seconds of running time beyond
    // the simulated 0.5.
    EXPECT_LT(quarter, 11.0f);
    system.Simulate(1.2f);  // past 0.85 of the cycle: curve above 1, held at the top
    w.Frame();
    EXPECT_FLOAT_EQ(renderer.material->GetFloat("_Glow"), 20.0f);
    binder.propertyName.clear();
    // 0 lies outside the range of 10 to 20, so a write by the binder could not go unnoticed.
    renderer.material->SetFloat("_Glow", 0.0f);
    w.Frame();
    EXPECT_FLOAT_EQ(renderer.material->GetFloat("_Glow"), 0.0f);  // nothing named: nothing written
}

}  // namespace
}  // namespace zv
