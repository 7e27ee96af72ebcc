/*
 * Draws the whole note field of one frame from the views held by the resources, through one
 * FieldPainter. Draw is the entry: it lays down the backdrop and the tunnel, collects the visible
 * notes and snakes into items_, sorts them from far to near and hands each to its draw method. The
 * frame-plane shapes follow, and then an additive pass reuses the same items_ for the glows. What
 * is visible comes from the two cullers' active caches, whose entries hold a kind and an index
 * into the matching view list. Depths are world depths, and the judge line lies kJudgeAhead in
 * front of the camera.
 */
#include "play/views/note_field.h"

#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/snake_event_group.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "play/audio/spectrum_analyser.h"
#include "play/effects/judgement_effects.h"
#include "play/views/background_rules.h"
#include "play/views/chart_view_resources.h"
#include "play/views/field_background.h"
#include "play/views/field_painter.h"
#include "play/views/note_view_helper.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zv {
namespace {

constexpr Color kGridLine = theme::kLine;
const Color kGridFaint = Color::Hex("#1B2450");
const Color kBarLine = Color::Hex("#2A7FD0");
constexpr Color kViolet = theme::kPurple;
constexpr Color kTeal = theme::kCyan;
constexpr Color kFrameWhite = theme::kText;
// Indexed, like the sizes below, by a bar's type from 0 to 4.
constexpr std::array<Color, 5> kBeatTypeColors{{{0.5f, 0.5f, 0.5f, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1},
                                                {1, 0.92156863f, 0.015686275f, 1}}};
// Multiplies the line width of a typed bar, so type 4 is twice as wide as type 0. The 0 of type 3
// means that no ring is drawn for it.
constexpr std::array<float, 5> kBeatTypeSignSizes{1.0f, 1.0f, 1.5f, 0.0f, 2.0f};

// Half sizes of the note shapes in frame units, before the note size settings.
constexpr float kTapHalfAlong = 1.25f;
constexpr float kLinkHalfAlong = 0.8f;
constexpr float kHeadHalfAlong = 0.75f;
constexpr float kTapHalfDepth = 0.7f;
constexpr float kLinkHalfDepth = 0.42f;
constexpr float kSkyTapRadius = 0.95f;
constexpr float kSkyLinkRadius = 0.62f;
constexpr float kOutline = 0.075f;
// The glow's strength also falls linearly to nothing over this distance.
constexpr float kGlowReach = 45.0f;  // notes nearer than this ahead of the judge line glow
constexpr float kHazeAhead = 48.0f;

// Tells which view list an item's index belongs to: edge notes and snake heads share a view type
// and a draw method but live in separate lists.
enum ItemKind : uint8_t { kEdge, kHead, kSky, kSnake };

// The plane of a wall: the direction along its edge.
glm::vec3 AlongEdge(int edge) { return edge <= 1 ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0); }

// ha is half the length along the wall's edge and hd half the length along depth. The quad lies
// flat on the wall, because both of its directions lie in the wall's plane.
void WallRect(FieldPainter& p, glm::vec3 c, glm::vec3 along, float ha, float hd, const Color& color) {
    const glm::vec3 dz{0, 0, hd};
    p.Quad(c - along * ha - dz, c - along * ha + dz, c + along * ha + dz, c + along * ha - dz, color);
}

// The line is centred on the rectangle's outline, half of w to each side. The two strips across
// reach half a width further than the sides, which fills the corners.
void WallRing(FieldPainter& p, glm::vec3 c, glm::vec3 along, float ha, float hd, float w, const Color& color) {
    WallRect(p, c - glm::vec3(0, 0, hd), along, ha + w * 0.5f, w * 0.5f, color);
    WallRect(p, c + glm::vec3(0, 0, hd), along, ha + w * 0.5f, w * 0.5f, color);
    WallRect(p, c - along * ha, along, w * 0.5f, hd, color);
    WallRect(p, c + along * ha, along, w * 0.5f, hd, color);
}

}  // namespace

