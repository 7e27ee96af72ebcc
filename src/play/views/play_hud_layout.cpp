// The display's place on the play canvas (2560 x 1440 reference, the 16:9 band over the field): the title card and
// the life bar and score above the frame, the combo or the bottom number at the frame's top, the judgement word
// and the early/late hints low in the middle, the pause buttons in the two top corners and the song's progress
// along the bottom edge.
#include "play/views/play_hud.h"

#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/game_control.h"
#include "play/judge_system_wrap.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

#include <cmath>

namespace zv {
namespace {

// These colours are namespace constants built by a call at start-up, while the two sizes below are
// constexpr and usable at compile time.
const Color kLifeGreen = Color::Hex("#7CFF4F");
const Color kFullCombo = Color::Hex("#A6FFA3");
const Color kAllPerfect = Color::Hex("#77E8F8");
const Color kEarly = Color::Hex("#3FCBFF");
const Color kLate = Color::Hex("#FF6B6B");
constexpr float kPauseSize = 120.0f;
constexpr float kCut = 24.0f;  // the pause buttons' cut corners

// Gives an object its one RectTransform, pinned to a single point of the parent. Both anchors are
// the same, so sizeDelta is the size itself rather than an amount added to a stretched box.
// Position runs from the anchor to the pivot: anchor {0, 1}, pivot {0, 0.5} and position {416,
// -84} put the box's left edge 416 units in and its middle 84 below the top. Objects that should
// fill their parent go through Stretched instead, which also adds the RectTransform, so an object
// takes one or the other.
RectTransform& Place(Object& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

// Makes a child object with a box and a label on it and hands the label back for the caller to
// store or tune. The text stays unset here: it comes from a later SetText, a key, or the component
// that gets the pointer.
Label& AddLabel(Object& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                glm::vec2 size, float fontSize, Color color, text::HAlign align) {
    Object& object = parent.AddChild(name);
    Place(object, anchor, pivot, position, size);
    auto& label = object.AddComponent<Label>();
    label.size = fontSize;
    label.color = color;
    label.align = align;
    label.wrap = true;  // alignment needs the box's width; none of these texts is long enough to wrap
    label.shrinkToFit = false;
    return label;
}

// Builds on AddLabel for words that come from a text key, so the caller sets no string. Pivot and
// alignment are fixed to the centre, which makes the position the middle of the word.
Label& KeyLabel(Object& parent, const char* name, const char* key, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, float fontSize, Color color) {
    Label& label = AddLabel(parent, name, anchor, {0.5f, 0.5f}, position, size, fontSize, color, text::HAlign::Centre);
    label.GetObject().AddComponent<kit::TextKey>(key, true);
    return label;
}

// A panel with its top-left and bottom-right corners cut, in the panel's own centred coordinates.
void CutPanel(Image& image, glm::vec2 size, Color color) {
    image.color = color;
    // The lambda is kept in the image and runs after this function has returned, so size is
    // captured by value.
    image.customMesh = [size](std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
        const float hx = size.x * 0.5f, hy = size.y * 0.5f;
        // The points go round the outline in order and the shape is convex, which the triangle fan
        // below relies on. For a size of 120 and a cut of 24 the first is (-36, 60) and the last
        // (-60, 36), the two ends of one cut.
        const glm::vec2 points[6] = {{-hx + kCut, hy}, {hx, hy}, {hx, -hy + kCut}, {hx - kCut, -hy}, {-hx, -hy},
                                     {-hx, hy - kCut}};
        // The mesh is appended, so indices are counted from whatever the list already holds rather
        // than from 0.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (const glm::vec2& p : points)
            vertices.push_back({{p, 0.0f}, {0.5f, 0.5f}, {0, 0, -1}, 0xffffffffu, float(Shading::Solid)});
        // The fan turns six points into four triangles that share the first one: (0,1,2), (0,2,3),
        // (0,3,4) and (0,4,5).
        for (uint32_t i = 1; i + 1 < 6; ++i) {
            indices.push_back(base);
            indices.push_back(base + i);
            indices.push_back(base + i + 1);
        }
    };
}

// Builds one button from two stacked panels and two bars. The outer panel is the border, the
// button's target graphic and the image returned, so the caller holds the part that stands for the
// whole button.
Image& PauseButton(Object& parent, const char* name, glm::vec2 anchor, glm::vec2 position) {
    Object& object = parent.AddChild(name);
    Place(object, anchor, {0.5f, 0.5f}, position, {kPauseSize, kPauseSize});
    Image& back = object.AddComponent<Image>();
    CutPanel(back, {kPauseSize, kPauseSize}, theme::kLine);
    object.AddComponent<Button>().targetGraphic = &back;
    Object& inner = object.AddChild("Panel");
    // The face is 6 units smaller in both directions, which leaves a border 3 units wide on the
    // straight sides. Both panels use the same cut of 24, so the border at the cut corners is a
    // little wider, about 4.2 units.
    Place(inner, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kPauseSize - 6, kPauseSize - 6});
    Image& face = inner.AddComponent<Image>();
    CutPanel(face, {kPauseSize - 6, kPauseSize - 6}, theme::kPanel);
    // Face and bars refuse raycasts so that a touch in the middle of the button lands on the outer
    // panel, not on a decoration in front of it.
    face.raycastTarget = false;
    // Each bar is 12 wide and centred 14 from the middle, so they cover -20 to -8 and 8 to 20,
    // with a gap of 16 between them.
    for (float x : {-14.0f, 14.0f}) {
        Object& bar = inner.AddChild("Bar");
        Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {12, 44});
        Image& mark = bar.AddComponent<Image>();
        mark.color = theme::kText;
        mark.raycastTarget = false;
    }
    return back;
}

// A fracture across the screen: thin segments that wander from one point, seeded so each stage keeps its shape.
void CrackMesh(Image& image, int seed, int branches) {
    // The generator's state lives inside the lambda and starts again from the seed on each call. A
    // rebuilt mesh is therefore identical to the one before; state kept outside would make the
    // crack jump at a rebuild.
    image.customMesh = [seed, branches](std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
        uint32_t state = 2166136261u ^ static_cast<uint32_t>(seed);
        // A xorshift step, scaled to a fraction from 0 to 0.9999. Its state must not be zero,
        // because zero would stay zero for good; the seeds used below keep it away from that. The
        // order of the calls is part of the shape: one more or one fewer changes everything drawn
        // after it.
        const auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return static_cast<float>(state % 10000u) / 10000.0f;
        };
        // The common starting point lies within 450 units of the middle sideways and 250 up or
        // down.
        const glm::vec2 origin{(next() - 0.5f) * 900.0f, (next() - 0.5f) * 500.0f};
        for (int b = 0; b < branches; ++b) {
            glm::vec2 at = origin;
            float heading = next() * 6.2831853f;
            float width = 5.0f;
            for (int s = 0; s < 7; ++s) {
                // A segment turns by at most 0.55 radians from the one before, about 32 degrees,
                // so a branch wanders without folding back sharply. Its length is between 80 and
                // 220 units.
                heading += (next() - 0.5f) * 1.1f;
                const glm::vec2 to = at + glm::vec2(std::cos(heading), std::sin(heading)) * (80.0f + next() * 140.0f);
                const glm::vec2 d = glm::normalize(to - at);
                // Half the width, at right angles to the segment. The far end uses 0.7 of it, and
                // the next segment starts at 0.75 of this width, so the seven pieces taper almost
                // evenly from 5 units to below 1.
                const glm::vec2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
                const uint32_t base = static_cast<uint32_t>(vertices.size());
                // The corners go round the quad, near side first, which lets the two triangles
                // (0,1,2) and (0,2,3) share a diagonal without crossing.
                for (const glm::vec2& p : {at + n, at - n, to - n * 0.7f, to + n * 0.7f})
                    vertices.push_back({{p, 0.0f}, {0.5f, 0.5f}, {0, 0, -1}, 0xffffffffu, float(Shading::Solid)});
                for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
                at = to;
                width *= 0.75f;
            }
        }
    };
}

