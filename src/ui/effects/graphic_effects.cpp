/*
 * Draws the interface's special graphics and runs the small components that animate them or pass
 * values between objects. The graphics that build their own shapes do so in the rectangle's local
 * space, move the vertices to world space and add the mesh to the context's list. The other
 * components mostly find their partners at start and copy values across each frame, doing nothing
 * while a partner is missing. Sprite loading and the jitter's delayed start run as routines that
 * check their owner still exists after waiting.
 */
#include "ui/effects/graphic_effects.h"

#include "base/log.h"
#include "engine/anim/director.h"
#include "engine/anim/timeline.h"
#include "engine/particles/particle_system.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "ui/common/game_extensions.h"
#include "ui/effects/effect_material.h"
#include "ui/effects/sprite_source.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace zv::ui {
namespace {

// Packs the rectangle as x, y, width, height, so z and w are sizes and not the far corner. Without
// a rectangle the box is empty and shapes built on it shrink to nothing.
glm::vec4 LocalBox(const Graphic& graphic) {
    const RectTransform* rect = graphic.GetRect();
    if (!rect) return {0, 0, 0, 0};
    const Rect& r = rect->LocalRect();
    return {r.x, r.y, r.width, r.height};
}

// Combines the graphic's own colour, its state tint and the opacity handed down by the context, so
// shapes built here fade along with the rest.
uint32_t PackedTint(const Graphic& graphic, const EmitContext& context) {
    Color c = graphic.color * graphic.stateTint;
    c.a *= context.alpha;
    return c.Packed();
}

void ToWorld(const Graphic& graphic, const std::vector<Vertex>& local, std::vector<Vertex>& world) {
    const glm::mat4& m = graphic.GetTransform().LocalToWorld();
    // Works on a copy: GlitchyImage keeps its local vertices between frames and they must stay
    // untransformed. Only positions change; normals stay as given.
    world = local;
    for (Vertex& v : world) v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
}

}  // namespace

// --- GlitchyImage -------------------------------------------------------------------------------------------------

GlitchyImage& GlitchyImage::ReplaceSimpleImageWithGlithyImage(Object& object) {
    // Everything worth keeping is read before the plain image is destroyed. An object without an
    // Image gets a glitchy one with white colour, no sprite and raycasts on.
    Image* plain = object.GetComponent<Image>();
    SpritePtr sprite = plain ? plain->sprite : nullptr;
    const Color color = plain ? plain->color : kWhite;
    const bool raycast = plain ? plain->raycastTarget : true;
    const bool preserve = plain ? plain->preserveAspect : false;
    std::shared_ptr<const Material> material = plain ? plain->material : nullptr;
    if (plain) object.GetWorld().Destroy(*plain);
    auto& glitchy = object.AddComponent<GlitchyImage>();
    glitchy.sprite = std::move(sprite);
    glitchy.color = color;
    glitchy.raycastTarget = raycast;
    glitchy.preserveAspect = preserve;
    glitchy.material = std::move(material);
    return glitchy;
}

void GlitchyImage::AddGlitch() {
    const glm::vec4 r = LocalBox(*this);
    // The centre may fall outside the box by up to the padding, and the patch extends half its
    // size further.
    const float cx = random.Range(r.x - padSize.x, r.x + r.z + padSize.x);
    const float cy = random.Range(r.y - padSize.y, r.y + r.w + padSize.y);
    // Each scale entry holds a minimum in x, y and a spread in z, w, as fractions of the box. On a
    // box 200 wide, x = 0.1 and z = 0.3 give widths from 20 to 80. With no entries the patch has
    // no size.
    const glm::vec4 s = glitchScales.empty() ? glm::vec4(0.0f) : glitchScales[size_t(random.Index(int(glitchScales.size())))];
    const float width = random.Range(s.x, s.x + s.z) * r.z;
    const float height = random.Range(s.y, s.y + s.w) * r.w;
    const glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0.0f);
    // Here z and w are the far edges of the sprite's area, unlike in the box. Two random corners
    // are put in order below: 0.7 and 0.2 become a start of 0.2 and a width of 0.5.
    const float ua = random.Range(uv.x, uv.z), va = random.Range(uv.y, uv.w);
    const float ub = random.Range(uv.x, uv.z), vb = random.Range(uv.y, uv.w);
    glitches.push_back({{cx - width / 2, cy - height / 2, width, height},
                        {std::min(ua, ub), std::min(va, vb), std::abs(ua - ub), std::abs(va - vb)}});
}

