// Small components that give interface elements their look: images that draw glitch fragments, a skewed quad or
// only outside a mask; drivers of a scan line, a jitter, a curve line and opacity; bindings that let a particle
// system's cycle drive a material value or a timeline; and an image whose sprite is loaded by address.
#pragma once

#include "engine/anim/curve.h"
#include "engine/assets/assets.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image.h"
#include "ui/effects/effect_random.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zv {
class CanvasGroup;
class MeshRenderer;
class Object;
class ParticleSystem;
}  // namespace zv

namespace zv::ui {

// Scattered fragments of the sprite over and around the element, refilled every fixed step and reshuffled in
// bursts.
class GlitchyImage : public ComponentOf<GlitchyImage, Image> {
public:
    struct Glitch {
        glm::vec4 position;  // x, y, width, height in local units
        glm::vec4 texture;   // u, v, width, height in the sprite's texture
    };

    int updateShots = 2;
    float updateRate = 0.16f;
    int updateBatch = 4;
    glm::vec2 padSize{24.0f, 8.0f};
    std::vector<glm::vec4> glitchScales{{0.1f, 0.1f, 0.3f, 0.05f}};
    int numGlitches = 8;
    std::vector<Glitch> glitches;
    EffectRandom random;

    // Swaps the plain image of `object` for a glitch image with the same look.
    static GlitchyImage& ReplaceSimpleImageWithGlithyImage(Object& object);
    void AddGlitch();
    // Appends one textured quad to a mesh under construction.
    static void AddQuad(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, const glm::vec4& position,
                        uint32_t color, const glm::vec4& texture);
    // Rebuilds of the fragment mesh so far (it is rebuilt only after a change).
    [[nodiscard]] int MeshBuilds() const { return meshBuilds_; }

    void Emit(EmitContext& context) override;

protected:
    void Start() override { glitches.clear(); }
    void FixedUpdate() override;

private:
    void SetDirty() { dirty_ = true; }
    bool dirty_ = true;
    int meshBuilds_ = 0;
    std::vector<Vertex> local_;
    std::vector<uint32_t> localIndices_;
    std::vector<Vertex> world_;
};

// One quad with its top edge pushed sideways by skewX and its right edge raised by skewY.
class SkewedImage : public ComponentOf<SkewedImage, Image> {
public:
    float skewX = 0.0f;
    float skewY = 0.0f;

    // The quad's corners in local units, in drawing order, for the element's rectangle (x, y, w, h).
    [[nodiscard]] std::array<glm::vec2, 4> Corners(const glm::vec4& rect) const;
    void Emit(EmitContext& context) override;

private:
    std::vector<Vertex> mesh_;
    std::vector<uint32_t> indices_;
};

// An image drawn only outside the enclosing mask's shape.
class InvertedMaskImage : public ComponentOf<InvertedMaskImage, Image> {
public:
    inline static const std::string StencilComp = "_StencilComp";
    static constexpr int kNotEqual = 6;

    void Emit(EmitContext& context) override;
};

// Drives the scan-line material of a graphic: where the line is, where it goes and how long its tail is; the
// graphic shows only while the line is on the element.
class UIScanline : public ComponentOf<UIScanline> {
public:
    Ref<Graphic> targetGraphic;
    glm::vec3 scanOrigin{0.5f, 1.0f, 0.0f};
    glm::vec3 scanDirection{0.0f, -1.0f, 0.0f};
    float scanTail = 0.3f;
    std::shared_ptr<Material> _mat;

    [[nodiscard]] static bool Visible(float originY) { return originY > 0.001f && originY < 0.999f; }

protected:
    void Start() override;
    void LateUpdate() override;
};

// Shakes an element around its resting place by up to baseStrength * strength units.
class ElementJitter : public ComponentOf<ElementJitter> {
public:
    float strength = 1.0f;
    float baseStrength = 15.0f;
    glm::vec3 _pos{0.0f};
    bool _initialized = false;
    EffectRandom random;

    void Initialize();  // what the routine does after its two frames

protected:
    void Start() override;
    void Update() override;
    void OnDisabled() override;
};

// A polyline on a canvas, its points given across the element's rectangle (0 to 1 in x and y).
class UILineRenderer : public ComponentOf<UILineRenderer, Graphic> {
public:
    std::vector<glm::vec2> points;
    float lineThickness = 4.0f;

    void Emit(EmitContext& context) override;

private:
    std::vector<Vertex> mesh_;
    std::vector<uint32_t> indices_;
};

// Fills a polyline with an animation curve from x 0 to 1.
class UICurveLineFiller : public ComponentOf<UICurveLineFiller> {
public:
    Curve curve;
    Ref<UILineRenderer> lineRenderer;
    int resolution = 32;

protected:
    void Update() override;
};

class CanvasGroupAlphaCopy : public ComponentOf<CanvasGroupAlphaCopy> {
public:
    Ref<CanvasGroup> source;
    Ref<CanvasGroup> modulated;

protected:
    void Start() override;
    void Update() override;
};

class CanvasGroupAlphaScaler : public ComponentOf<CanvasGroupAlphaScaler> {
public:
    glm::vec2 range{0.5f, 1.0f};

    [[nodiscard]] static float ScaleAt(glm::vec2 range, float alpha);

protected:
    void Update() override;
};

// A float of a renderer's shared material along the particle system's cycle, through a curve between min and max.
class ParticleMaterialPropertyBinder : public ComponentOf<ParticleMaterialPropertyBinder> {
public:
    Ref<ParticleSystem> binder;
    Ref<MeshRenderer> target;
    Curve curve;
    float min = 0.0f;
    float max = 1.0f;
    std::string propertyName;

protected:
    void LateUpdate() override;
};

// The timeline on the same object follows the particle system's time.
class ParticleTimelineDriver : public ComponentOf<ParticleTimelineDriver> {
public:
    Ref<ParticleSystem> binder;

protected:
    void LateUpdate() override;
};

// An image whose sprite is an addressed asset, shown once loaded (a transparent sprite until then).
class AssetricSpriteImage : public ComponentOf<AssetricSpriteImage> {
public:
    bool block = false;
    bool isAtlased = false;
    std::string atlased;
    std::string nonAtlased;
    SpriteHandle op;
    SpritePtr transparent;

    void Op_Completed(const SpriteHandle& handle);

protected:
    void Start() override;
    void OnDestroyed() override;
};

}  // namespace zv::ui