void NoteField::DrawTunnel(FieldPainter& p, float cameraZ, float farZ) const {
    const auto& res = *resources;
    const float hx = FrameGeometry::kWidth * 0.5f * res.frame.scaleX;
    const float hy = FrameGeometry::kHeight * 0.5f;
    // Starts a little ahead of the camera, so no line begins at or behind the eye.
    const float from = cameraZ + 0.4f;
    // Corner lines, then a faint grid along each wall.
    for (const glm::vec2 corner : {glm::vec2(-hx, -hy), glm::vec2(hx, -hy), glm::vec2(hx, hy), glm::vec2(-hx, hy)}) {
        // Each corner gets two strips, one flat on the floor or ceiling and one flat on the side
        // wall, so that it has a face on both walls that meet there.
        p.DepthLine(corner, {1, 0}, from, farZ, 0.05f, kGridLine);
        p.DepthLine(corner, {0, 1}, from, farZ, 0.05f, kGridLine);
    }
    // Starts at 1 and stops at 5 because the corner lines already stand at both ends. At scale 1
    // the lines are 2 units apart; the side walls below use steps of 2.25.
    for (int k = 1; k < 6; ++k) {
        const float x = -hx + 2.0f * hx * float(k) / 6.0f;
        p.DepthLine({x, -hy}, {1, 0}, from, farZ, 0.035f, kGridFaint);
        p.DepthLine({x, hy}, {1, 0}, from, farZ, 0.035f, kGridFaint);
    }
    for (int k = 1; k < 4; ++k) {
        const float y = -hy + 2.0f * hy * float(k) / 4.0f;
        p.DepthLine({-hx, y}, {0, 1}, from, farZ, 0.035f, kGridFaint);
        p.DepthLine({hx, y}, {0, 1}, from, farZ, 0.035f, kGridFaint);
    }
    for (const SceneObjectCullee* entry : resources->CullerZ().ActiveCache()) {
        // The depth culler's cache mixes all kinds of views, so other kinds are passed over here
        // and drawn elsewhere.
        if (entry->kind != ViewKind::Bar || !entry->extraActive()) continue;
        const BarLineView& bar = res.BarLines()[entry->index];
        if (bar.z < cameraZ + 1.0f) continue;
        // A negative type marks a plain bar line with its fixed width and colour; the others take
        // theirs from the beat type tables.
        if (bar.type < 0) {
            p.RectRing({0, 0}, {hx, hy}, bar.z, 0.0f, 0.06f, kBarLine.WithAlpha(0.55f));
        } else {
            // The clamp keeps an unexpected type inside the tables: 7 is drawn as 4.
            const auto type = static_cast<size_t>(std::clamp(bar.type, 0, 4));
            const float size = kBeatTypeSignSizes[type];
            if (size > 0.0f) p.RectRing({0, 0}, {hx, hy}, bar.z, 0.0f, 0.04f * size, kBeatTypeColors[type].WithAlpha(0.4f));
        }
    }
}