// Refills the patches first and removes some afterwards, so a gap lasts until the next fixed step.
// Three shots at a rate of 0.1 with a batch of 2 remove at most 6 patches, and 0.6 on average when
// enough are there.
void GlitchyImage::FixedUpdate() {
    while (int(glitches.size()) < numGlitches) {
        AddGlitch();
        SetDirty();
    }
    for (int shot = 0; shot < updateShots; ++shot) {
        if (random.Value() < updateRate) {
            // The set can run out in the middle of a batch. Emptiness is tested each round because
            // erasing from an empty vector is undefined.
            for (int i = 0; i < updateBatch && !glitches.empty(); ++i) {
                glitches.erase(glitches.begin() + random.Index(int(glitches.size())));
            }
            SetDirty();
        }
    }
}

void GlitchyImage::AddQuad(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, const glm::vec4& p,
                           uint32_t color, const glm::vec4& t) {
    // Indices count from the vertices already present, so a second quad uses 4, 5, 6 and 6, 7, 4.
    // Both `p` and `t` are a corner followed by a size.
    const auto n = uint32_t(vertices.size());
    const glm::vec3 normal(0, 0, -1);
    vertices.push_back({{p.x, p.y, 0}, {t.x, t.y}, normal, color, 0.0f});
    vertices.push_back({{p.x, p.y + p.w, 0}, {t.x, t.y + t.w}, normal, color, 0.0f});
    vertices.push_back({{p.x + p.z, p.y + p.w, 0}, {t.x + t.z, t.y + t.w}, normal, color, 0.0f});
    vertices.push_back({{p.x + p.z, p.y, 0}, {t.x + t.z, t.y}, normal, color, 0.0f});
    for (uint32_t i : {n, n + 1, n + 2, n + 2, n + 3, n}) indices.push_back(i);
}

void GlitchyImage::Emit(EmitContext& context) {
    // The ordinary image goes into the list first and the patches follow it.
    Image::Emit(context);
    if (!sprite || glitches.empty()) return;
    const uint32_t tint = PackedTint(*this, context);
    // Local vertices are rebuilt only after the set of patches was marked dirty. The world
    // positions below are computed on each call, since the object may move in between.
    if (dirty_) {
        local_.clear();
        localIndices_.clear();
        for (const Glitch& glitch : glitches) AddQuad(local_, localIndices_, glitch.position, tint, glitch.texture);
        dirty_ = false;
        ++meshBuilds_;
    }
    ToWorld(*this, local_, world_);
    // The stored vertices carry the tint from when they were built, so the present one is written
    // over it. A fade therefore needs no rebuild.
    for (Vertex& v : world_) v.color = tint;
    context.list.AddMesh(StateFor(context, sprite->texture.get()), world_, localIndices_);
}

// --- SkewedImage --------------------------------------------------------------------------------------------------

std::array<glm::vec2, 4> SkewedImage::Corners(const glm::vec4& r) const {
    // The bottom corners move left and the top ones right by skewX, while skewY stretches the
    // right edge both ways. A 100 by 50 box at the origin with skewX 10 and skewY 0 gives (-10,
    // 0), (10, 50), (110, 50) and (90, 0).
    return {glm::vec2(r.x - skewX, r.y), glm::vec2(r.x + skewX, r.y + r.w),
            glm::vec2(r.x + r.z + skewX, r.y + r.w + skewY), glm::vec2(r.x + r.z - skewX, r.y - skewY)};
}

void SkewedImage::Emit(EmitContext& context) {
    const auto corners = Corners(LocalBox(*this));
    const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const uint32_t tint = PackedTint(*this, context);
    std::vector<Vertex> local;
    for (int i = 0; i < 4; ++i) {
        // The last value is 2 when there is no sprite to sample, the same as in the untextured
        // line mesh further down.
        local.push_back({{corners[size_t(i)], 0.0f}, uvs[i], {0, 0, -1}, tint, sprite ? 0.0f : 2.0f});
    }
    ToWorld(*this, local, mesh_);
    indices_ = {0, 1, 2, 2, 3, 0};
    context.list.AddMesh(StateFor(context, sprite ? sprite->texture.get() : nullptr), mesh_, indices_);
}

// --- InvertedMaskImage --------------------------------------------------------------------------------------------

void InvertedMaskImage::Emit(EmitContext& context) {
    // The stencil test turns from "equal" to "not equal": the image shows outside the mask's shape.
    EmitContext inverted{context.list, context.state, context.alpha};
    // Only a copy of the state is changed, so graphics emitted later keep the normal test. Outside
    // a mask the image draws as usual.
    if (inverted.state.stencil == StencilMode::Inside) inverted.state.stencil = StencilMode::Outside;
    Image::Emit(inverted);
}

