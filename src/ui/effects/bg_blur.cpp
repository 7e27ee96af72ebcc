/*
 * Captures the screen at the end of a frame, blurs it in repeated passes and puts the result on
 * the raw image of the same object. OnEnabled slows time and starts the Capture routine;
 * OnDisabled stops that routine, removes what it added and returns the pictures. In between,
 * _origRt and _blurRt hold the two stills, and both may name the same picture.
 */
#include "ui/effects/bg_blur.h"

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/raw_image.h"
#include "engine/widgets/rect_transform.h"
#include "ui/effects/render_control.h"

#include <limits>

namespace zv::ui {

std::shared_ptr<EffectMaterial> MakeBlurMaterial(float step) {
    auto material = std::make_shared<EffectMaterial>();
    material->passes = {EffectShader::BlurHorizontal, EffectShader::BlurVertical};
    material->SetFloat("_BlurStep", step);
    return material;
}

namespace {

// Hands a temporary picture back unless the routine passed it on.
struct HeldTexture {
    EffectGpu* gpu;
    EffectTexture texture;
    ~HeldTexture() {
        if (texture && gpu) gpu->Release(texture);
    }
    // Empties the holder, so its destructor releases nothing and the caller now answers for the
    // picture.
    EffectTexture Take() { return std::exchange(texture, EffectTexture{}); }
};

}  // namespace

void BGBlur::OnEnabled() {
    // Time all but stops without being exactly 0, so that what divides by the frame's time keeps working.
    GetWorld().MutableTime().timeScale = std::numeric_limits<float>::denorm_min() > 0.0f
                                             ? std::numeric_limits<float>::denorm_min()
                                             : std::numeric_limits<float>::min();
    capture_ = StartRoutine(Capture());
}

Routine BGBlur::Capture() {
    EffectGpu* gpu = WorldEffectGpu(GetWorld());
    if (!gpu) co_return;  // nothing draws: there is no screen to blur
    // The holder covers the wait below: if the coroutine is destroyed before it resumes, the
    // picture still goes back.
    HeldTexture rt{gpu, gpu->Acquire(gpu->ScreenSize())};
    co_await EndOfFrame{};
    gpu->CaptureScreen(rt.texture);
    // The device captures in the drawing API's own orientation, which is also the textures' orientation: no flip.
    _origRt = rt.texture;

    // The backdrop and the muting come after the capture, so the still shows the screen without
    // either.
    if (doMute) {
        Object* parent = GetObject().Parent();
        Object& orig = parent ? parent->AddChild("orig") : GetWorld().CreateObject("orig", GetObject().GetScene());
        orig.SetSiblingIndex(0);
        auto& rect = orig.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {1, 1});
        rect.sizeDelta = {0, 0};
        rect.anchoredPosition = {0, 0};
        orig.GetTransform().SetLocalScale({1, 1, 1});
        auto& still = orig.AddComponent<RawImage>();
        still.raycastTarget = false;
        still.material = backMaterial;
        still.color = backTint;
        if (_origRt.target) still.texture = _origRt.target->Color();
        backdrop_ = &orig;
        auto& muter = GetObject().AddComponent<MuteRenderers>();
        muter_ = &muter;
        muter.Mute();
    }

    // From here _origRt alone answers for the captured picture; left in the holder, it would be
    // released when the routine ends.
    EffectTexture current = rt.Take();
    const int passes = processor ? int(processor->passes.size()) : 0;
    for (int round = 0; round < iterations; ++round) {
        for (int pass = 0; pass < passes; ++pass) {
            HeldTexture dest{gpu, gpu->Acquire(gpu->ScreenSize())};
            gpu->Blit(current, dest.texture, processor.get(), pass);
            // Frees each intermediate once it has been read, but keeps the capture for _origRt.
            // Two rounds of two passes draw four pictures, release three and leave the last as the
            // blurred still.
            if (current.id != _origRt.id) gpu->Release(current);
            current = dest.Take();
        }
    }
    _blurRt = current;
    if (auto* image = GetObject().GetComponent<RawImage>(); image && _blurRt.target) image->texture = _blurRt.target->Color();
    // With time nearly stopped, an animator on scaled time would hardly move.
    if (auto* animator = GetObject().GetComponentInParent<Animator>()) animator->updateMode = AnimatorUpdateMode::Unscaled;
}

void BGBlur::ReleaseStills() {
    EffectGpu* gpu = WorldEffectGpu(GetWorld());
    // With no blur pass the blurred still is the captured one: it goes back once.
    if (_blurRt && _blurRt.id != _origRt.id && gpu) gpu->Release(_blurRt);
    if (_origRt && gpu) gpu->Release(_origRt);
    _blurRt = {};
    _origRt = {};
    if (auto* image = GetObject().GetComponent<RawImage>()) image->texture.reset();
}

void BGBlur::OnDisabled() {
    GetWorld().MutableTime().timeScale = 1.0f;
    // Stopped before the cleanup, so that it cannot add a backdrop or stills afterwards.
    capture_.Stop();
    if (MuteRenderers* muter = muter_.TryGet()) {
        muter->Recover();
        GetWorld().Destroy(*muter);
    }
    muter_ = nullptr;
    if (Object* backdrop = backdrop_.TryGet()) GetWorld().Destroy(*backdrop);
    backdrop_ = nullptr;
    ReleaseStills();
}

// After OnDisabled both stills are already empty, and this second call releases nothing.
void BGBlur::OnDestroyed() { ReleaseStills(); }

}  // namespace zv::ui