void NoteField::DrawBackground(FieldPainter& p, float judgeZ) const {
    const auto& res = *resources;
    const float hx = FrameGeometry::kWidth * 0.5f * res.frame.scaleX;
    const float hy = FrameGeometry::kHeight * 0.5f;
    // The floor's lines stream toward the camera under the field.
    float offset = floorOffset;
    // Worked out on a local copy, so drawing leaves floorOffset unchanged. Each line becomes a
    // strip 0.08 deep, centred on its depth.
    const FloorLines floor = StepGridFloor(offset, 0.0f);
    for (int i = 0; i < floor.count; ++i) {
        const FloorLine& line = floor.lines[static_cast<size_t>(i)];
        const float z = judgeZ + line.z;
        p.Quad({-hx, -hy, z - 0.04f}, {-hx, -hy, z + 0.04f}, {hx, -hy, z + 0.04f}, {hx, -hy, z - 0.04f},
               kTeal.WithAlpha(0.22f * line.alpha));
    }
    // Without a spectrum the floor lines above are still drawn.
    if (spectrum == nullptr) return;
    // Two spectrum displays beside the frame, bands from the bottom up, mirrored.
    const int bands = spectrum->BandCount();
    // Also guards the divisions by bands below.
    if (bands <= 0) return;
    const float bandHeight = FrameGeometry::kHeight / float(bands);
    const float reach = 2.4f;
    for (int k = 0; k < bands; ++k) {
        const float v = spectrum->Band(k);
        if (v <= 0.0f) continue;
        // A bar fills the middle 70% of its band, with 15% left free below and above. With 18
        // bands of 0.5 each, a bar is 0.35 high.
        const float y0 = -hy + bandHeight * float(k) + bandHeight * 0.15f;
        const float y1 = y0 + bandHeight * 0.7f;
        const Color color = Color::Lerp(kTeal, kViolet, float(k) / float(bands)).WithAlpha(0.55f);
        // The bars start 0.35 outside the frame's side and grow outward, up to 2.4 units for a
        // band value of 1.
        const float x0 = hx + 0.35f;
        p.Quad({x0, y0, judgeZ}, {x0, y1, judgeZ}, {x0 + reach * v, y1, judgeZ}, {x0 + reach * v, y0, judgeZ}, color);
        // The corners are listed in another order than on the right side, so that the mirrored
        // quad keeps the same winding.
        p.Quad({-x0, y0, judgeZ}, {-x0 - reach * v, y0, judgeZ}, {-x0 - reach * v, y1, judgeZ}, {-x0, y1, judgeZ}, color);
    }
}

// The note lies flat on its wall: a fill first, then the outline over it, then any extra ring
// outside. The size setting stretches it along the edge only, so its extent in depth is the same
// at every size.
void NoteField::DrawEdgeNote(FieldPainter& p, const EdgeNoteView& view) const {
    const auto& res = *resources;
    const NoteStylePalette& palette = *view.palette;
    const glm::vec3 c = res.frame.ToWorld(view.anchor, view.offset, view.z);
    const glm::vec3 along = AlongEdge(view.edge);
    const float size = res.GlobalNoteSizeEdge;
    const EdgeBorderShape border = EdgeBorderAt(view.z, res.CameraDepth());
    // Only the snake head uses this. Its width goes from full size far away to about 0.85 of it at
    // the judge line (0.8 + 0.2 * 0.25).
    const float borderGrow = border.scale.x / 1.62f;  // 1 far away, about a quarter at the judge line
    switch (view.look) {
        case NoteLook::Tap:
            WallRect(p, c, along, kTapHalfAlong * size, kTapHalfDepth, palette.tap);
            WallRing(p, c, along, kTapHalfAlong * size, kTapHalfDepth, kOutline, palette.outline);
            break;
        case NoteLook::TapMulti:
            WallRect(p, c, along, kTapHalfAlong * size, kTapHalfDepth, palette.multi);
            WallRing(p, c, along, kTapHalfAlong * size, kTapHalfDepth, kOutline, palette.outline);
            // The added margins are not scaled by the size setting, so the gap to the note stays
            // the same.
            WallRing(p, c, along, kTapHalfAlong * size + 0.22f, kTapHalfDepth + 0.18f, 0.05f, palette.multi);
            break;
        case NoteLook::Link:
            // A faint fill under a strong ring makes the link read as hollow, and the thin strip
            // marks its middle.
            WallRect(p, c, along, kLinkHalfAlong * size, kLinkHalfDepth, palette.link.WithAlpha(0.35f));
            WallRing(p, c, along, kLinkHalfAlong * size, kLinkHalfDepth, 0.1f, palette.link);
            WallRect(p, c, along, kLinkHalfAlong * size, 0.035f, palette.outline);
            if (view.border) WallRing(p, c, along, kLinkHalfAlong * size + 0.2f, kLinkHalfDepth + 0.16f, 0.05f, palette.multi);
            break;
        case NoteLook::SnakeHead: {
            const float ha = kHeadHalfAlong * size * (0.8f + 0.2f * borderGrow);
            WallRect(p, c, along, ha, kTapHalfDepth * 0.8f, palette.snake);
            WallRing(p, c, along, ha, kTapHalfDepth * 0.8f, kOutline, palette.outline);
            if (view.border) WallRing(p, c, along, ha + 0.2f, kTapHalfDepth, 0.05f, palette.multi);
            break;
        }
    }
}