// --- UIScanline ---------------------------------------------------------------------------------------------------

void UIScanline::Start() {
    Graphic* graphic = targetGraphic.TryGet();
    if (!graphic) graphic = GetObject().GetComponent<Graphic>();
    if (!graphic) return;
    targetGraphic = graphic;
    // The graphic gets its own copy of the material, so the scan values written each frame do not
    // reach others that shared the original.
    _mat = graphic->material ? std::make_shared<Material>(*graphic->material) : std::make_shared<Material>();
    // A program already on the material is kept. The scan-line program is requested only when
    // there is a device, since building it needs one.
    if (!_mat->program && GetWorld().Service<RenderSystem>().Device()) {
        _mat->program = GetWorld().Service<EffectPrograms>().Scanline();
    }
    graphic->material = _mat;
}

void UIScanline::LateUpdate() {
    Graphic* graphic = targetGraphic.TryGet();
    if (!graphic || !_mat) return;
    _mat->SetFloat("_ScanTail", scanTail);
    _mat->SetVector("_ScanOrigin", glm::vec4(scanOrigin, 0.0f));
    _mat->SetVector("_ScanDirection", glm::vec4(scanDirection, 0.0f));
    // Overwrites the graphic's alpha each frame with fully shown or fully hidden, so an alpha set
    // elsewhere does not last.
    graphic->color.a = Visible(scanOrigin.y) ? 1.0f : 0.0f;
}

// --- ElementJitter ------------------------------------------------------------------------------------------------

namespace {

// Lets two frames finish before the rest position is read, which gives layout time to place the
// object. The reference is tested because the component may be gone by then.
Routine SettleThenJitter(Ref<ElementJitter> jitter) {
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    if (jitter) jitter->Initialize();
}

}  // namespace

void ElementJitter::Start() {
    _initialized = false;
    StartRoutine(SettleThenJitter(this));
}

void ElementJitter::Initialize() {
    _pos = GetTransform().LocalPosition();
    _initialized = true;
}

void ElementJitter::Update() {
    if (!_initialized) return;
    // Offsets are taken from the stored rest position and not the current one, so the jitter never
    // drifts. The distance is at most baseStrength times strength.
    const glm::vec2 d = random.InsideUnitCircle() * baseStrength * strength;
    GetTransform().SetLocalPosition(_pos + glm::vec3(d.x, d.y, 0.0f));
}

void ElementJitter::OnDisabled() {
    // Puts the object back at rest. Before Initialize has run there is no stored position to
    // return to.
    if (_initialized) GetTransform().SetLocalPosition(_pos);
}

// --- UILineRenderer and its curve ---------------------------------------------------------------------------------

void UILineRenderer::Emit(EmitContext& context) {
    if (points.size() < 2) return;
    const glm::vec4 r = LocalBox(*this);
    const uint32_t tint = PackedTint(*this, context);
    std::vector<Vertex> local;
    std::vector<uint32_t> indices;
    const float half = lineThickness * 0.5f;
    // Points are fractions of the box: (0.5, 1) in a 200 by 100 box at the origin lands on (100,
    // 100).
    auto at = [&](size_t i) { return glm::vec2(r.x + points[i].x * r.z, r.y + points[i].y * r.w); };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec2 a = at(i), b = at(i + 1);
        glm::vec2 d = b - a;
        const float length = glm::length(d);
        // Skips coinciding points, whose direction would need a division by zero.
        if (length <= 1e-6f) continue;
        d /= length;
        // The direction turned a quarter and scaled to half the thickness; adding and subtracting
        // it gives the segment's two long sides.
        const glm::vec2 n(-d.y * half, d.x * half);
        // Each segment reaches half a width past its ends, so that bends close without gaps.
        const glm::vec2 a0 = a - d * half, b0 = b + d * half;
        const auto base = uint32_t(local.size());
        for (const glm::vec2& p : {a0 - n, a0 + n, b0 + n, b0 - n}) local.push_back({{p, 0.0f}, {0, 0}, {0, 0, -1}, tint, 2.0f});
        for (uint32_t k : {base, base + 1, base + 2, base + 2, base + 3, base}) indices.push_back(k);
    }
    ToWorld(*this, local, mesh_);
    indices_ = std::move(indices);
    context.list.AddMesh(StateFor(context, nullptr), mesh_, indices_);
}

