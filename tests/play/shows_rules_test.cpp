// The stage shows' rules without a scene: key frames, the text clips, the cue firing, the choice of the show and
// the effect chain's use of pictures.
#include "play/shows/key_frame.h"
#include "play/shows/post_process.h"
#include "play/shows/show_timeline.h"
#include "play/shows/text_clips.h"
#include "play/shows/track_event_controller.h"

#include <gtest/gtest.h>

#include <map>

namespace zv::shows {
namespace {

// --- Key frames ---------------------------------------------------------------------------------------------

TEST(ShowKeyFrame, EvaluatesAcrossItsKeys) {
    const KeyFrame smooth = KeyFrame::Floats({{1.0f, 2.0f}, {3.0f, 6.0f}});
    // A key's curve shapes the stretch that leads up to that key, so the null curve sits on the
    // later one. The value stays 1 until t reaches 2.0 and is 10 from there on.
    const Key jump(2.0f, 10.0f, nullptr);
    const KeyFrame held = KeyFrame::Floats({{0.0f, 1.0f}, jump});
    // Two keys share time 1.0, which makes a stretch of no length. From t = 1.0 on the later of
    // the two is the start, so t = 1.5 lies half way from 5 to 7 and gives 6.
    const KeyFrame same = KeyFrame::Floats({{1.0f, 1.0f}, {1.0f, 5.0f}, {2.0f, 7.0f}});
    const KeyFrame one = KeyFrame::Floats({{4.0f, 3.5f}});
    struct Case {
        const char* what;
        const KeyFrame* frame;
        float t;
        float expected;
    } cases[] = {
        {"before the first key: the first value", &smooth, -5.0f, 2.0f},
        {"on the first key", &smooth, 1.0f, 2.0f},
        {"half way: the default curve gives one half", &smooth, 2.0f, 4.0f},
        {"a quarter: 3s^2 - 2s^3", &smooth, 1.5f, 2.0f + 4.0f * 0.15625f},
        {"after the last key: the last value", &smooth, 9.0f, 6.0f},
        {"no curve holds the previous value", &held, 1.99f, 1.0f},
        {"no curve jumps on its time", &held, 2.0f, 10.0f},
        {"one key, before it", &one, -1.0f, 3.5f},
        {"one key, after it", &one, 100.0f, 3.5f},
        {"two keys at one time: the second applies there", &same, 1.0f, 5.0f},
        {"two keys at one time: and after", &same, 1.5f, 6.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.frame->EvaluateFloat(c.t), c.expected, 1e-5f) << c.what;
}

TEST(ShowKeyFrame, EmptyKindsAndTypes) {
    KeyFrame empty;
    EXPECT_EQ(empty.EvaluateFloat(3.0f), 0.0f);
    EXPECT_EQ(empty.EvaluateColor(3.0f), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(empty.EvaluateVector2(3.0f), glm::vec2(0, 0));
    // Unlike EvaluateVector2 above, the typed form throws when the frame is not of the type asked
    // for, even if it has no keys.
    EXPECT_THROW((void)empty.Evaluate<glm::vec2>(0.0f), std::logic_error);
    const KeyFrame vectors = KeyFrame::Vectors({{0.0f, {0.0f, 0.0f}}, {2.0f, {2.0f, -4.0f}}});
    EXPECT_EQ(vectors.Evaluate<glm::vec2>(1.0f), glm::vec2(1.0f, -2.0f));
    KeyFrame odd;
    odd.valueType = static_cast<ValueType>(7);
    EXPECT_EQ(odd.Evaluate<float>(1.0f), 0.0f);
}

// --- Text clips ---------------------------------------------------------------------------------------------

TEST(ShowTextClips, TypewriterPrintsItsPiecesAndBlinks) {
    TextPrinterPlayable printer;
    printer.head = "[";
    printer.tail = "]";
    // Each piece is its text and the seconds it takes to print, spread evenly over its characters.
    // The pieces run one after another: abcd from 0 to 1 s, XY at 1 s, efgh from 1 to 3 s.
    printer.insns = {{"abcd", 1.0f}, {"XY", 0.0f}, {"efgh", 2.0f}};
    printer.cursor = "_";
    // The length of one blink interval in seconds. The cursor shows after the tail in every second
    // interval: 5.5 s falls in interval 11 counted from zero, an odd one, so it shows.
    printer.cursorBlinkRate = 0.5f;
    struct Case {
        double t;
        const char* expected;
    } cases[] = {
        {0.0, "[]"},            // head and tail only, no cursor
        {0.25, "[a]"},          // a quarter of the first piece, first blink interval
        {0.5, "[ab]_"},         // the second interval shows the cursor
        {1.0, "[abcd]"},        // the first piece whole; a zero-time piece waits until t passes its start
        {1.001, "[abcdXY]"},    // ... and then prints whole at once
        {2.0, "[abcdXYef]"},    // half of the third
        {5.0, "[abcdXYefgh]"},   // all printed; the eleventh interval has no cursor
        {5.5, "[abcdXYefgh]_"}, // the twelfth has
    };
    for (const Case& c : cases) EXPECT_EQ(printer.TextAt(c.t), c.expected) << "t = " << c.t;
}

TEST(ShowTextClips, RepairLineCountsToHundredOnlyAtTheEnd) {
    EXPECT_EQ(AudioFixTextPlayable::Percent(0.0, 0.0), 0);
    EXPECT_EQ(AudioFixTextPlayable::Percent(2.0, 4.0), 50);
    // The percentage is cut and not rounded: 3.999 / 4 is 99.975 percent, which shows as 99.
    // Rounding would show 100 before the clip is over.
    EXPECT_EQ(AudioFixTextPlayable::Percent(3.999, 4.0), 99);
    EXPECT_EQ(AudioFixTextPlayable::Percent(4.0, 4.0), 100);
    EXPECT_EQ(AudioFixTextPlayable::Digits(0.5), "5000");
    EXPECT_EQ(AudioFixTextPlayable::Digits(0.03071), "0307");
    AudioFixTextPlayable line;
    // A fixed random value makes the text predictable: 0.25 fills {1} with 2500, while {0} gets
    // Percent(1, 4), which is 25.
    line.random = [] { return 0.25; };
    line.lookup = [](std::string_view) { return std::string("fix {0}% / {1}"); };
    EXPECT_EQ(line.TextAt(1.0, 4.0), "fix 25% / 2500");
    line.lookup = [](std::string_view) { return std::string("broken {2}"); };
    EXPECT_EQ(line.TextAt(1.0, 4.0), "broken {2}");  // a text that does not fit its values shows as it stands
}

// --- Cues and selection ---------------------------------------------------------------------------------------

TEST(ShowTimeline, CuesFireOnceInListOrderAndNeverBeforeTheSong) {
    std::vector<TimePoint> cues(4);
    // The times are not sorted: the cue at 0.5 comes after the one at 1.0 in the list. The order
    // 012 below therefore shows list order; order of time would give 021.
    const float times[4] = {0.0f, 1.0f, 0.5f, 3.0f};
    for (int i = 0; i < 4; ++i) {
        cues[std::size_t(i)].Name = std::to_string(i);
        cues[std::size_t(i)].InvokeTime = times[i];
    }
    std::string order;
    const auto fire = [&order](TimePoint& cue) { order += cue.Name; };
    EXPECT_EQ(FireDueCues(cues, -0.5f, fire), 0);  // the lead-in
    EXPECT_EQ(FireDueCues(cues, 1.2f, fire), 3);   // a hitch over three cue times fires them all, in list order
    EXPECT_EQ(order, "012");
    EXPECT_EQ(FireDueCues(cues, 1.3f, fire), 0);
    EXPECT_EQ(FireDueCues(cues, 10.0f, fire), 1);
    EXPECT_EQ(order, "0123");
    TimePoint empty;  // a cue with no calls does nothing but is spent
    std::vector<TimePoint> one{empty};
    // The vector holds a copy of the cue, so the mark is on one[0] and not on the local above. The
    // null handler is accepted and the cue still counts as fired.
    EXPECT_EQ(FireDueCues(one, 0.0f, nullptr), 1);
    EXPECT_TRUE(one[0].IsDown);
}

TEST(ShowTimeline, TheTrackAndItsConditionsChooseTheShow) {
    struct Case {
        const char* what;
        // The values after the track are, in order: the chapter if there is one, the scene the
        // player came from, whether something is unlocked, the flag and the replay. The wheel's
        // show needs the fourth to be false, or else the flag.
        ShowSelectionInput input;
        TrackMark expected;
    } cases[] = {
        {"observatory in chapter four", {"s/observatory", "chapter4", "", true, false, false}, TrackMark::Obs},
        {"observatory from song selection", {"s/observatory", std::nullopt, "Scenes/Menu", true, false, false}, TrackMark::None},
        {"zavarozize in chapter four", {"s/zavarozize", "chapter4", "", true, false, false}, TrackMark::Aby},
        {"zavarozize in chapter three", {"s/zavarozize", "chapter3", "", true, false, false}, TrackMark::None},
        {"la noche from the settings", {"s/zorvanelanoche", std::nullopt, "Scenes/Settings", true, false, false}, TrackMark::Pln},
        {"la noche elsewhere", {"s/zorvanelanoche", std::nullopt, "Scenes/Menu", true, false, false}, TrackMark::None},
        {"wheel, nothing unlocked", {"s/wheelof4tune", std::nullopt, "", false, false, false}, TrackMark::W4t},
        {"wheel, unlocked", {"s/wheelof4tune", std::nullopt, "", true, false, false}, TrackMark::None},
        {"wheel, unlocked with the flag", {"s/wheelof4tune", std::nullopt, "", true, true, false}, TrackMark::W4t},
        {"zozuv with the replay", {"s/zozuv", std::nullopt, "", true, false, true}, TrackMark::ZOZUV},
        {"zozuv without", {"s/zozuv", "chapter4", "", true, false, false}, TrackMark::None},
        {"vodedadavuz with the replay", {"s/vodedadavuz", std::nullopt, "", true, false, true}, TrackMark::Lox},
        {"another track", {"s/emancipator", "chapter4", "", false, true, true}, TrackMark::None},
    };
    for (const Case& c : cases) EXPECT_EQ(SelectShow(c.input), c.expected) << c.what;
}

// --- The effect chain -----------------------------------------------------------------------------------------

// Records the chain's passes and checks that every borrowed picture goes back once.
class RecordingGpu final : public PostGpu {
public:
    std::vector<std::string> blits;
    std::map<uint64_t, int> held;
    // Ids start at 1 and are not reused after a release, so the numbers in the log tell the order
    // in which the pictures were borrowed.
    uint64_t next = 0;
    PostPicture Acquire(glm::ivec2) override {
        PostPicture p;
        p.id = ++next;
        ++held[p.id];
        return p;
    }
    void Release(const PostPicture& p) override {
        // Looking up an unknown id adds it with count 0, so a second release and a picture never
        // borrowed both fail here. A failure returns before the erase, which leaves the entry
        // behind and makes the later held.empty() checks fail as well.
        ASSERT_EQ(held[p.id], 1) << "picture " << p.id << " released twice or never borrowed";
        held.erase(p.id);
    }
    void Blit(const PostPicture& s, const PostPicture& d, const PostMaterial* m, int pass) override {
        blits.push_back(Name(s) + ">" + Name(d) + ":" + (m && m->shader ? m->shader->name + "#" + std::to_string(pass) : "copy"));
    }
    static std::string Name(const PostPicture& p) {
        if (p.kind == PostPicture::Kind::Source) return "S";
        if (p.kind == PostPicture::Kind::Destination) return "D";
        return std::to_string(p.id);
    }
};

TEST(ShowPostChain, StepsRunInOrderAndZeroStrengthCopies) {
    PostPicture source;
    source.kind = PostPicture::Kind::Source;
    PostPicture dest;
    dest.kind = PostPicture::Kind::Destination;
    {
        RecordingGpu gpu;
        RunPostChain(gpu, {}, source, dest, {4, 4});
        EXPECT_EQ(gpu.blits, (std::vector<std::string>{"S>D:copy"}));
    }
    TrackEventController controller;  // only its steps, no scene
    MakeDefaultSteps(controller);
    // The list shares the controller's step objects, so values set through the controller later
    // reach the chain without building the list again. Its order is the order of the passes.
    std::vector<std::shared_ptr<PostProcessObject>> steps{controller.glitchSettings, controller.polarDisplacementSettings,
                                                          controller.colorCorrectionSettings, controller.vignetteSettings};
    {
        // All strengths zero: glitch and displacement copy; colour and vignette draw (their neutral values).
        RecordingGpu gpu;
        RunPostChain(gpu, steps, source, dest, {4, 4});
        // Four steps make six passes: one copy in, one pass for each step into a new picture, one
        // copy out. A step with zero strength still uses up a picture.
        EXPECT_EQ(gpu.blits, (std::vector<std::string>{"S>1:copy", "1>2:copy", "2>3:copy", "3>4:show/colour#0",
                                                       "4>5:show/vignette#0", "5>D:copy"}));
        EXPECT_TRUE(gpu.held.empty());
    }
    {
        controller.glitchSettings->glitchScale = 0.2f;
        controller.colorCorrectionSettings->activated = false;  // switched off: skipped
        std::vector<std::shared_ptr<PostProcessObject>> withGap = steps;
        withGap.back() = std::make_shared<VignetteControl>();  // no shader: passes the picture on
        withGap.insert(withGap.begin() + 1, nullptr);  // destroyed: skipped
        RecordingGpu gpu;
        RunPostChain(gpu, withGap, source, dest, {4, 4});
        // Of the five entries the missing one and the one switched off take no pass and no
        // picture. Glitch now draws, displacement still copies, and the vignette without a shader
        // copies, which leaves four pictures.
        EXPECT_EQ(gpu.blits, (std::vector<std::string>{"S>1:copy", "1>2:show/glitch#0", "2>3:copy", "3>4:copy", "4>D:copy"}));
        EXPECT_TRUE(gpu.held.empty());
    }
}

TEST(ShowPostChain, StepsWriteTheirShaderValues) {
    PolarDisplacementControl polar;
    polar.shader = PolarDisplacementShader();
    polar.displacementScale = 0.3f;
    polar.offsetScale = 0.7f;
    polar.offsetMapTilling = 2.0f;
    polar.center = {0.25f, 0.75f};
    RecordingGpu gpu;
    PostPicture a, b;
    polar.Renderer(gpu, a, b);
    const PostMaterial& m = *polar.material();
    EXPECT_EQ(m.floats.at("_DisplacementScale"), 0.3f);
    EXPECT_EQ(m.floats.at("_DisplacementOffsetScale"), 0.7f);
    // The shader value names are lookup keys, so their spelling has to match on both sides; at()
    // throws for a name that was not written.
    EXPECT_EQ(m.floats.at("_Tilling"), 2.0f);
    EXPECT_EQ(m.vectors.at("_Center"), glm::vec4(0.25f, 0.75f, 0, 0));
    VignetteControl vignette;
    vignette.shader = VignetteShader();
    vignette.Renderer(gpu, a, b);
    EXPECT_EQ(vignette.material()->floats.at("_Radius"), 2.0f);
    EXPECT_EQ(vignette.material()->floats.at("_Smooth"), 0.5f);
}

// --- Track events ---------------------------------------------------------------------------------------------

TEST(ShowTrackEvents, CurvesFollowTheLevelTimeOnceStarted) {
    TrackEventController c;
    MakeDefaultSteps(c);
    c.glitchIntensity = KeyFrame::Floats({{0.0f, 0.0f}, {2.0f, 0.4f}});
    c.value = KeyFrame::Floats({{0.0f, 1.0f}});
    // The curves read levelTime and not the step length: at 2.0 the glitch curve is on its last
    // key and gives 0.4, while 0.016 would give almost nothing.
    c.levelTime = 2.0f;
    c.Step(0.016f);
    EXPECT_EQ(c.glitchSettings->glitchScale, 0.0f) << "not started: the steps keep their values";
    c.SetStart();
    c.Step(0.016f);
    EXPECT_FLOAT_EQ(c.glitchSettings->glitchScale, 0.4f);
    EXPECT_EQ(c.colorCorrectionSettings->value, 1.0f);
}

TEST(ShowTrackEvents, AFailedSetPieceWhitensToTenThenRecovers) {
    // The curve's brightness is where the whitening starts but not where it ends: from 0.4 and 3.0
    // the recovery goes to 1 as well, not back to the start.
    for (float startBright : {1.0f, 0.4f, 3.0f}) {
        TrackEventController c;
        MakeDefaultSteps(c);
        c.value = KeyFrame::Floats({{0.0f, startBright}});
        c.SetStart();
        c.Step(0.1f);  // the curves set the brightness the whitening starts from
        bool failed = true;
        int canDie = 0;
        // Both hooks are static, so all controllers share them, and they capture locals of this
        // loop pass by reference. They have to be cleared at its end; left set, a later Step could
        // call into variables that are gone.
        TrackEventController::setPieceFailed = [&failed] { return failed; };
        TrackEventController::setPieceCanDie = [&canDie] { ++canDie; };
        c.Step(0.25f);  // the first failed frame only remembers
        EXPECT_EQ(c._startBright, startBright);
        c.Step(0.25f);
        c.Step(0.25f);
        // The first failed frame adds no time, so two steps make 0.5 of the 1.2 s: from 1.0 this
        // gives 1 + 9 * 0.4167 = 4.75, from 3.0 it gives 5.92.
        EXPECT_NEAR(c.colorCorrectionSettings->value, startBright + (10.0f - startBright) * (0.5f / 1.2f), 1e-4f);
        for (int i = 0; i < 3; ++i) c.Step(0.25f);
        EXPECT_NEAR(c.colorCorrectionSettings->value, 10.0f, 1e-4f);
        EXPECT_EQ(canDie, 1);
        c.Step(0.25f);
        EXPECT_NEAR(c.colorCorrectionSettings->value, 10.0f, 1e-4f) << "the white holds for 0.3 s";
        c.Step(0.25f);
        EXPECT_EQ(c.colorCorrectionSettings->value, 1.0f) << "then the brightness is 1";
        // The failure still reads true and the curve still holds startBright, yet the brightness
        // stays at 1 and the hook does not run again.
        c.Step(0.25f);
        EXPECT_EQ(c.colorCorrectionSettings->value, 1.0f);
        EXPECT_EQ(canDie, 1);
        TrackEventController::setPieceFailed = nullptr;
        TrackEventController::setPieceCanDie = nullptr;
    }
}

}  // namespace
}  // namespace zv::shows