// Sky notes stand upright in a plane of constant depth instead of lying on a wall. SkyNoteAt
// supplies the fade from the time left to the note, and that one value is the alpha of each part.
void NoteField::DrawSkyNote(FieldPainter& p, const SkyNoteView& view, float now) const {
    const auto& res = *resources;
    const NoteStylePalette& palette = *view.palette;
    const SkyNoteShape shape = SkyNoteAt(now, view.t, res.spaceAlphaDuration, res.HiSpeedMultiplier());
    if (shape.fade <= 0.0f) return;
    const glm::vec2 c{res.frame.ToWorld(view.anchor, {0, 0}, view.z)};
    const float size = res.GlobalNoteSizeSpace;
    const float g = shape.fade;
    switch (view.look) {
        case NoteLook::Tap:
            p.Diamond(c, kSkyTapRadius * size, view.z, palette.tap.WithAlpha(g));
            p.DiamondRing(c, kSkyTapRadius * size, view.z, kOutline * 1.2f, palette.outline.WithAlpha(g));
            break;
        case NoteLook::TapMulti:
            p.Diamond(c, kSkyTapRadius * size, view.z, palette.multi.WithAlpha(g));
            p.DiamondRing(c, kSkyTapRadius * size, view.z, kOutline * 1.2f, palette.outline.WithAlpha(g));
            p.DiamondRing(c, kSkyTapRadius * size + 0.3f, view.z, 0.06f, palette.multi.WithAlpha(g));
            break;
        // Takes every look other than the two taps: an open diamond with a small solid one in its
        // centre.
        default:
            p.DiamondRing(c, kSkyLinkRadius * size, view.z, 0.13f, palette.link.WithAlpha(g));
            p.Diamond(c, 0.2f * size, view.z, palette.outline.WithAlpha(g));
            break;
    }
}

// Recolours and places the vertices of the view's own mesh, then submits it whole, which is why
// the view is not const. meshPositions stays as the untouched source.
void NoteField::DrawSnake(FieldPainter& p, SnakeView& view, float judgeZ) {
    if (view.mesh.empty()) return;
    const NoteStylePalette& palette = *view.palette;
    const float s = view.smoothHappiness;
    // Brightness follows how well the snake is held: 0.75 of the colour at 0, the full colour at
    // 1. The blend toward snakeHeld uses the same value.
    const float c = 0.75f + 0.25f * std::clamp(s, 0.0f, 1.0f);
    Color color = Color::Lerp(palette.snake, palette.snakeHeld, s);
    if (view.tapHead) color = Color::Lerp(color, view.multiTapHead ? palette.multi : palette.tap, 0.35f);
    const Color shaded{color.r * c, color.g * c, color.b * c, 0.9f};
    const uint32_t packed = shaded.Packed();
    const uint32_t gone = shaded.WithAlpha(0.0f).Packed();
    // The band ends at the judge line: a piece already passed is hidden, one across the line is cut there along
    // its path.
    const auto& pieces = view.solution.pieces;
    for (size_t k = 0; k < pieces.size(); ++k) {
        // A piece owns the vertices from its firstVertex up to that of the next piece, and the
        // last piece owns the rest. This needs the pieces in vertex order.
        const size_t last = k + 1 < pieces.size() ? pieces[k + 1].firstVertex : view.mesh.size();
        const auto& piece = pieces[k];
        for (size_t i = piece.firstVertex; i < last; ++i) {
            Vertex& v = view.mesh[i];
            const glm::vec3& at = view.meshPositions[i];
            v.color = packed;
            // Starts again from the stored position each frame. Moving the vertex in place would
            // add the cut and the frame centre on top of last frame's.
            v.position = at;
            // A passed piece is made transparent rather than removed, so the index list can stay
            // as it is.
            if (piece.zb <= judgeZ) {
                v.color = gone;
            } else if (at.z < judgeZ) {
                // slope is the sideways shift per unit of depth. A vertex 2 units behind the line
                // with slope (0.5, 0) moves 1 unit in x and lands exactly on judgeZ.
                v.position = {glm::vec2(at) + piece.slope * (judgeZ - at.z), judgeZ};
            }
            // Added last, because the cut above works in coordinates relative to the frame.
            v.position += glm::vec3(frameCentre, 0.0f);
        }
    }
    p.LitMesh(view.mesh.data(), view.mesh.size(), view.meshIndices.data(), view.meshIndices.size());
}