void UICurveLineFiller::Update() {
    UILineRenderer* line = lineRenderer.TryGet();
    if (!line || resolution < 1) return;
    // A resolution of n gives n + 1 points so that both ends are included: 4 yields x = 0, 0.25,
    // 0.5, 0.75 and 1. The line's earlier points are overwritten every frame.
    line->points.resize(size_t(resolution) + 1);
    for (int i = 0; i <= resolution; ++i) {
        const float x = float(i) / float(resolution);
        line->points[size_t(i)] = {x, curve.Evaluate(x)};
    }
}

// --- Canvas group opacity -----------------------------------------------------------------------------------------

void CanvasGroupAlphaCopy::Start() {
    auto* own = GetObject().GetComponent<CanvasGroup>();
    // Reuses the object's own group and adds one only when there is none.
    modulated = own ? own : &GetObject().AddComponent<CanvasGroup>();
}

void CanvasGroupAlphaCopy::Update() {
    // Once the source is gone, the last copied alpha stays.
    if (CanvasGroup* from = source.TryGet(); from && modulated) modulated->alpha = from->alpha;
}

float CanvasGroupAlphaScaler::ScaleAt(glm::vec2 range, float alpha) {
    // Straight interpolation with alpha held to 0 to 1: a range of 0.8 to 1.2 at alpha 0.5 gives
    // 1. A range whose first value is larger shrinks the object as it appears.
    return range.x + (range.y - range.x) * std::clamp(alpha, 0.0f, 1.0f);
}

void CanvasGroupAlphaScaler::Update() {
    auto* group = GetObject().GetComponent<CanvasGroup>();
    if (!group) return;
    const float s = ScaleAt(range, group->alpha);
    GetTransform().SetLocalScale({s, s, s});
}

// --- Particle bindings --------------------------------------------------------------------------------------------

void ParticleMaterialPropertyBinder::LateUpdate() {
    ParticleSystem* system = binder.TryGet();
    MeshRenderer* renderer = target.TryGet();
    if (propertyName.empty() || !system || !renderer || !renderer->material) return;
    // Time as a fraction of the system's duration, with a tiny floor so that a duration of zero
    // cannot divide by zero.
    const float t = system->Time() / std::max(system->duration, 1e-6f);
    // The curve's result is held to 0 to 1 before scaling, so with min 2 and max 6 a result of
    // 0.25 writes 3. The write goes into the renderer's material itself, so anything sharing it
    // changes too.
    renderer->material->SetFloat(propertyName, min + (max - min) * std::clamp(curve.Evaluate(t), 0.0f, 1.0f));
}

void ParticleTimelineDriver::LateUpdate() {
    ParticleSystem* system = binder.TryGet();
    auto* director = GetObject().GetComponent<Director>();
    if (!system || !director) return;
    // Makes the timeline on this object follow the particle system's clock. The time has to be set
    // before evaluating, or the pose would belong to the previous one.
    director->SetTime(double(system->Time()));
    director->Evaluate();
}

// --- AssetricSpriteImage ------------------------------------------------------------------------------------------

namespace {

Routine ShowWhenLoaded(Ref<AssetricSpriteImage> owner, SpriteHandle handle) {
    // The routine keeps its own handle while it waits and touches the owner only if it still
    // exists.
    const SpriteHandle done = co_await handle;
    if (owner) owner->Op_Completed(done);
}

}  // namespace

void AssetricSpriteImage::Start() {
    auto* image = GetObject().GetComponent<Image>();
    if (image) {
        image->sprite = transparent;
        // Without a transparent stand-in the image keeps out of sight: a plain image would draw a flat box.
        if (!transparent) image->SetEnabled(false);
    }
    op = LoadAddressedSprite(GetWorld(), isAtlased ? atlased : nonAtlased);
    // A blocking image waits here for its picture, so that its first drawn frame shows it; a finished load (a
    // cached picture) shows at once too.
    if (block && !op.Done()) {
        if (auto* assets = GetWorld().TryService<Assets>()) assets->FinishNow(op);
    }
    if (op.Done()) Op_Completed(op);
    // Runs even when the load has already finished; Op_Completed then simply sets the same sprite
    // again.
    StartRoutine(ShowWhenLoaded(this, op));
}

void AssetricSpriteImage::Op_Completed(const SpriteHandle& handle) {
    auto* image = GetObject().GetComponent<Image>();
    if (image && handle.Ready()) {
        image->sprite = handle.Get();
        image->SetEnabled(true);
    }
}

// Gives up the load taken in Start, whether or not it ever finished.
void AssetricSpriteImage::OnDestroyed() { CheckAndRelease(op); }

}  // namespace zv::ui