// Adds a child that covers its parent whatever the parent's size. It serves for full-screen groups
// and for fills that must match their track exactly.
Object& Stretched(Object& parent, const char* name) {
    Object& object = parent.AddChild(name);
    object.AddComponent<RectTransform>().Stretch();
    return object;
}

}  // namespace

// Builds the whole tree under one "Display" object and wires it in three directions: the
// controller gets the life bar, score and numbers it drives, the PlayHud component gets the hints
// and the judgement word, and the returned parts carry what the caller still needs. Components
// that read the controller or judge keep their addresses, so both must outlive the display. A
// canvas should be built once, since a second call would replace the controller's pointers.
PlayHudParts BuildPlayHud(Object& canvasRoot, GameControl& game, JudgeSystemWrap& judge) {
    PlayHudParts parts;
    Object& root = Stretched(canvasRoot, "Display");
    auto& hud = root.AddComponent<PlayHud>();
    hud.judge = &judge;
    parts.hud = &hud;

    // Title card, top left beside the pause button.
    parts.title = &AddLabel(root, "Title", {0, 1}, {0, 0.5f}, {416, -84}, {760, 60}, 46, theme::kText,
                            text::HAlign::Left);
    // The pivot is on the left edge, so both card texts grow to the right from a fixed start. The
    // level's box runs from 116 to 156 below the top, just under the title's, which ends at 114.
    parts.level = &AddLabel(root, "Level", {0, 1}, {0, 0.5f}, {418, -136}, {600, 40}, 28, theme::kDimText,
                            text::HAlign::Left);
    parts.level->tracking = 0.3f;

    // Life, top middle: the track and the fill over it, with its percentage at the right end.
    Object& life = root.AddChild("LifeBar");
    // Centred 640 units wide on a 2560 canvas, the track covers 960 to 1600 across.
    Place(life, {0.5f, 1}, {0.5f, 0.5f}, {0, -104}, {640, 16});
    life.AddComponent<Image>().color = theme::kLine;
    auto& lifeBar = life.AddComponent<LifeBarDisplayManager>();
    // The fill always covers the whole track. How much of it shows is a matter of the horizontal
    // filling and not of its size, so nothing has to be moved when life changes.
    Object& fillObject = Stretched(life, "Fill");
    Image& fill = fillObject.AddComponent<Image>();
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    lifeBar.fills.emplace_back(&fill);
    // Anchored to the track's right end with its own left edge as pivot, the percentage begins 20
    // units beyond the bar and follows it if the bar is moved or widened.
    Label& percent = AddLabel(life, "Percent", {1, 0.5f}, {0, 0.5f}, {20, 0}, {120, 40}, 28, theme::kDimText,
                              text::HAlign::Left);
    lifeBar.texts.emplace_back(&percent);
    lifeBar.staticGradientCommon = {theme::kGreen, kLifeGreen};
    lifeBar.staticGradientNWAD = {Color::Hex("#7C4DFF"), Color::Hex("#B07CFF")};
    lifeBar.staticGradientDDDLine = {Color::Hex("#FF5E4D"), Color::Hex("#FF9731")};
    lifeBar.staticGradientInvertedParadise = {Color::Hex("#15A1C4"), Color::Hex("#77E8F8")};
    lifeBar.staticGradientVODEDADAVUZ = {Color::Hex("#C8D0F0"), theme::kText};
    lifeBar.warnGradient = {Color::Hex("#FF2E3E"), Color::Hex("#FF6B6B")};
    game.lifeBarDisplayManager = &lifeBar;

    // Score, top right, and the miss meter under it.
    Label& score = AddLabel(root, "Score", {1, 1}, {1, 0.5f}, {-420, -100}, {560, 100}, 88, theme::kText,
                            text::HAlign::Right);
    score.tracking = 0.04f;
    // Seven zeros stand in the score until the controller writes to it, so the field is not blank
    // before the first judgement.
    score.SetText("0000000");
    game.score = &score;
    Object& miss = root.AddChild("MissIndicator");
    // Right-aligned like the score, 157 to 163 below the top, which leaves 7 units under the
    // score's box.
    Place(miss, {1, 1}, {1, 0.5f}, {-424, -160}, {180, 6});
    miss.AddComponent<Image>().color = theme::kLine.WithAlpha(0.6f);
    Object& missFill = Stretched(miss, "Fill");
    Image& missImage = missFill.AddComponent<Image>();
    missImage.color = kAllPerfect.WithAlpha(0.8f);
    missImage.type = ImageType::Filled;
    missImage.fillMethod = FillMethod::Horizontal;
    auto& missIndicator = miss.AddComponent<MissIndicator>();
    // The direction is the reverse of the life bar's: this component is given the controller to
    // read from, while the life bar is given to the controller.
    missIndicator.gameControl = &game;
    missIndicator.targets.emplace_back(&missImage);

    // The combo at the frame's top, the bottom number in its place when another mode is chosen.
    Object& comboObject = root.AddChild("ComboNumber");
    // The same box as the border number's below, because the two take turns in one place. Move
    // them together.
    Place(comboObject, {0.5f, 1}, {0.5f, 0.5f}, {0, -276}, {600, 200});
    auto& combo = comboObject.AddComponent<GamePlayComboNumber>();
    combo.digitPitch = 66.0f;
    // All four digits are laid on the same middle point; the component gets the pitch of 66 to
    // spread them by. The boxes are 80 wide and so overlap by 14 at that pitch, which centred
    // digits do not show.
    for (int k = 0; k < 4; ++k) {
        Label& digit = AddLabel(comboObject, "Digit", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 140}, 112,
                                theme::kText, text::HAlign::Centre);
        combo.digitRenderers[static_cast<std::size_t>(k)] = &digit;
    }
    combo.comboTextRenderer = &KeyLabel(comboObject, "Combo word", "play_combo", {0.5f, 0.5f}, {0, -70}, {400, 40}, 28,
                                        theme::kDimText);
    combo.comboTextRenderer->tracking = 0.35f;
    // The controller and the PlayHud component both keep the combo, and the border number is
    // shared in the same way below, so a replacement has to be set in both places.
    game.comboNumber = &combo;
    hud.combo = &combo;

    Object& borderObject = root.AddChild("BorderNumber");
    Place(borderObject, {0.5f, 1}, {0.5f, 0.5f}, {0, -276}, {600, 200});
    auto& border = borderObject.AddComponent<GamePlayBorderNumber>();
    border.digitPitch = 50.0f;
    // The digits hang under an object of their own so that the number can be handled apart from
    // the title under it, through numberObject.
    Object& digits = borderObject.AddChild("Number");
    Place(digits, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {600, 100});
    border.numberObject = &digits;
    for (int k = 0; k < GamePlayBorderNumber::kDigits; ++k) {
        Label& digit = AddLabel(digits, "Digit", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 100}, 80, theme::kText,
                                text::HAlign::Centre);
        border.digitRenderers[static_cast<std::size_t>(k)] = &digit;
    }
    // This is a plain label and not a keyed one like the combo's word: no text is fixed for it
    // here.
    border.borderTextRenderer = &AddLabel(borderObject, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -62}, {400, 40}, 28,
                                          theme::kDimText, text::HAlign::Centre);
    border.borderTextRenderer->tracking = 0.35f;
    game.borderNumber = &border;
    hud.border = &border;
    // Both numbers start hidden, so neither shows until the chosen mode switches one on. This
    // comes after the wiring, which works on inactive objects through the pointers already taken.
    comboObject.SetActive(false);
    borderObject.SetActive(false);

    // The millisecond offset under the combo; the early/late hints and the judgement word low in the middle.
    // The hint's texts size their sign and unit in small absolute steps (5 and 3 against the word's 8): the hint
    // is laid out at that small size and scaled up as a whole.
    constexpr float kOffsetScale = 4.5f;
    Object& offsetObject = root.AddChild("OffsetHint");
    Place(offsetObject, {0.5f, 1}, {0.5f, 0.5f}, {0, -470}, {100, 30});
    // With the scale of 4.5 the box of 100 x 30 covers 450 x 135 units and the text of size 8
    // appears as 36. The shadow's shift is scaled as well: 0.6 becomes 2.7 units.
    offsetObject.GetTransform().SetLocalScale({kOffsetScale, kOffsetScale, 1.0f});
    auto& offset = offsetObject.AddComponent<OffsetHint>();
    // The shadow begins with no alpha, so it cannot be seen until its colour is changed.
    offset.shadow = &AddLabel(offsetObject, "Shadow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.6f, -0.6f}, {100, 30}, 8,
                              Color{0, 0, 0, 0}, text::HAlign::Centre);
    offset.text = &AddLabel(offsetObject, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 30}, 8, theme::kText,
                            text::HAlign::Centre);
    offset.shadow->color = Color{0, 0, 0, 0};

    // Shadow and text share one key, so they show the same word in any language. The shadow sits 3
    // units right and down and starts transparent. The lambda takes root by reference and is used
    // only within this function.
    const auto hint = [&root](const char* name, const char* key, float x, Color color) -> EarlyLateHint& {
        Object& object = root.AddChild(name);
        Place(object, {0.5f, 0}, {0.5f, 0.5f}, {x, 440}, {300, 56});
        auto& component = object.AddComponent<EarlyLateHint>();
        component.shadow = &KeyLabel(object, "Shadow", key, {0.5f, 0.5f}, {3, -3}, {300, 56}, 30, Color{0, 0, 0, 0});
        component.text = &KeyLabel(object, "Text", key, {0.5f, 0.5f}, {0, 0}, {300, 56}, 30, color);
        component.text->tracking = component.shadow->tracking = 0.25f;
        return component;
    };
    // Boxes 300 wide at -170 and 170 cover -320 to -20 and 20 to 320, so the two hints stay 40
    // units apart even if both show at once.
    hud.earlyHint = &hint("EarlyHint", "play_hint_early", -170, kEarly);
    hud.lateHint = &hint("LateHint", "play_hint_late", 170, kLate);

    Object& wordObject = root.AddChild("Judgement");
    Place(wordObject, {0.5f, 0}, {0.5f, 0.5f}, {0, 370}, {600, 44});
    auto& word = wordObject.AddComponent<JudgementWord>();
    word.text = &AddLabel(wordObject, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 44}, 30, theme::kText,
                          text::HAlign::Centre);
    word.text->tracking = 0.35f;
    // The word's object stays active and is hidden by its alpha alone, replacing the opaque colour
    // given two statements earlier. Without this an empty or stale label could be visible from the
    // start.
    word.text->color = theme::kText.WithAlpha(0.0f);
    hud.word = &word;

    // The song's progress along the bottom edge: what is left of it, shrinking toward the left.
    Object& progress = root.AddChild("Progress");
    // The pivot is the bottom-left corner, so a change of width or scale leaves the left edge in
    // place and the right end moves. With a quarter of the song left, a bar of 2560 ends at 640.
    Place(progress, {0, 0}, {0, 0}, {0, 0}, {2560, 8});
    progress.AddComponent<Image>().color = theme::kOrange;
    auto& progressIndicator = root.AddComponent<GamePlayProgressIndicator>();
    progressIndicator.gameControl = &game;
    // Despite its name the field takes the bar's object, not its Image. The indicator itself sits
    // on the display root.
    progressIndicator.targetImage = &progress;

    // The crack overlay of the special CV track, one fracture more at each stage.
    Object& crack = Stretched(root, "CVSpecial");
    auto& cv = crack.AddComponent<CVCrack>();
    cv.judgeSystemWrap = &judge;
    cv.cvSpecial = &crack;
    for (int stage = 0; stage < 3; ++stage) {
        Object& canvas = Stretched(crack, "Stage");
        // A stage holds the fractures of the stages before it plus one of its own: the seeds are
        // 17, then 17 and 48, then 17, 48 and 79. Since equal seeds give equal shapes, switching
        // from one canvas to the next looks like the crack growing, and a single canvas is enough
        // to show a stage.
        for (int s = 0; s <= stage; ++s) {
            Object& line = canvas.AddChild("Crack");
            // The small box only marks the centre; the crack's mesh reaches hundreds of units
            // beyond it.
            Place(line, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
            Image& image = line.AddComponent<Image>();
            image.color = theme::kText.WithAlpha(0.55f);
            // The overlay lies across the screen and must not take touches meant for the pause
            // buttons.
            image.raycastTarget = false;
            CrackMesh(image, 17 + s * 31, 4 + s);
        }
        canvas.SetActive(false);
        cv.cvCanvases.emplace_back(&canvas);
    }
    crack.SetActive(false);

    // The end-of-chart effect: a glow that swells from the frame's middle and the word of the run over it.
    Object& apfc = Stretched(root, "APFCEffect");
    // One clock serves the glow, the dots, the trigger and both words through their timeRef, which
    // keeps the parts of the effect in step.
    auto& clock = apfc.AddComponent<ApfcEffectClock>();
    Object& glowObject = apfc.AddChild("Glow");
    Place(glowObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {1800, 520});
    Image& glowImage = glowObject.AddComponent<Image>();
    glowImage.raycastTarget = false;
    // A soft ellipse of light: full at the middle, nothing at its rim.
    glowImage.customMesh = [](std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
        constexpr int kSegments = 48;
        // Half of the glow's box of 1800 x 520 above. The mesh does not read the box, so a change
        // of size has to be made in both places.
        const glm::vec2 half{900.0f, 260.0f};
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        // One opaque vertex in the middle and 48 transparent ones round the rim; the fade between
        // them comes from interpolation across the triangles.
        vertices.push_back({{0, 0, 0}, {0.5f, 0.5f}, {0, 0, -1}, kWhite.Packed(), float(Shading::Solid)});
        for (int i = 0; i < kSegments; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kSegments;
            vertices.push_back({{half.x * std::cos(a), half.y * std::sin(a), 0}, {0.5f, 0.5f}, {0, 0, -1},
                                kWhite.WithAlpha(0.0f).Packed(), float(Shading::Solid)});
        }
        for (int i = 0; i < kSegments; ++i) {
            indices.push_back(base);
            indices.push_back(base + 1 + static_cast<uint32_t>(i));
            // The remainder closes the ring: for the last segment, 47, it gives 0, so the triangle
            // ends on the first rim vertex again.
            indices.push_back(base + 1 + static_cast<uint32_t>((i + 1) % kSegments));
        }
    };
    auto& glow = apfc.AddComponent<APFCGlow>();
    glow.timeRef = &clock;
    glow.glow = &glowImage;
    // The dot flash after the burst: a mesh of small squares, magnified at first, settling into a fine mesh.
    Object& dotsObject = apfc.AddChild("Dots");
    // The box has no size because the mesh alone defines the dots. It shares the glow's centre, 60
    // above the middle.
    Place(dotsObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {0, 0});
    Image& dotsImage = dotsObject.AddComponent<Image>();
    dotsImage.raycastTarget = false;
    dotsImage.customMesh = [](std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
        // Dots every 36 units over the frame's middle, fewer toward the rim, so the mesh has no hard edge.
        constexpr int kColumns = 25, kRows = 7;
        constexpr float kPitch = 36.0f, kDot = 4.0f;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                // Columns and rows are counted from the middle one, so the grid is symmetrical: x
                // runs from -432 to 432 and y from -108 to 108.
                const float x = (static_cast<float>(column) - (kColumns - 1) * 0.5f) * kPitch;
                const float y = (static_cast<float>(row) - (kRows - 1) * 0.5f) * kPitch;
                // The larger of the two distances counts, as a share of half the grid. The
                // outermost column gives 432 / 450 = 0.96 and an alpha of about 0.08, the
                // outermost row 108 / 126 = 0.86 and about 0.27. The share stays below 1, so the
                // alpha never turns negative.
                const float rim = std::max(std::abs(x) / (kColumns * kPitch * 0.5f), std::abs(y) / (kRows * kPitch * 0.5f));
                const uint32_t color = kWhite.WithAlpha(1.0f - rim * rim).Packed();
                const uint32_t base = static_cast<uint32_t>(vertices.size());
                for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1)}) {
                    // kDot is half a side, so a dot is 8 units wide and leaves a gap of 28 to the
                    // next one.
                    vertices.push_back({{x + corner.x * kDot, y + corner.y * kDot, 0}, {0.5f, 0.5f}, {0, 0, -1}, color,
                                        float(Shading::Solid)});
                }
                for (const uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
            }
        }
    };
    // Only the image is switched off, not its object; the flash controller holds the image to show
    // it when its moment comes.
    dotsImage.SetEnabled(false);
    auto& dotFlash = apfc.AddComponent<DotGraphControllerParticle>();
    dotFlash.timeRef = &clock;
    dotFlash.selfSpriteRenderer = &dotsImage;
    auto& trigger = apfc.AddComponent<APFCEffectTrigger>();
    trigger.timeRef = &clock;
    parts.apfcTrigger = &trigger;
    // Builds one closing word on a full-size object and returns that object, so it can be switched
    // as a unit. The entries in sprites are text keys, not pictures: the run's own word stands
    // first and last with the clear word between them, beside three colours.
    const auto word3 = [&](const char* name, const char* key, Color color) {
        Object& object = Stretched(apfc, name);
        Label& label = AddLabel(object, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {1800, 180}, 132, color,
                                text::HAlign::Centre);
        label.tracking = 0.2f;
        auto& text = object.AddComponent<APFCText>();
        text.timeRef = &clock;
        text.renderer = &label;
        text.sprites = {key, "play_apfc_clear", key};
        text.colors = {kWhite, theme::kText, color};
        return &object;
    };
    // Both words are always built. They go into separate lists so that the caller can show the one
    // that fits the run.
    parts.fcObjects.emplace_back(word3("FullCombo", "play_apfc_full_combo", kFullCombo));
    parts.apObjects.emplace_back(word3("AllPerfect", "play_apfc_all_perfect", kAllPerfect));
    glow.color = kAllPerfect.WithAlpha(0.6f);
    // Switching off the root hides glow, dots and words together, so the effect needs this one
    // object activated before anything in it can be seen.
    apfc.SetActive(false);
    parts.apfcRoot = &apfc;

    // Two pause buttons in the upper corners: a pause needs both.
    Object& pausers = Stretched(root, "Pausers");
    parts.pausers = &pausers;
    // The centres mirror each other. With a half size of 60 the buttons stay 56 units from the
    // side edge and 48 from the top.
    parts.pauseImages[0] = &PauseButton(pausers, "Pause (Left)", {0, 1}, {116, -108});
    parts.pauseImages[1] = &PauseButton(pausers, "Pause (Right)", {1, 1}, {-116, -108});
    return parts;
}

}  // namespace zv