// Finds the stretch of the snake that is being played now and places the light at its interpolated
// point on the judge line. Draw calls it twice per frame, once for the solid disc and ring and
// once, under additive blending, for the glow.
void NoteField::DrawHoldLight(FieldPainter& p, const SnakeView& view, float now, float judgeZ, bool glowPass) const {
    if (!view.snake->happy) return;
    const auto& res = *resources;
    // Looks at neighbouring pairs of events; the second test stops at the last event, which has no
    // partner.
    for (auto it = view.snake->begin(); it != view.snake->end() && std::next(it) != view.snake->end(); ++it) {
        const SnakeSubEvent& a = **it;
        const SnakeSubEvent& b = **std::next(it);
        const float ta = a.ToTimeFloat(), tb = b.ToTimeFloat();
        // The end is excluded, so at a joint only the later stretch matches. It also ensures that
        // tb is greater than ta, which keeps the division below from having a zero divisor.
        if (!(ta <= now && now < tb)) continue;
        const float f = std::clamp((now - ta) / (tb - ta), 0.0f, 1.0f);
        const glm::vec2 na{a.NormalizedX(), a.NormalizedY()}, nb{b.NormalizedX(), b.NormalizedY()};
        const auto ra = NoteViewHelper::SetAchorR(NoteViewHelper::NearestEdge(a.X(), a.Y()), res.frame.scaleX, na);
        const auto rb = NoteViewHelper::SetAchorR(NoteViewHelper::NearestEdge(b.X(), b.Y()), res.frame.scaleX, nb);
        const glm::vec2 anchor = na + (nb - na) * f;
        // Anchor and offset are blended separately with the same f, so the light moves smoothly
        // even when the two ends belong to different edges.
        const glm::vec2 offset = (ra.anchorOffset + (rb.anchorOffset - ra.anchorOffset) * f) * 1.6f;
        const glm::vec2 at{res.frame.ToWorld(anchor, offset, judgeZ)};
        if (glowPass) {
            p.Glow({at, judgeZ}, 1.6f, view.palette->snake.WithAlpha(0.55f));
        } else {
            p.Disc(at, 0.36f, judgeZ, kFrameWhite);
            p.Ring(at, 0.95f, judgeZ, 0.07f, view.palette->snake);
        }
    }
}

