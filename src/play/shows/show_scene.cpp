// The stage shows' scene data: their pictures behind the notes, the play-screen objects they reach, the cue list
// of each show and the curves of each show's track events.
#include "base/log.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/judge_frame.h"
#include "play/messenger.h"
#include "play/shows/post_process.h"
#include "play/shows/pln_cast.h"
#include "play/shows/show_timeline.h"
#include "play/shows/shows.h"
#include "play/shows/track_event_controller.h"
#include "engine/audio/audio_clip.h"
#include "ui/effects/particle_controller.h"
#include "ui/effects/sprite_loader.h"

#include <algorithm>
#include <cmath>

namespace zv::shows {

namespace {

// --- Pictures ---------------------------------------------------------------------------------------------------

RectTransform& Place(Object& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // Both anchors are the same point, so `size` is the rectangle's full size and `position` its
    // offset from that point of the parent. Callers that want to fill the parent pass zero for
    // both and then spread the anchors to the corners.
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

// An image of the show, hidden until its show makes it active; `key` a picture of the content (none: flat).
Image& Picture(Object& parent, const char* name, const std::string& key, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size, float alpha, Color tint = kWhite) {
    Object& object = parent.AddChild(name);
    Place(object, anchor, position, size);
    auto& image = object.AddComponent<Image>();
    image.color = tint;
    image.color.a = alpha;
    // The pictures must not catch touches meant for the play. Without a key no sprite loader is
    // added, and the image is a plain rectangle in `tint`, whose own alpha is replaced by `alpha`.
    image.raycastTarget = false;
    if (!key.empty()) object.AddComponent<ui::ImageAtlasedSpriteLoader>().currentImage.key = key;
    object.SetActive(false);
    return image;
}

// Built as a zero-sized picture at the centre; moving the anchors to opposite corners then makes
// it cover its parent whatever the screen's size.
Image& FullPicture(Object& parent, const char* name, const std::string& key, float alpha, Color tint = kWhite) {
    Image& image = Picture(parent, name, key, {0.5f, 0.5f}, {0, 0}, {0, 0}, alpha, tint);
    image.GetRect()->SetAnchors({0, 0}, {1, 1});
    return image;
}

// Play-screen objects by name, anywhere in the scene.
void Gather(Object& object, const std::vector<std::string>& names, std::vector<Ref<Object>>& into) {
    // Returning here skips the whole subtree, not just the panel. A match further down does not
    // stop the descent, so a named object inside another named one is gathered too, the parent
    // first.
    if (object.Name() == "PausingPanel") return;  // its own title and frame are not the play screen's
    if (std::find(names.begin(), names.end(), object.Name()) != names.end()) into.push_back(&object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Gather(*object.Child(i), names, into);
}

// The show's own root is left out, so an object of the show that shares a name with one of the
// play screen is never taken for it. An unknown name adds nothing, and the list may come back
// empty.
std::vector<Ref<Object>> Named(Scene& scene, const std::vector<std::string>& names, const Object& except) {
    std::vector<Ref<Object>> found;
    for (Object* root : scene.Roots()) {
        if (root != &except) Gather(*root, names, found);
    }
    return found;
}

// --- Cue lists ----------------------------------------------------------------------------------------------

TimePoint Cue(std::string name, float time, std::vector<std::function<void()>> calls) {
    TimePoint cue;
    cue.Name = std::move(name);
    cue.InvokeTime = time;
    cue.Event = std::move(calls);
    return cue;
}

TimePoint Line(float time, std::string speaker, std::string text, float showTime, float waitTime) {
    TimePoint cue;
    // The name is copied from the text before the text is moved into the cue below; swapping the
    // two would leave the name without it.
    cue.Name = text;
    cue.InvokeTime = time;
    cue._Type = Type::Story;
    cue.Speaker = std::move(speaker);
    cue.Text = std::move(text);
    cue.ShowTime = showTime;
    cue.WaitTime = waitTime;
    return cue;
}

// The shows are timed for their full songs; a song shorter than its last cue plays the cues at the same places
// along its own length, so that the finale still comes before the end.
void FitToSong(std::vector<TimePoint>& cues, double songSeconds) {
    // The last cue is brought to four seconds before the song's end, and the others shrink by the
    // same factor. For a song of 110 s and a last cue at 204 s, room is 106 and the scale about
    // 0.52, so a cue at 70 s moves to about 36.4 s. Songs of 4 s or less, an unknown length passed
    // as 0, and lists that already fit are left unchanged. ShowTime and WaitTime of spoken lines
    // are not scaled.
    float last = 0.0f;
    for (const TimePoint& cue : cues) last = std::max(last, cue.InvokeTime);
    const float room = float(songSeconds) - 4.0f;
    if (last <= 0.0f || room <= 0.0f || room >= last) return;
    const float scale = room / last;
    for (TimePoint& cue : cues) cue.InvokeTime *= scale;
}

// --- Track events -------------------------------------------------------------------------------------------

KeyFrame Flat(float value) { return KeyFrame::Floats({{0.0f, value}}); }

// Gives each curve set here a constant that a show can build on, so that Curves writes only what
// differs: no glitch, displacement or hue shift, and saturation, value and contrast at 1. A curve
// added to a show needs its resting value here, or the other shows will not reset it.
void Neutral(TrackEventController& c) {
    MakeDefaultSteps(c);
    c.glitchIntensity = Flat(0.0f);
    c.vignetteCenter = KeyFrame::Vectors({{0.0f, {0.5f, 0.5f}}});
    c.vignetteSmoothness = Flat(0.9f);
    c.vignetteRadius = Flat(1.2f);
    c.vignetteDarkness = Flat(0.45f);
    c.displacementScale = Flat(0.0f);
    c.offsetScale = Flat(0.0f);
    c.offsetMapTilling = Flat(1.0f);
    c.centerMaskRadius = Flat(0.3f);
    c.centerMaskSmoothness = Flat(0.5f);
    c.transitionSpeed = Flat(0.0f);
    c.rotationSpeed = Flat(0.0f);
    c.hue = Flat(0.0f);
    c.saturation = Flat(1.0f);
    c.value = Flat(1.0f);
    c.contrast = Flat(1.0f);
}

// A spike of `peak` at `at` that rises and falls over `width` seconds, on a base of 0.
std::vector<Key> Spike(float at, float peak, float width) {
    // Spike(8, 0.05, 0.4) gives 0 at 7.6 s, 0.05 at 8 s and 0 again at 8.4 s. Callers scale only
    // the centre, so a spike keeps its width in real seconds when a show is squeezed into a short
    // song.
    return {{at - width, 0.0f}, {at, peak}, {at + width, 0.0f}};
}

// The first key pins the curve to 0 at the start of the song, and the closing zero of one spike
// and the opening zero of the next hold it down in between. Sorting lets the parts be given in any
// order.
std::vector<Key> Join(std::vector<std::vector<Key>> parts) {
    std::vector<Key> all{{0.0f, 0.0f}};
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    std::sort(all.begin(), all.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return all;
}

// Curves of each show, on the song times of its cues (scaled like them).
void Curves(const std::string& path, TrackEventController& c, double scale) {
    // Starting from Neutral clears what an earlier show left in the controller; a path that
    // matches no branch below simply keeps those constants. The times in the branches are those of
    // the unscaled cue lists, and `s` moves them by the factor the list was fitted with. At a
    // scale of 0.5, the Aby displacement that starts rising at 40 s starts at 20 s, still together
    // with its SE_3 cue.
    Neutral(c);
    const auto s = [scale](float t) { return float(t * scale); };
    if (path == ControllerPathOf(TrackMark::Aby)) {
        c.glitchIntensity = KeyFrame::Floats(Join({Spike(s(8), 0.05f, 0.4f), Spike(s(40), 0.06f, 0.5f), Spike(s(62), 0.04f, 0.4f)}));
        c.displacementScale = KeyFrame::Floats({{0, 0}, {s(40), 0}, {s(41), 0.2f}, {s(58), 0.12f}, {s(62), 0}});
        c.offsetScale = Flat(0.6f);
        c.offsetMapTilling = Flat(2.0f);
        c.transitionSpeed = Flat(-2.0f);
        c.rotationSpeed = Flat(0.5f);
        c.centerMaskRadius = Flat(0.28f);
        c.vignetteDarkness = KeyFrame::Floats({{0, 0.4f}, {s(40), 0.4f}, {s(42), 0.7f}, {s(62), 0.4f}});
    } else if (path == ControllerPathOf(TrackMark::W4t)) {
        c.glitchIntensity = KeyFrame::Floats(Join({Spike(s(4), 0.03f, 0.3f), Spike(s(58), 0.05f, 0.5f)}));
        c.saturation = KeyFrame::Floats({{0, 1.0f}, {s(58), 1.0f}, {s(60), 1.35f}});
        c.vignetteRadius = KeyFrame::Floats({{0, 1.0f}, {s(58), 1.0f}, {s(60), 1.4f}});
    } else if (path == ControllerPathOf(TrackMark::ZOZUV)) {
        // The hue leaves 0 at Show_0055 and starts back at Show_0145, and the short flash in value
        // begins at Show_0147. Moving one of those cues means moving these keys as well.
        c.hue = KeyFrame::Floats({{0, 0.0f}, {s(55), 0.0f}, {s(57), 0.04f}, {s(105), 0.04f}, {s(107), 0.0f}});
        c.value = KeyFrame::Floats({{0, 0.9f}, {s(13), 1.0f}, {s(107), 1.0f}, {s(108), 1.25f}, {s(110), 1.0f}});
        c.glitchIntensity = KeyFrame::Floats(Join({Spike(s(107), 0.05f, 0.3f)}));
        c.vignetteDarkness = Flat(0.55f);
    } else if (path == ControllerPathOf(TrackMark::Obs)) {
        c.saturation = KeyFrame::Floats({{0, 0.85f}, {s(70), 0.85f}, {s(72), 1.1f}, {s(140), 1.1f}, {s(142), 1.3f}});
        c.glitchIntensity = KeyFrame::Floats(Join({Spike(s(70), 0.04f, 0.4f), Spike(s(140), 0.06f, 0.4f)}));
        c.displacementScale = KeyFrame::Floats({{0, 0}, {s(140), 0}, {s(142), 0.15f}, {s(200), 0.15f}, {s(203), 0}});
        c.rotationSpeed = Flat(0.8f);
        c.transitionSpeed = Flat(1.0f);
        c.centerMaskRadius = Flat(0.32f);
        c.vignetteDarkness = KeyFrame::Floats({{0, 0.5f}, {s(140), 0.5f}, {s(142), 0.75f}});
    } else if (path == ControllerPathOf(TrackMark::Lox)) {
        c.glitchIntensity = KeyFrame::Floats(Join({Spike(s(11), 0.03f, 0.3f), Spike(s(87), 0.06f, 0.4f), Spike(s(108), 0.05f, 0.4f)}));
        c.contrast = KeyFrame::Floats({{0, 1.0f}, {s(87), 1.0f}, {s(88), 1.25f}, {s(106), 1.25f}, {s(107), 1.0f}});
        c.saturation = KeyFrame::Floats({{0, 1.0f}, {s(87), 1.0f}, {s(88), 0.2f}, {s(106), 0.2f}, {s(107), 1.0f}});
        c.displacementScale = KeyFrame::Floats({{0, 0}, {s(108), 0}, {s(108.5f), 0.25f}, {s(111), 0}});
        c.offsetScale = Flat(0.4f);
        c.rotationSpeed = Flat(1.2f);
    }
}

// --- The background material of the Zavarozize show, as the play background draws it ------------------------

Color HueTurn(float turns) {
    // The fraction is taken with floor, so negative turns wrap as well: -0.25 becomes 0.75. The
    // channels are cosines a third of a turn apart. Turn 0 gives (1, 0.25, 0.25) and half a turn
    // gives (0, 0.75, 0.75), its exact complement, which the caller uses for negative saturation.
    const float a = (turns - std::floor(turns)) * 6.2831853f;
    return Color{0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::cos(a - 2.0943951f), 0.5f + 0.5f * std::cos(a + 2.0943951f), 1};
}

// Runs on each frame of the Aby song and turns the floats stored in the show's material into
// colour, position and scale of the ordinary background image; the material's shader takes no
// part. Until the show, its material and the image all exist, the frame is skipped.
void DrawAbyBackground(GameShowTimelineManager& m, float time) {
    auto* show = m.GetObject().GetComponent<shows::ZavarozizeShow>();
    Image* background = m.NormalBG.TryGet();
    if (show == nullptr || !show->AbyBGMaterial || background == nullptr) return;
    const PostMaterial& mat = *show->AbyBGMaterial;
    // A value that has not been written yet reads as its resting value. With none written the
    // amount below is 0 and the shade 0.75, so the background is an untinted picture at three
    // quarters brightness.
    const auto get = [&mat](const char* name, float fallback) {
        const auto found = mat.floats.find(name);
        return found == mat.floats.end() ? fallback : found->second;
    };
    const float value = get("_Value", 1.0f);
    const float saturation = get("_Saturation", 1.0f);
    const float hue = get("_Hue", 0.0f);
    const float glitch = get("_GlitchScale", 0.0f);
    const float displacement = get("_DisplacementScale", 0.0f);
    // Saturation below 0 inverts the tint toward its complement; the hue turns it.
    const Color turn = HueTurn(hue + (saturation < 0.0f ? 0.5f : 0.0f));
    // The tint grows with the distance of the saturation from 1 and stops at 0.6, so some of the
    // plain shade remains. With value 1, hue 0 and saturation -1 the distance of 2 is capped to 1,
    // the amount is 0.6 and the turn (0, 0.75, 0.75), which gives about (0.3, 0.64, 0.64).
    const float amount = std::min(std::abs(saturation - 1.0f), 1.0f) * 0.6f;
    const float shade = std::clamp(value * 0.75f, 0.0f, 1.5f);
    background->color = Color{shade * (1.0f - amount + amount * turn.r), shade * (1.0f - amount + amount * turn.g),
                              shade * (1.0f - amount + amount * turn.b), 1.0f};
    if (RectTransform* rect = background->GetRect()) {
        const float jitter = glitch * 900.0f * std::sin(time * 97.0f);
        // The sine is mapped to 0..1, so a positive displacement only enlarges the picture and
        // never pulls its edges inward: at 0.2 the scale runs between 1 and 1.024. Position and
        // scale are set outright, not added to, so nothing builds up from frame to frame.
        const float swell = 1.0f + displacement * 0.12f * (0.5f + 0.5f * std::sin(time * get("_RotationSpeed", 0.5f) * 6.0f));
        rect->anchoredPosition = {jitter, 0.0f};
        background->GetObject().GetTransform().SetLocalScale({swell, swell, 1.0f});
    }
}

}  // namespace

// Builds the pictures and cue lists of all five shows whatever the song is, then leaves the
// manager three callbacks for later: curves, onStart and onFrame. Messenger::AudioHandle should be
// filled before this call, because the song's length is read here once to fit the cues and curves.
void AttachStageShow(Object& showRoot, GameControl& game, Camera& camera, SongClock& clock) {
    auto& m = showRoot.AddComponent<GameShowTimelineManager>();
    m.enhancedAudioSource = &clock;
    m.mainCamera = &camera;
    m.gameControl = &game;
    auto& obs = showRoot.AddComponent<shows::ObservatoryShow>();
    auto& aby = showRoot.AddComponent<shows::ZavarozizeShow>();
    auto& w4t = showRoot.AddComponent<WheelOf4TuneShow>();
    auto& zozuv = showRoot.AddComponent<ZOZUVShow>();
    auto& lox = showRoot.AddComponent<VODEDADAVUZShow>();

    // The pictures stand in the camera's view behind the notes, so the effects bend them with the field.
    Object& behind = showRoot.AddChild("Behind");
    auto& canvas = behind.AddComponent<Canvas>();
    canvas.mode = CanvasMode::ScreenCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = 80.0f;  // inside the far plane, behind where the notes appear
    canvas.renderQueue = 1000;      // before the field
    Object& back = behind.AddChild("Pictures");
    Place(back, {0.5f, 0.5f}, {0, 0}, {0, 0}).SetAnchors({0, 0}, {1, 1});
    // The words of the observatory, over the play.
    Object& front = showRoot.AddChild("Front");
    auto& frontCanvas = front.AddComponent<Canvas>();
    frontCanvas.sortOrder = 5;
    Object& over = front.AddChild("Over");
    Place(over, {0.5f, 0.5f}, {0, 0}, {0, 0}).SetAnchors({0, 0}, {1, 1});
    // Only the two top objects are listed; everything drawn behind or over the play by the
    // canvases hangs under one of them, while the particle systems sit directly under the show's
    // root.
    m.layers = {&behind, &front};

    // Screen frame lines: two thin rules at each edge, the inner ones lit at the start.
    Object& frames = back.AddChild("Frames");
    Place(frames, {0.5f, 0.5f}, {0, 0}, {0, 0}).SetAnchors({0, 0}, {1, 1});
    const Color frameTint = Color::Hex("#FFE9C2");
    const struct { glm::vec2 anchor, position, size; bool lit; } rules[] = {
        {{0.5f, 1}, {0, -36}, {2400, 6}, true},  {{0.5f, 0}, {0, 36}, {2400, 6}, true},
        {{0, 0.5f}, {36, 0}, {6, 1300}, false},   {{1, 0.5f}, {-36, 0}, {6, 1300}, false},
        {{0.5f, 1}, {0, -64}, {2200, 3}, true},  {{0.5f, 0}, {0, 64}, {2200, 3}, false},
    };
    // Picture returns each line inactive, so the lit ones have to be switched on afterwards. At
    // the start these are the outer top and bottom lines and the inner top one.
    for (const auto& rule : rules) {
        Image& line = Picture(frames, "Frame", "", rule.anchor, rule.position, rule.size, 0.55f, frameTint);
        line.GetObject().SetActive(rule.lit);
        m.Frames.push_back(&line.GetObject());
    }

    // Shared.
    m.NormalBG = &FullPicture(back, "NormalBG", "show/aby/bg", 1.0f);
    m.CenterMask = &FullPicture(back, "CenterMask", "show/common/centermask", 0.0f);
    m.CenterMask->GetObject().SetSiblingIndex(1 << 20);
    m.Effect_Frame = &showRoot.AddChild("EffectFrame");

    // Aby.
    m.AbyHxBG = &FullPicture(back, "AbyHxBG", "show/aby/hx", 0.0f);
    m.AbyZorvL = &Picture(back, "AbyZorvL", "show/aby/zorv_l", {0, 0}, {300, 540}, {600, 900}, 0.0f);
    m.AbyZorvR = &Picture(back, "AbyZorvR", "show/aby/zorv_r", {1, 0}, {-300, 540}, {600, 900}, 0.0f);

    // W4t.
    const char* portraits[4] = {"show/w4t/c1", "show/w4t/c2", "show/w4t/c3", "show/w4t/c4"};
    const float xs[4] = {-960, -360, 360, 960};
    Ref<Image>* slots[4] = {&m.W4tCharacter1, &m.W4tCharacter2, &m.W4tCharacter3, &m.W4tCharacter4};
    m.FullImage = &FullPicture(back, "FullImage", "show/w4t/full", 0.0f);
    // The slots point at the manager's four separate fields, so one loop can fill them. FullImage
    // is created before the loop and so comes ahead of the portraits among the children of `back`.
    for (int i = 0; i < 4; ++i) {
        *slots[i] = &Picture(back, ("W4tCharacter" + std::to_string(i + 1)).c_str(), portraits[i], {0.5f, 0},
                             {xs[i], 440}, {520, 780}, 0.0f);
    }

    // ZOZUV.
    m.ZOZUV_BG = &FullPicture(back, "ZOZUV_BG", "show/zozuv/bg0", 0.0f);
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 at[3] = {{-820, -260}, {140, -160}, {880, -320}};
        m.ZOZUV_Stars.push_back(&Picture(back, "Star", "show/zozuv/stars", {0.5f, 1}, at[i], {520, 300}, 0.0f));
    }
    m.ZOZUV_Building = &Picture(back, "ZOZUV_Building", "show/zozuv/building0", {0.5f, 0}, {0, 450}, {2560, 900}, 0.0f);
    m.ZOZUV_Building_Outline = &Picture(back, "ZOZUV_Building_Outline", "show/zozuv/outline", {0.5f, 0}, {0, 450}, {2560, 900}, 0.0f);
    for (int i = 0; i < 4; ++i) {
        const float x[4] = {-520, -170, 190, 540};
        Image& light = Picture(back, "Light", "show/zozuv/light", {0.5f, 0}, {x[i], 980}, {260, 700}, 0.0f,
                               i % 2 == 0 ? Color::Hex("#FFD27A") : Color::Hex("#8FE3FF"));
        // With the pivot at the foot, y = 980 is where the beam starts, and turning or stretching
        // it leaves that end in place.
        light.GetRect()->pivot = {0.5f, 0.0f};
        m.ZOZUV_Building_Lights.push_back(&light);
    }
    m.ZOZUV_Railing = &Picture(back, "ZOZUV_Railing", "show/zozuv/railing0", {0.5f, 0}, {0, 160}, {2560, 320}, 0.0f);
    // Unlike the rest of this show's pictures the leaf goes under `over`, on the front canvas, and
    // so lies above the play.
    m.ZOZUV_Static_Leaf = &Picture(over, "ZOZUV_Static_Leaf", "show/zozuv/leaf",
                                   {1, 0}, {-300, 300}, {520, 520}, 0.0f);
    // Keys for the later looks; the first ones, bg0, building0 and railing0, were already given to
    // the pictures above.
    zozuv.BG_1 = "show/zozuv/bg1";
    zozuv.BG_2 = "show/zozuv/bg2";
    zozuv.BG_3 = "show/zozuv/bg3";
    zozuv.Building_1 = "show/zozuv/building1";
    zozuv.Building_2 = "show/zozuv/building2";
    zozuv.Railing_1 = "show/zozuv/railing1";
    zozuv.Railing_2 = "show/zozuv/railing2";

    // Lox.
    m.Lox_BG = &FullPicture(back, "Lox_BG", "show/lox/bg", 0.0f);
    m.Lox_BG01 = &FullPicture(back, "Lox_BG01", "show/lox/bg01", 0.0f);
    m.Lox_BGLight = &FullPicture(back, "Lox_BGLight", "show/lox/light", 0.0f);
    m.Lox_BGLightPoint = &Picture(back, "Lox_BGLightPoint", "show/lox/lightpoint", {0.5f, 1}, {0, -300}, {700, 500}, 0.0f);
    const Color lineTints[4] = {Color::Hex("#5FD4FF"), Color::Hex("#A98BFF"), Color::Hex("#FF8FC8"), Color::Hex("#7DFFC4")};
    for (int i = 0; i < 4; ++i) {
        // The four lines stand at x = -540, -180, 180 and 540, tilted by -18, -6, 6 and 18
        // degrees, a fan symmetrical about the middle. They have no picture key and show as flat
        // bars of their tint.
        Image& line = Picture(back, "LoxLine", "", {0.5f, 0.5f}, {-540.0f + 360.0f * float(i), 0}, {8, 1440}, 0.6f, lineTints[i]);
        line.GetObject().GetTransform().SetLocalEuler({0, 0, -18.0f + 12.0f * float(i)});
        m.Lox_Renders.push_back(&line);
    }
    for (int i = 0; i < 5; ++i) {
        const glm::vec2 at[5] = {{-1080, 300}, {-700, 560}, {0, 240}, {720, 520}, {1100, 280}};
        const float size[5] = {220, 150, 120, 180, 240};
        // Each stone floats about its own spot: its height swings from the spot's level upward.
        Object& spot = back.AddChild("StoneSpot");
        // The spot holds the place on the screen and the stone sits at 0 inside it, so the same
        // swing can be applied to each stone without knowing its height.
        Place(spot, {0.5f, 0}, at[i], {size[i], size[i]});
        m.Lox_Stones.push_back(&Picture(spot, "Stone", "show/lox/stone", {0.5f, 0.5f}, {0, 0}, {size[i], size[i]}, 0.0f));
    }
    m.Lox_Zorv = &Picture(back, "Lox_Zorv", "show/lox/zorv", {0, 0}, {330, 500}, {560, 840}, 0.0f);
    m.Lox_Vuderi = &Picture(back, "Lox_Vuderi", "show/lox/vuderi", {1, 0}, {-330, 560}, {560, 840}, 0.0f);
    lox.TargetColor = {glm::vec4(1.0f, 1.0f, 1.0f, 1.0f), glm::vec4(0.9f, 0.95f, 1.0f, 1.0f)};
    lox.DefaultColor = {glm::vec4(0.37f, 0.83f, 1.0f, 1.0f), glm::vec4(0.66f, 0.55f, 1.0f, 1.0f)};

    // Obs.
    m.Phase2Image = &FullPicture(back, "Phase2Image", "show/obs/phase2", 0.0f);
    m.Phase3Image = &FullPicture(back, "Phase3Image", "show/obs/phase3", 0.0f);
    Object& box = over.AddChild("SpokenLine");
    Place(box, {0.5f, 0}, {0, 300}, {1800, 240});
    auto& speaker = box.AddChild("Speaker").AddComponent<Label>();
    // The x offset of 260 is half the label's width of 520, which puts its left edge on that of
    // the box, in line with the story text below.
    Place(speaker.GetObject(), {0, 1}, {260, -30}, {520, 64});
    speaker.size = 44;
    speaker.color = Color::Hex("#FFB36B");
    speaker.align = text::HAlign::Left;
    auto& line = box.AddChild("StoryText").AddComponent<Label>();
    Place(line.GetObject(), {0.5f, 0.5f}, {0, -30}, {1800, 140});
    line.size = 56;
    line.color = Color::Hex("#F4F6FF");
    line.align = text::HAlign::Left;
    m.Speaker = &speaker;
    m.StoryText = &line;

    // Pln: the night over the song, behind the notes, and the cast rolling up the left edge, clear of the field.
    Object& night = back.AddChild("CastObj");
    Place(night, {0.5f, 0.5f}, {0, 0}, {0, 0}).SetAnchors({0, 0}, {1, 1});
    auto& cast = night.AddComponent<PlnCast>();
    cast.sky = &FullPicture(night, "Sky", "show/pln/sky", 0.0f);
    cast.moon = &Picture(night, "Moon", "show/pln/moon", {0.5f, 0.5f}, {900, -300}, {420, 420}, 0.0f);
    // Sines of the index scatter the stars, so the sky looks irregular yet is the same on every
    // play. Steps of 177 with a shift of at most 60 keep them in order from left to right; heights
    // stay within 200 to 620 and sizes within 28 to 50. Star 0 lands at x = -1150, y of about 364,
    // size 50.
    for (int i = 0; i < 14; ++i) {
        const float x = -1150.0f + 177.0f * float(i) + 60.0f * std::sin(float(i) * 2.3f);
        const float y = 200.0f + 420.0f * std::fabs(std::sin(float(i) * 1.7f + 0.4f));
        const float size = 28.0f + 22.0f * std::fabs(std::cos(float(i) * 0.9f));
        cast.stars.push_back(&Picture(night, "Star", "show/pln/star", {0.5f, 0.5f}, {x, y}, {size, size}, 0.0f));
    }
    cast.credits = {{"show_pln_cast_title", "show_pln_cast_subtitle"},
                    {"show_pln_role_listener", "character_name_vuderi"},
                    {"show_pln_role_keeper", "character_name_zorv"},
                    {"show_pln_role_courier", "character_name_yun"},
                    {"show_pln_role_dreamer", "character_name_corian"},
                    {"show_pln_role_recorder", "show_pln_name_log"},
                    {"show_pln_role_you", "show_pln_name_you"}};
    Object& rollObject = over.AddChild("CastRoll");
    // The box hangs from its top edge, which starts 1000 units below the bottom of the screen, so
    // the whole roll begins out of sight and comes into view as y increases.
    RectTransform& rollRect = Place(rollObject, {0, 0}, {240, -1000}, {440, 1000});
    rollRect.pivot = {0.5f, 1.0f};
    // Each credit takes two labels, the even index for the role and the odd one for the name, so
    // rollLines[2n] and rollLines[2n + 1] belong to credits[n]. Index 3 is the name of credit 1
    // and lies at -260 - 56 = -316. The lines hang from the top of the box and may run past its
    // height.
    for (std::size_t i = 0; i < cast.credits.size() * 2; ++i) {
        auto& text = rollObject.AddChild(i % 2 == 0 ? "Role" : "Name").AddComponent<Label>();
        const float y = -float(i / 2) * 260.0f - (i % 2 == 0 ? 0.0f : 56.0f);
        Place(text.GetObject(), {0.5f, 1}, {0, y}, {440, i % 2 == 0 ? 48.0f : 84.0f});
        text.size = i % 2 == 0 ? 28.0f : 52.0f;
        text.color = i % 2 == 0 ? Color::Hex("#FFC98A") : Color::Hex("#F4F6FF");
        text.align = text::HAlign::Centre;
        cast.rollLines.push_back(&text);
    }
    // The roll lives under `over`, not under the night object, so hiding the night below does not
    // hide it; each has its own switch.
    rollObject.SetActive(false);
    cast.roll = &rollRect;
    // Without a song the cast falls back on 180 s, whereas the cue lists further down take a
    // length of 0 and keep their full times.
    cast.songSeconds = Messenger::AudioHandle ? float(Messenger::AudioHandle->LengthSeconds()) : 180.0f;
    night.SetActive(false);
    m.CastObj = &night;

    // Particles of ZOZUV and Lox, in the field's space between the camera and the notes.
    const auto particles = [&showRoot, &camera](const char* name, Color a, Color b, float gravity, float size) {
        Object& object = showRoot.AddChild(name);
        // The camera's position is read once, so the emitter does not follow later camera moves.
        // It is a world position stored as a local one, which calls for a show root at the origin
        // without rotation or scale.
        object.GetTransform().SetLocalPosition(camera.GetTransform().Position() + glm::vec3(0, 5.5f, 5.0f));
        auto& system = object.AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        system.shape = EmitShape::Box;
        system.boxSize = {16.0f, 0.5f, 6.0f};
        system.startLifetime = {6.0f, 9.0f};
        system.startSpeed = {0.2f, 0.5f};
        system.startSize = {size * 0.6f, size};
        system.angularVelocity = {-90.0f, 90.0f};
        system.startColorA = a;
        system.startColorB = b;
        system.gravity = gravity;
        system.drag = 0.4f;
        system.rateOverTime = 7.0f;
        system.blend = Blend::Alpha;
        return &object.AddComponent<ui::ParticleController>();
    };
    // The two gravities have opposite signs: the leaves sink, while the pale motes of Lox drift
    // up. The last number is the largest particle size, the smallest being 0.6 of it, here about
    // 0.19 to 0.32.
    m.ZOZUV_Particle_Leaf = particles("FallingLeaves", Color::Hex("#F0A24A"), Color::Hex("#C9552C"), 0.35f, 0.32f);
    m.Lox_Particle = particles("LoxParticle", Color{0.6f, 0.9f, 1.0f, 0.8f}, Color{1.0f, 1.0f, 1.0f, 0.6f}, -0.12f, 0.14f);

    // Cue lists, fitted to the song.
    const double song = Messenger::AudioHandle ? Messenger::AudioHandle->LengthSeconds() : 0.0;
    // The cues capture these references instead of plain pointers. ZV_CALL looks the component up
    // when the cue fires, so a cue that outlives its show does nothing.
    Ref<shows::ObservatoryShow> o = &obs;
    Ref<shows::ZavarozizeShow> a = &aby;
    Ref<WheelOf4TuneShow> w = &w4t;
    Ref<ZOZUVShow> z = &zozuv;
    Ref<VODEDADAVUZShow> l = &lox;
#define ZV_CALL(REF, CALL) [REF] { if (auto* s = REF.TryGet()) s->CALL; }
    m.ZavarozizeShow = {
        Cue("Start", 0.0f, {ZV_CALL(a, ResetAbyBGMaterial()), ZV_CALL(a, HiedePause()), ZV_CALL(a, StartTrackEventController())}),
        Cue("Event_1_HideUIs", 2.0f, {ZV_CALL(a, Event_1_HideUIs())}),
        Cue("SE_1", 8.0f, {ZV_CALL(a, SE_1())}),
        Cue("SE_2", 24.0f, {ZV_CALL(a, SE_2())}),
        Cue("SE_3", 40.0f, {ZV_CALL(a, SE_3())}),
        Cue("OffZorv", 62.0f, {ZV_CALL(a, OffZorv())}),
        Cue("ResetAbyBGMaterial", 78.0f, {ZV_CALL(a, ResetAbyBGMaterial())}),
    };
    m.WheelOf4TuneShow = {
        Cue("Start", 0.0f, {ZV_CALL(w, HiedePause()), ZV_CALL(w, StartTrackEventController())}),
        Cue("Character1", 4.0f, {ZV_CALL(w, Show_Character(1))}),
        Cue("Character2", 12.0f, {ZV_CALL(w, Show_Character(2))}),
        Cue("Character1Out", 20.0f, {ZV_CALL(w, Hide_Character(1))}),
        Cue("Character3", 22.0f, {ZV_CALL(w, Show_Character(3))}),
        Cue("Character2Out", 30.0f, {ZV_CALL(w, Hide_Character(2))}),
        Cue("Character4", 32.0f, {ZV_CALL(w, Show_Character(4))}),
        Cue("AllIn", 44.0f, {ZV_CALL(w, Show_Character(1)), ZV_CALL(w, Show_Character(2))}),
        Cue("FullBG", 58.0f, {ZV_CALL(w, ShowFullBG())}),
        Cue("AllOut", 68.0f, {ZV_CALL(w, Hide_Character(1)), ZV_CALL(w, Hide_Character(2)),
                              ZV_CALL(w, Hide_Character(3)), ZV_CALL(w, Hide_Character(4))}),
    };
    // The digits in the Show_ names are minutes and seconds of the song: Show_0137 is 1:37, hence
    // 97 s. They name the unscaled time, so in a shortened song the cue fires earlier than its
    // name says.
    m.ZOZUVShow = {
        Cue("DefaultBGShow", 0.0f, {ZV_CALL(z, DefaultBGShow()), ZV_CALL(z, StartTrackEventController())}),
        Cue("Show_0013", 13.0f, {ZV_CALL(z, Show_0013())}),
        Cue("Show_0034", 34.0f, {ZV_CALL(z, Show_0034())}),
        Cue("Show_0051", 51.0f, {ZV_CALL(z, Show_0051())}),
        Cue("Show_0055", 55.0f, {ZV_CALL(z, Show_0055())}),
        Cue("Show_0137", 97.0f, {ZV_CALL(z, Show_0137())}),
        Cue("Show_0145", 105.0f, {ZV_CALL(z, Show_0145())}),
        Cue("Show_0147", 107.0f, {ZV_CALL(z, Show_0147())}),
    };
    m.LoxShow = {
        Cue("InitObj", 0.0f, {ZV_CALL(l, InitObj())}),
        Cue("StartTrackEventController", 1.0f, {ZV_CALL(l, StartTrackEventControllerAndParticles())}),
        Cue("Show_0011", 11.0f, {ZV_CALL(l, Show_0011())}),
        Cue("Show_0112", 72.0f, {ZV_CALL(l, Show_0112())}),
        Cue("Show_0114", 74.0f, {ZV_CALL(l, Show_0114())}),
        Cue("Show_0116", 76.0f, {ZV_CALL(l, Show_0116())}),
        Cue("Show_0124", 84.0f, {ZV_CALL(l, Show_0124())}),
        Cue("Show_0127", 87.0f, {ZV_CALL(l, Show_0127())}),
        Cue("Show_0146", 106.0f, {ZV_CALL(l, Show_0146())}),
        Cue("Show_0147", 107.0f, {ZV_CALL(l, Show_0147())}),
        Cue("Show_0148", 108.0f, {ZV_CALL(l, Show_0148())}),
    };
    m.ObservatoryShow = {
        Cue("Start", 0.0f, {ZV_CALL(o, HiedePauseAndContainers()), ZV_CALL(o, StartTrackEventController())}),
        Line(4.0f, "show_obs_speaker_keeper", "show_obs_line_1", 2.4f, 2.0f),
        Line(14.0f, "show_obs_speaker_zorv", "show_obs_line_2", 2.0f, 2.0f),
        Cue("Event_2_HideOtherUI", 30.0f, {ZV_CALL(o, Event_2_HideOtherUI())}),
        Cue("Phase2Event", 70.0f, {ZV_CALL(o, Phase2Event())}),
        Line(72.0f, "show_obs_speaker_keeper", "show_obs_line_3", 2.4f, 2.5f),
        Cue("Phase3Event", 140.0f, {ZV_CALL(o, Phase3Event())}),
        Line(142.0f, "show_obs_speaker_zorv", "show_obs_line_4", 2.0f, 2.5f),
        Cue("Event_4_ShowOtherUI", 200.0f, {ZV_CALL(o, Event_4_ShowOtherUI())}),
        Line(204.0f, "show_obs_speaker_keeper", "show_obs_line_5", 2.6f, 3.0f),
    };
#undef ZV_CALL
    std::vector<TimePoint>* lists[5] = {&m.ZavarozizeShow, &m.WheelOf4TuneShow, &m.ZOZUVShow, &m.LoxShow, &m.ObservatoryShow};
    // Each number is the time of the last cue in the list at the same index, before fitting, and
    // has to change with it. Dividing the fitted last time by it recovers the factor FitToSong
    // used. For a song of 108 s the ZOZUV list ends at 104 s, so its scale is 104 / 107, about
    // 0.97; a list that was not shortened gives 1.
    const float nominal[5] = {78.0f, 68.0f, 107.0f, 108.0f, 204.0f};
    double scales[5];
    for (int i = 0; i < 5; ++i) {
        FitToSong(*lists[i], song);
        float last = 0.0f;
        for (const TimePoint& cue : *lists[i]) last = std::max(last, cue.InvokeTime);
        scales[i] = nominal[i] > 0.0f ? last / nominal[i] : 1.0;
    }
    // Must keep the order of `lists`, since the index picks the scale. The callback below copies
    // both arrays because it runs after this function has returned and its locals are gone.
    const TrackMark order[5] = {TrackMark::Aby, TrackMark::W4t, TrackMark::ZOZUV, TrackMark::Lox, TrackMark::Obs};
    m.curves = [scales, order](const std::string& path, TrackEventController& controller) {
        for (int i = 0; i < 5; ++i) {
            if (path == ControllerPathOf(order[i])) Curves(path, controller, scales[i]);
        }
    };
    Object* root = &showRoot;
    // The lookup waits for onStart so that it also finds play-screen objects added to the scene
    // after this function has run. Names must match exactly; one that is not found leaves its list
    // shorter, or TrackName unset, and the logged counts show it. "LifeBar" and "Life" are in both
    // NormalLifeBar and ObsLifeBarImage, so the two lists share objects, and switching one list
    // affects the other.
    m.onStart = [root](GameShowTimelineManager& mm) {
        Scene& scene = *root->GetScene();
        const Object& showRoot = *root;
    mm.PauseButton = Named(scene, {"Pausers", "Pause (Left)", "Pause (Right)"}, showRoot);
    mm.Score = Named(scene, {"Score"}, showRoot);
    mm.DiffInfo = Named(scene, {"Level", "Difficulty"}, showRoot);
    mm.LifeBarText = Named(scene, {"Percent", "LifeText"}, showRoot);
    mm.NormalLifeBar = Named(scene, {"LifeBar", "Life"}, showRoot);
    mm.Containers = Named(scene, {"Combo", "ComboWord", "Progress"}, showRoot);
    mm.ObsLifeBarImage = Named(scene, {"ObservatoryBars", "LifeBar", "Life"}, showRoot);
    const std::vector<Ref<Object>> titles = Named(scene, {"Title"}, showRoot);
    if (!titles.empty()) mm.TrackName = titles.front();
    log::Info("the stage show reaches {} pause, {} score, {} level, {} life objects", mm.PauseButton.size(),
              mm.Score.size(), mm.DiffInfo.size(), mm.NormalLifeBar.size());

    };
    m.onFrame = [](GameShowTimelineManager& manager) {
        if (manager.CurrentSong() == TrackMark::Aby) DrawAbyBackground(manager, float(manager.GetWorld().Time().time));
    };
    // Done after all pictures exist: Frames was added to the same parent earlier, and the
    // background has to come before it to lie behind the lines.
    m.NormalBG->GetObject().SetSiblingIndex(0);
    log::Info("stage shows ready for a song of {:.1f} s", song);
}

}  // namespace zv::shows