// The order of the steps decides what covers what, since shapes blend over those drawn before
// them. items_ must be filled and sorted before both loops that read it.
void NoteField::Draw(DrawContext& context) {
    if (resources == nullptr) return;
    // Made on the first draw and kept, so the pixels are computed once: 64 by 72 at 4 bytes each,
    // 18432 in all.
    if (!glow_) {
        std::vector<unsigned char> pixels(size_t(kGlowSize) * kGlowTextureHeight * 4);
        FillGlowPixels(pixels.data());
        glow_ = std::make_shared<Texture>(kGlowSize, kGlowTextureHeight, TextureFormat::Rgba8, pixels.data());
    }
    auto& res = *resources;
    FieldPainter p(context.list, glow_.get(), frameCentre);
    const float cameraZ = res.CameraDepth();
    const float judgeZ = cameraZ + kJudgeAhead;
    const float farZ = cameraZ + res.camera.farPlane;
    const float now = res.CurrentTime();
    const float hx = FrameGeometry::kWidth * 0.5f * res.frame.scaleX;
    const float hy = FrameGeometry::kHeight * 0.5f;

    // The haze first, far behind everything, then the solid field from far to near.
    p.SetAdditive(true);
    p.Glow({-hx * 1.6f, -hy * 0.9f, cameraZ + kHazeAhead}, 46.0f, kViolet.WithAlpha(0.34f));
    p.Glow({hx * 1.8f, hy * 1.3f, cameraZ + kHazeAhead}, 40.0f, kTeal.WithAlpha(0.18f));
    // The blend mode holds until it is set again, and the draw methods of this class do not set
    // it: each draws in the mode chosen here before the call.
    p.SetAdditive(false);
    if (background != nullptr) background->DrawFar(p, cameraZ, judgeZ, {hx, hy});
    p.SetAdditive(true);
    DrawBackground(p, judgeZ);
    if (background != nullptr) background->DrawNear(p, judgeZ, {hx, hy});
    p.SetAdditive(false);
    DrawTunnel(p, cameraZ, farZ);

    // Reserves with 16 to spare, and clear keeps the capacity, so most frames fill the list
    // without allocating.
    if (items_.capacity() < res.CullerZ().Count()) items_.reserve(res.CullerZ().Count() + 16);
    items_.clear();
    for (const SceneObjectCullee* entry : res.CullerZ().ActiveCache()) {
        if (!entry->extraActive()) continue;
        switch (entry->kind) {
            case ViewKind::Edge: items_.push_back({res.EdgeNotes()[entry->index].z, kEdge, entry->index}); break;
            case ViewKind::SnakeHead:
                items_.push_back({res.SnakeHeads()[entry->index].z, kHead, entry->index});
                break;
            case ViewKind::Sky: items_.push_back({res.SkyNotes()[entry->index].z, kSky, entry->index}); break;
            // A body stretches over many depths, so its sort key comes from the end of its culling
            // range instead of a single z.
            case ViewKind::SnakeBody: items_.push_back({entry->end + res.camera.nearPlane - 9.0f, kSnake, entry->index}); break;
            // Bar lines were already drawn with the tunnel.
            default: break;
        }
    }
    // Far items come first so that nearer ones blend over them. Items at equal depth have no fixed
    // order.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.z > b.z; });
    for (const Item& item : items_) {
        switch (item.kind) {
            case kEdge: DrawEdgeNote(p, res.EdgeNotes()[item.index]); break;
            case kHead: DrawEdgeNote(p, res.SnakeHeads()[item.index]); break;
            case kSky: DrawSkyNote(p, res.SkyNotes()[item.index], now); break;
            case kSnake: DrawSnake(p, res.Snakes()[item.index], judgeZ); break;
        }
    }

    // In the frame plane: hint lines, the frame, hold lights.
    for (const SceneObjectCullee* entry : res.CullerTime().ActiveCache()) {
        // Hints come from the time culler, not the depth culler, and are drawn at the judge line
        // whatever the depth of their note.
        if (entry->kind != ViewKind::Hint || !entry->extraActive()) continue;
        const HintLineView& hint = res.HintLines()[entry->index];
        const HintLineShape shape = HintLineAt(now, hint.t, res.hintDuration, res.hintInitSize, hint.brightness);
        const glm::vec2 c{res.frame.ToWorld(hint.anchor, {0, 0}, judgeZ)};
        const float half = shape.sizeFactor * res.GlobalNoteSizeSpace * 0.5f;
        // A square turned by 45 degrees, so it appears as a diamond like the sky notes.
        p.RectRing(c, {half, half}, judgeZ, 45.0f, 0.04f, kFrameWhite.WithAlpha(shape.alpha * 0.8f));
        if (shape.fillerScale > 0.0f) {
            const float inner = shape.fillerScale * res.GlobalNoteSizeSpace * 0.3f;
            p.Rect(c, {inner, inner}, judgeZ, 45.0f, kFrameWhite.WithAlpha(shape.alpha * 0.35f));
        }
    }
    // Drawn after the notes, so the frame's line stays visible over them.
    p.RectRing({0, 0}, {hx, hy}, judgeZ, 0.0f, 0.075f, kFrameWhite);
    for (const SceneObjectCullee* entry : res.CullerTime().ActiveCache()) {
        if (entry->kind == ViewKind::SnakeLight && entry->extraActive())
            DrawHoldLight(p, res.Snakes()[entry->index], now, judgeZ, false);
    }

    // Light: glows of near notes, the frame's glow and shine, hold lights, effects and the cone.
    p.SetAdditive(true);
    for (const Item& item : items_) {
        const float ahead = item.z - judgeZ;
        // Leaves out snake bodies, notes too far ahead and notes more than 1 unit past the line.
        if (item.kind == kSnake || ahead > kGlowReach || ahead < -1.0f) continue;
        // At 22.5 units ahead the strength is 0.5; at the line and just behind it, it stays at 1.
        const float strength = 1.0f - std::max(ahead, 0.0f) / kGlowReach;
        if (item.kind == kSky) {
            const SkyNoteView& view = res.SkyNotes()[item.index];
            const Color color = view.look == NoteLook::TapMulti ? view.palette->multi
                                : view.look == NoteLook::Link  ? view.palette->link
                                                               : view.palette->tap;
            p.Glow(res.frame.ToWorld(view.anchor, {0, 0}, view.z), 1.9f * res.GlobalNoteSizeSpace,
                   color.WithAlpha(0.42f * strength));
        } else {
            const EdgeNoteView& view = item.kind == kEdge ? res.EdgeNotes()[item.index] : res.SnakeHeads()[item.index];
            const Color color = view.look == NoteLook::TapMulti ? view.palette->multi
                                : view.look == NoteLook::Link  ? view.palette->link
                                : view.look == NoteLook::Tap   ? view.palette->tap
                                                               : view.palette->snake;
            p.Glow(res.frame.ToWorld(view.anchor, view.offset, view.z), 2.0f * res.GlobalNoteSizeEdge,
                   color.WithAlpha(0.36f * strength));
        }
    }
    p.RectRing({0, 0}, {hx, hy}, judgeZ, 0.0f, 0.3f, kFrameWhite.WithAlpha(0.07f));
    // The judge lines flash on the beat.
    if (beatPulse > 0.0f) p.RectRing({0, 0}, {hx, hy}, judgeZ, 0.0f, 0.14f, kFrameWhite.WithAlpha(0.32f * beatPulse));
    // Directions are 0 up, 1 down, 2 left and 3 right, as JudgeLineShine numbers them, so the
    // first two light the horizontal lines.
    for (int direction = 0; direction < 4; ++direction) {
        const float a = shine.Alpha(direction);
        if (a <= 0.0f) continue;
        const bool horizontal = direction <= 1;
        const glm::vec2 centre = horizontal ? glm::vec2(0, direction == 0 ? hy : -hy) : glm::vec2(direction == 2 ? -hx : hx, 0);
        // The shine sets both thickness and alpha: at a = 0.5 the strip is 0.16 thick with alpha
        // 0.2.
        const glm::vec2 half = horizontal ? glm::vec2(hx, 0.16f * a) : glm::vec2(0.16f * a, hy);
        p.Rect(centre, half, judgeZ, 0.0f, kFrameWhite.WithAlpha(0.4f * a));
    }
    for (const SceneObjectCullee* entry : res.CullerTime().ActiveCache()) {
        if (entry->kind == ViewKind::SnakeLight && entry->extraActive())
            DrawHoldLight(p, res.Snakes()[entry->index], now, judgeZ, true);
    }
    if (effects != nullptr) effects->Draw(p, effectTime, judgeZ);
    // A run's first frame is shown with alpha 0, so nothing is drawn until the cone has begun to
    // move.
    if (cone.shown && cone.alpha > 0.0f) {
        const float z = judgeZ + cone.depth;
        p.RectRing({0, 0}, {hx * 1.02f, hy * 1.02f}, z, 0.0f, 0.5f, kTeal.WithAlpha(0.6f * cone.alpha));
        // A smaller ring 4 units behind the first gives the cone its depth.
        p.RectRing({0, 0}, {hx * 0.9f, hy * 0.9f}, z + 4.0f, 0.0f, 0.3f, kViolet.WithAlpha(0.7f * cone.alpha));
    }
}

}  // namespace zv
