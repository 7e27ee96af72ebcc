/*
 * Plays the single moments of the stage shows by fading, swinging, blinking and recolouring
 * pictures of the play scene. A show finds the timeline manager on its own object through
 * Manager() and reaches the pictures through the manager's Refs, skipping what is missing. Longer
 * effects run as tweens or as Routines; completion callbacks hold Refs or shared pointers, because
 * the objects may be gone by then. Endless tweens that a later moment has to stop are kept in
 * members such as CacheTween, phaseTween and ZorvA. In ZOZUVShow, DefaultBGShow must run before
 * ChangeTargetImage can cross-fade anything.
 */
#include "play/shows/shows.h"

#include "base/log.h"
#include "engine/anim/tween_targets.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/game_control.h"
#include "play/shows/post_process.h"
#include "play/shows/show_timeline.h"
#include "play/shows/track_event_controller.h"
#include "ui/common/rich_text_utils.h"
#include "ui/common/ui_text.h"
#include "ui/effects/particle_controller.h"
#include "ui/effects/sprite_loader.h"

#include <random>

namespace zv::shows {

namespace {

// One engine for the whole process, seeded on first use, so the random swing durations differ from
// run to run.
std::mt19937& Random() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

float RandomRange(float a, float b) { return std::uniform_real_distribution<float>(a, b)(Random()); }

void SetAlpha(Image* image, float alpha) {
    if (image != nullptr) image->color.a = alpha;
}

// The alpha starts at `from` whatever it is at the moment, unlike FadeTo, which is given no start
// value. A null image yields an empty handle. Callers chain SetCycles or OnComplete without
// checking, so an empty handle has to accept those calls.
TweenHandle Fade(Image* image, float from, float to, float duration, Ease ease = kDefaultEase) {
    if (image == nullptr) return {};
    return TweenAlpha(*image, from, to, duration).SetEase(ease);
}

TweenHandle FadeTo(Image* image, float to, float duration, Ease ease = kDefaultEase) {
    if (image == nullptr) return {};
    return TweenAlpha(*image, to, duration).SetEase(ease);
}

void SetAll(const std::vector<Ref<Object>>& group, bool active) {
    for (const Ref<Object>& object : group) {
        if (Object* o = object.TryGet()) o->SetActive(active);
    }
}

// Inverts each object on its own, so a mixed group stays mixed: {on, off} becomes {off, on}, and a
// second flip restores it.
void FlipAll(const std::vector<Ref<Object>>& group) {
    for (const Ref<Object>& object : group) {
        if (Object* o = object.TryGet()) o->SetActive(!o->ActiveSelf());
    }
}

void Activate(Image* image, bool active) {
    if (image != nullptr) image->GetObject().SetActive(active);
}

// An endless swing of the anchored height from `from` to `to`.
TweenHandle SwingHeight(Image& image, float from, float to, float duration) {
    // Without a RectTransform there is nothing to swing, and the caller gets an empty handle. The
    // tween's life is tied to the image, while the setter reaches the rect through a Ref and skips
    // the write once it is gone. Only y is written, so the horizontal position stays free for
    // others.
    RectTransform* rect = image.GetObject().GetComponent<RectTransform>();
    if (rect == nullptr) return {};
    Ref<RectTransform> target = rect;
    return Tween<float>(image.Watch(), from, to, duration,
                        [target](const float& y) {
                            if (RectTransform* r = target.TryGet()) r->anchoredPosition.y = y;
                        })
        .SetEase(Ease::InOutSine)
        .SetCycles(-1, CycleMode::Yoyo);
}

// The fallback of 0 does no harm to the callers that feed it to SwingHeight, which gives up for
// the same missing RectTransform.
float Height(Image& image) {
    RectTransform* rect = image.GetObject().GetComponent<RectTransform>();
    return rect != nullptr ? rect->anchoredPosition.y : 0.0f;
}

}  // namespace

// --- Shared ---------------------------------------------------------------------------------------------------

GameShowTimelineManager* ShowBase::Manager() const { return GetObject().GetComponent<GameShowTimelineManager>(); }

// ctr is empty when the timeline had no curves to build a controller from; the show then runs
// without track events.
void ShowBase::StartTrackEventController() {
    if (TrackEventController* c = ctr.TryGet()) c->SetStart();
}

void ShowBase::HiedePause() {
    if (GameShowTimelineManager* m = Manager()) SetAll(m->PauseButton, false);
}

// Blinks the groups one after another, not together. The lists are taken by value because the
// routine is suspended between steps and outlives the braced temporaries that callers pass.
Routine BlinkGroups(Component* owner, std::vector<std::vector<Ref<Object>>> groups, std::vector<int> steps,
                    std::vector<float> pauses, bool hide) {
    (void)owner;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // A group without an entry in steps gets 5 steps, and one without an entry in pauses gets
        // no pause.
        const int count = g < steps.size() ? steps[g] : 5;
        for (int k = 0; k < count; ++k) {
            const bool odd = k % 2 == 1;
            // The first step already sets the final state, and an odd count ends on it. With hide
            // and 5 steps the group goes off, on, off, on, off; without hide it goes on, off, on,
            // off, on. An even count would leave the group in the opposite state.
            SetAll(groups[g], hide ? odd : !odd);
            co_await Seconds{0.1};
        }
        const double pause = g < pauses.size() ? pauses[g] : 0.0;
        if (pause > 0.0) co_await Seconds{pause};
    }
}

// --- Zavarozize -----------------------------------------------------------------------------------------------

void ZavarozizeShow::SetMaterial(const char* name, float value) {
    // The first access creates the material and fills in the reset values, so a value set before
    // any explicit reset is not overwritten by a later lazy one.
    if (!AbyBGMaterial) ResetAbyBGMaterial();
    AbyBGMaterial->SetFloat(name, value);
}

// The tween holds its own share of the material and a copy of the name, so neither has to outlive
// it elsewhere. The start value is read from the material itself, with 0 for a property that was
// not set yet.
TweenHandle ZavarozizeShow::Material(const char* name, float to, float duration, Ease ease) {
    if (!AbyBGMaterial) ResetAbyBGMaterial();
    std::shared_ptr<PostMaterial> mat = AbyBGMaterial;
    std::string key = name;
    return TweenTo<float>(
               Watch(), [mat, key] { return mat->floats.count(key) ? mat->floats.at(key) : 0.0f; },
               [mat, key](const float& v) { mat->SetFloat(key, v); }, to, duration)
        .SetEase(ease);
}

void ZavarozizeShow::Event_1_HideUIs() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    // The single track name is wrapped in a list to fit BlinkGroups. If it is missing the list
    // stays empty, but its five steps still take their 0.5 seconds, so the timing of DiffInfo
    // after it does not shift.
    std::vector<Ref<Object>> track;
    if (m->TrackName) track.push_back(m->TrackName);
    StartRoutine(BlinkGroups(this, {m->Score, m->LifeBarText, m->NormalLifeBar, track, m->DiffInfo}, {5, 5, 5, 5, 5},
                             {0.7f, 0.3f, 1.6f, 0.0f, 0.0f}, true));
}


// The direct writes set the starting point, and the tweens below begin from there. Each property
// with two tweens has the second delayed past the end of the first, so they do not write at the
// same time. The displacement, for instance, rises to 0.45 within 0.4 seconds, holds until second
// 4 and reaches 0 at second 15; the brightness peaks at 0.4 and is back at 1 by 3.5. Lengthening a
// first tween means checking the delay of its partner.
void ZavarozizeShow::SE_1() {
    SetMaterial("_DisplacementScale", 0.0f);
    SetMaterial("_DisplacementOffsetScale", 0.77f);
    SetMaterial("_Tiling", 2.34f);
    SetMaterial("_TransitionSpeed", -2.0f);
    SetMaterial("_RotationSpeed", 0.5f);
    SetMaterial("_CenterMaskRadius", 0.0f);
    SetMaterial("_CenterMaskSmoothness", 0.545f);
    if (GameShowTimelineManager* m = Manager()) {
        // The pulse is endless, so its handle is kept for SE_2 to stop.
        CacheTween1 = Fade(m->AbyHxBG.TryGet(), 0.0f, 1.0f, 1.5f).SetCycles(-1, CycleMode::Yoyo);
    }
    Material("_DisplacementScale", 0.45f, 0.4f, Ease::OutSine);
    Material("_CenterMaskRadius", 0.414f, 0.5f, Ease::OutSine);
    Material("_Saturation", -2.0f, 0.5f, Ease::OutSine);
    Material("_Value", 1.7f, 0.4f, Ease::OutQuad);
    Material("_GlitchScale", 0.03f, 0.3f, Ease::OutQuad);
    // Then: the glitch and the brightness settle, and later the displacement dies away.
    Material("_GlitchScale", 0.0f, 2.2f, Ease::OutQuad).SetDelay(0.5f);
    Material("_Value", 1.0f, 3.0f, Ease::Linear).SetDelay(0.5f);
    Material("_DisplacementScale", 0.0f, 11.0f, Ease::Linear).SetDelay(4.0f);
}

void ZavarozizeShow::SE_2() {
    Material("_Saturation", 1.0f, 1.0f, Ease::OutQuart);
    // The pulse must stop before the fade-out starts, or both would keep writing the same alpha.
    if (CacheTween1.IsActive()) CacheTween1.Kill();
    if (GameShowTimelineManager* m = Manager()) FadeTo(m->AbyHxBG.TryGet(), 0.0f, 1.0f);
}

namespace {

Routine FrameLines(GameShowTimelineManager* m) {
    const std::vector<Ref<Object>> frames = m->Frames;
    const std::size_t n = frames.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Object* o = frames[i].TryGet()) o->SetActive(!o->ActiveSelf());
        co_await Seconds{double(i) * 0.6 / double(n)};
    }
}

}  // namespace

void ZavarozizeShow::SE_3() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    Fade(m->AbyHxBG.TryGet(), 0.0f, 1.0f, 1.5f).SetCycles(-1, CycleMode::Yoyo);
    // Besides resetting the hue, this call creates the material if there is none, so the pointer
    // copied on the next line is not null.
    SetMaterial("_Hue", 0.0f);
    std::shared_ptr<PostMaterial> mat = AbyBGMaterial;
    LifeWatch watch = Watch();
    // The hue runs fast from 0 to 6.5 in 0.6 seconds, slows down to reach 7.0 after another 1.5,
    // and is then set to 1.0. The second tween starts in the completion of the first, so the two
    // never write the hue together; the watch is copied in to tie it to this component as well.
    Tween<float>(watch, 0.0f, 6.5f, 0.6f, [mat](const float& v) { mat->SetFloat("_Hue", v); })
        .SetEase(Ease::Linear)
        .OnComplete([mat, watch] {
            Tween<float>(watch, 6.5f, 7.0f, 1.5f, [mat](const float& v) { mat->SetFloat("_Hue", v); })
                .SetEase(Ease::Linear)
                .OnComplete([mat] { mat->SetFloat("_Hue", 1.0f); });
        });
    StartRoutine(FrameLines(m));
    Ref<ZavarozizeShow> self = this;
    for (int side = 0; side < 2; ++side) {
        Image* image = side == 0 ? m->AbyZorvL.TryGet() : m->AbyZorvR.TryGet();
        if (image == nullptr) continue;
        Ref<Image> target = image;
        // The pulse between 1 and 0.8 begins after the fade-in has ended at 1, so there is no jump
        // in alpha. Its handle goes to ZorvA for the left picture and ZorvB for the right one,
        // where OffZorv finds it.
        Fade(image, 0.0f, 1.0f, 1.0f, Ease::OutSine).OnComplete([self, target, side] {
            if (!self || !target) return;
            TweenHandle pulse = TweenAlpha(*target.TryGet(), 1.0f, 0.8f, 3.0f).SetCycles(-1, CycleMode::Yoyo);
            (side == 0 ? self.TryGet()->ZorvA : self.TryGet()->ZorvB) = pulse;
        });
    }
    FadeTo(m->CenterMask.TryGet(), 0.7f, 1.8f, Ease::Linear);
}

void ZavarozizeShow::OffZorv() {
    // The endless pulses are stopped first; otherwise they would overwrite the fades to 0 below.
    if (ZorvA.IsActive()) ZorvA.Kill();
    if (ZorvB.IsActive()) ZorvB.Kill();
    if (GameShowTimelineManager* m = Manager()) {
        FadeTo(m->CenterMask.TryGet(), 0.0f, 1.0f, Ease::Linear);
        FadeTo(m->AbyZorvR.TryGet(), 0.0f, 1.0f, Ease::Linear);
        FadeTo(m->AbyZorvL.TryGet(), 0.0f, 1.0f, Ease::Linear);
    }
}

// AbyBGMaterial and sharedMaterial end up pointing to one object when the first was empty. An
// existing material is reset in place, so whoever holds the pointer, running tweens included, sees
// the new values.
void ZavarozizeShow::ResetAbyBGMaterial() {
    if (!AbyBGMaterial) {
        if (!sharedMaterial) sharedMaterial = std::make_shared<PostMaterial>();
        AbyBGMaterial = sharedMaterial;
    }
    PostMaterial& mat = *AbyBGMaterial;
    mat.SetFloat("_DisplacementScale", 0.0f);
    mat.SetFloat("_DisplacementOffsetScale", 0.0f);
    mat.SetFloat("_Tiling", 0.0f);
    mat.SetFloat("_TransitionSpeed", 0.0f);
    mat.SetFloat("_RotationSpeed", 0.5f);
    mat.SetFloat("_CenterMaskRadius", 0.5f);
    mat.SetFloat("_CenterMaskSmoothness", 0.5f);
    mat.SetVector("_Center", {0.5f, 0.5f, 0.0f, 0.0f});
    mat.SetFloat("_GlitchScale", 0.0f);
    mat.SetFloat("_Hue", 0.0f);
    mat.SetFloat("_Saturation", 1.0f);
    mat.SetFloat("_Value", 1.0f);
    mat.SetFloat("_Contrast", 1.0f);
}

// --- ZOZUV ----------------------------------------------------------------------------------------------------

void ZOZUVShow::ChangeTargetImage(int layer, const std::string& LoadPath, float time, Ease ease, bool isBGAni) {
    // Layer 0 is the background, 1 the buildings, and any other number the railings.
    Ref<Image>& current = layer == 0 ? BG_currentImage : layer == 1 ? Buildings_currentImage : Railings_currentImage;
    Ref<Image>& next = layer == 0 ? BG_nextImage : layer == 1 ? Buildings_nextImage : Railings_nextImage;
    Image* a = current.TryGet();
    Image* b = next.TryGet();
    // The pairs are filled by DefaultBGShow. A layer stays incomplete if that has not run, or if
    // its picture was missing or had no parent.
    if (a == nullptr || b == nullptr) {
        log::Error("the show's layer {} has no pictures to cross-fade", layer);
        return;
    }
    // Alpha goes to 0 before the object is activated, so the new picture cannot flash up at its
    // old alpha.
    SetAlpha(b, 0.0f);
    b->GetObject().SetActive(true);
    if (auto* loader = b->GetObject().GetComponent<ui::ImageAtlasedSpriteLoader>()) {
        loader->currentImage.key = LoadPath;
        loader->ReloadImage();
    }
    if (isBGAni) {
        // The loop: a slow drift of the new background while it shows.
        if (auto* rect = b->GetObject().GetComponent<RectTransform>()) {
            Ref<RectTransform> r = rect;
            Tween<float>(b->Watch(), 1.0f, 1.06f, 9.0f, [r](const float& s) {
                if (RectTransform* t = r.TryGet()) t->GetObject().GetTransform().SetLocalScale({s, s, 1.0f});
            }).SetEase(Ease::InOutSine).SetCycles(-1, CycleMode::Yoyo);
        }
    }
    Ref<ZOZUVShow> self = this;
    Ref<Image> fading = a;
    // The two pictures trade roles only when the old one has faded out. Until then `current` still
    // means the outgoing picture, so the next change of the same layer belongs after `time`
    // seconds.
    Fade(a, 1.0f, 0.0f, time, ease).OnComplete([self, fading, layer] {
        if (Image* f = fading.TryGet()) f->GetObject().SetActive(false);
        if (ZOZUVShow* s = self.TryGet()) {
            // The references are worked out again from the checked pointer, since `current` and
            // `next` above refer into this component and would dangle if it were destroyed during
            // the fade.
            Ref<Image>& cur = layer == 0 ? s->BG_currentImage : layer == 1 ? s->Buildings_currentImage : s->Railings_currentImage;
            Ref<Image>& nxt = layer == 0 ? s->BG_nextImage : layer == 1 ? s->Buildings_nextImage : s->Railings_nextImage;
            std::swap(cur, nxt);
        }
    });
    Fade(b, 0.0f, 1.0f, time, ease);
}

void ZOZUVShow::DefaultBGShow() {
    // Prepares the three layers for ChangeTargetImage, giving each a second picture to fade to.
    // After the first change the current picture is this twin and the manager's original is the
    // next one; from then on they alternate.
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    Fade(m->ZOZUV_BG.TryGet(), 0.0f, 1.0f, 1.5f);
    FadeTo(m->CenterMask.TryGet(), 0.8f, 1.5f);
    const std::pair<Ref<Image>*, std::pair<Ref<Image>*, Ref<Image>*>> layers[3] = {
        {&m->ZOZUV_BG, {&BG_currentImage, &BG_nextImage}},
        {&m->ZOZUV_Building, {&Buildings_currentImage, &Buildings_nextImage}},
        {&m->ZOZUV_Railing, {&Railings_currentImage, &Railings_nextImage}},
    };
    // The pair is cleared before anything can be skipped, so a layer without a picture or parent
    // is left with no twin and ChangeTargetImage reports it instead of using an old one.
    for (const auto& [source, pair] : layers) {
        *pair.first = *source;
        *pair.second = nullptr;
        Image* image = source->TryGet();
        if (image == nullptr) continue;
        // The twin: the same place and picture, under the same parent, inactive.
        Object& original = image->GetObject();
        Object* parent = original.Parent();
        if (parent == nullptr) continue;
        Object& twin = parent->AddChild(original.Name() + " (next)");
        // Sitting directly after the original, the twin keeps the layer's place among its
        // siblings: an original at index 2 gets its twin at 3.
        twin.SetSiblingIndex(original.SiblingIndex() + 1);
        auto& rect = twin.AddComponent<RectTransform>();
        if (auto* from = original.GetComponent<RectTransform>()) {
            rect.anchorMin = from->anchorMin;
            rect.anchorMax = from->anchorMax;
            rect.anchoredPosition = from->anchoredPosition;
            rect.sizeDelta = from->sizeDelta;
            rect.pivot = from->pivot;
        }
        auto& copy = twin.AddComponent<Image>();
        copy.color = image->color;
        copy.sprite = image->sprite;
        copy.preserveAspect = image->preserveAspect;
        auto& loader = twin.AddComponent<ui::ImageAtlasedSpriteLoader>();
        // The key is copied without a reload, because the twin already has the original's sprite.
        if (auto* own = original.GetComponent<ui::ImageAtlasedSpriteLoader>()) loader.currentImage.key = own->currentImage.key;
        twin.SetActive(false);
        *pair.second = &copy;
    }
}

void ZOZUVShow::Show_0013() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    ChangeTargetImage(0, BG_1, 3.0f, Ease::OutSine, true);
    // These fade the manager's own pictures, which are the current ones of their layers as long as
    // layers 1 and 2 have not been changed.
    Fade(m->ZOZUV_Railing.TryGet(), 0.0f, 1.0f, 3.0f, Ease::OutSine);
    Fade(m->ZOZUV_Building.TryGet(), 0.0f, 1.0f, 3.0f, Ease::OutSine);
}

void ZOZUVShow::Show_0034() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    Image* leaf = m->ZOZUV_Static_Leaf.TryGet();
    if (leaf != nullptr) {
        Fade(leaf, 0.0f, 1.0f, 1.0f, Ease::OutQuad);
        Object& object = leaf->GetObject();
        object.GetTransform().SetLocalScale(glm::vec3(1.75f));
        Ref<ZOZUVShow> self = this;
        Ref<Image> target = leaf;
        // The leaf first shrinks from 1.75 to 0.8 while fading in. The loops start when that is
        // done, as two tweens on the scale would work against each other; setting 0.8 once more
        // gives the growth to 0.9 an exact base.
        TweenLocalScale(object, glm::vec3(0.8f), 1.0f).SetEase(Ease::OutQuad).OnComplete([self, target] {
            if (!self || !target) return;
            Object& o = target.TryGet()->GetObject();
            o.GetTransform().SetLocalScale(glm::vec3(0.8f));
            TweenHandle grow = TweenLocalScale(o, glm::vec3(0.9f), 2.0f).SetEase(Ease::InOutSine).SetCycles(-1, CycleMode::Yoyo);
            TweenHandle sway = TweenLocalEuler(o, {0, 0, 0}, {0, 0, -10}, 3.5f).SetEase(Ease::InOutSine).SetCycles(-1, CycleMode::Yoyo);
            // Both loops are endless and go into CacheTween so that Show_0145 can end them.
            self.TryGet()->CacheTween.push_back(grow);
            self.TryGet()->CacheTween.push_back(sway);
        });
    }
    if (ui::ParticleController* leaves = m->ZOZUV_Particle_Leaf.TryGet()) leaves->Play();
}

void ZOZUVShow::Show_0051() {
    if (GameShowTimelineManager* m = Manager()) {
        if (ui::ParticleController* leaves = m->ZOZUV_Particle_Leaf.TryGet()) leaves->ChangeSpeed(2.5f, 4.0f);
    }
}

void ZOZUVShow::Show_0055() {
    ChangeTargetImage(0, BG_2, 1.0f, Ease::InSine, true);
    ChangeTargetImage(1, Building_1, 1.0f, Ease::InSine, false);
    ChangeTargetImage(2, Railing_1, 1.0f, Ease::InSine, false);
    if (GameShowTimelineManager* m = Manager()) {
        if (ui::ParticleController* leaves = m->ZOZUV_Particle_Leaf.TryGet()) leaves->ChangeSpeed(1.0f, 4.0f);
    }
}

void ZOZUVShow::Show_0137() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    if (ui::ParticleController* leaves = m->ZOZUV_Particle_Leaf.TryGet()) leaves->ChangeSpeed(2.5f, 8.0f);
    // The current pictures are looked up here because earlier cross-fades may have swapped them;
    // the manager's refs could name the hidden twin's partner instead.
    for (Image* image : {Buildings_currentImage.TryGet(), Railings_currentImage.TryGet(), m->ZOZUV_Static_Leaf.TryGet()}) {
        if (image == nullptr) continue;
        CacheTween.push_back(Fade(image, 1.0f, 0.2f, 1.0f).SetCycles(-1, CycleMode::Rewind));
    }
}

void ZOZUVShow::Show_0145() {
    // This ends the alpha loops of Show_0137 and also the leaf's growth and sway from Show_0034,
    // which share the list. They have to stop before the fades below, which bring the layers back
    // to full alpha from wherever the loops left them.
    for (TweenHandle& tween : CacheTween) {
        if (tween.IsActive()) tween.Kill();
    }
    CacheTween.clear();
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    for (Image* image : {BG_currentImage.TryGet(), Buildings_currentImage.TryGet(), Railings_currentImage.TryGet()}) {
        FadeTo(image, 1.0f, 1.0f);
    }
}

void ZOZUVShow::Show_0147() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    // This also inverts the frames, so running this moment twice would flip them back.
    m->ClosePlayScreen();
    if (Image* outline = m->ZOZUV_Building_Outline.TryGet()) {
        outline->GetObject().SetActive(true);
        Fade(outline, 0.0f, 1.0f, 0.8f, Ease::InSine);
    }
    // At most three stars are used, with fade times of 0.75, 1.75 and 2.75 seconds, so they
    // twinkle out of step.
    for (std::size_t i = 0; i < m->ZOZUV_Stars.size() && i < 3; ++i) {
        if (Image* star = m->ZOZUV_Stars[i].TryGet()) {
            star->GetObject().SetActive(true);
            Fade(star, 0.0f, 1.0f, float(i) + 0.75f, Ease::InSine).SetCycles(-1, CycleMode::Rewind);
        }
    }
    for (std::size_t i = 0; i < m->ZOZUV_Building_Lights.size() && i < 4; ++i) {
        Image* light = m->ZOZUV_Building_Lights[i].TryGet();
        if (light == nullptr) continue;
        light->GetObject().SetActive(true);
        Fade(light, 0.0f, 1.0f, 1.5f, Ease::OutSine);
        // The first two lights turn from -5 to 25 degrees and the other two from 25 to -5, so the
        // pairs sweep against each other. The random duration of 1.5 to 4 seconds lets them drift
        // apart further.
        const float start = i < 2 ? -5.0f : 25.0f;
        const float end = i < 2 ? 25.0f : -5.0f;
        TweenLocalEuler(light->GetObject(), {0, 0, start}, {0, 0, end}, RandomRange(1.5f, 4.0f))
            .SetEase(Ease::InOutSine)
            .SetCycles(-1, CycleMode::Yoyo);
    }
    if (ui::ParticleController* leaves = m->ZOZUV_Particle_Leaf.TryGet()) leaves->StopAndFadeOut(0.1f);
    if (Image* leaf = m->ZOZUV_Static_Leaf.TryGet()) {
        Ref<Image> target = leaf;
        Fade(leaf, 1.0f, 0.0f, 0.8f, Ease::InSine).OnComplete([target] {
            if (Image* l = target.TryGet()) l->GetObject().SetActive(false);
        });
    }
    ChangeTargetImage(0, BG_3, 0.8f, Ease::InSine, true);
    ChangeTargetImage(1, Building_2, 0.8f, Ease::InSine, false);
    ChangeTargetImage(2, Railing_2, 0.8f, Ease::InSine, false);
}

// --- Observatory ----------------------------------------------------------------------------------------------

void ObservatoryShow::HiedePauseAndContainers() {
    HiedePause();
    if (GameShowTimelineManager* m = Manager()) SetAll(m->Containers, false);
}

void ObservatoryShow::Phase2Event() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr || !m->Phase2Image) return;
    Activate(m->Phase2Image.TryGet(), true);
    // Phase 2 and phase 3 share phaseTween. Phase3Event kills this pulse before it switches the
    // picture off and stores its own, which runs at about twice the speed.
    phaseTween = Fade(m->Phase2Image.TryGet(), 0.0f, 1.0f, 0.615f).SetCycles(-1, CycleMode::Yoyo);
}

void ObservatoryShow::Phase3Event() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    if (phaseTween.IsActive()) phaseTween.Kill();
    Activate(m->Phase2Image.TryGet(), false);
    Activate(m->Phase3Image.TryGet(), true);
    phaseTween = Fade(m->Phase3Image.TryGet(), 0.0f, 1.0f, 0.308f).SetCycles(-1, CycleMode::Yoyo);
}

void ObservatoryShow::Event_2_HideOtherUI() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    // Score blinks out first, DiffInfo follows at 4.5 seconds and the life bar at 9.0. The counts
    // 5 and 7 are odd, so the groups end hidden.
    StartRoutine(BlinkGroups(this, {m->Score, m->DiffInfo, m->ObsLifeBarImage}, {5, 5, 7}, {4.0f, 4.0f, 4.0f}, true));
}

void ObservatoryShow::Event_4_ShowOtherUI() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    // The counterpart to Event_2_HideOtherUI: the same groups and odd counts, but ending visible,
    // with the starts at 0, 2.3 and 4.6 seconds.
    StartRoutine(BlinkGroups(this, {m->Score, m->DiffInfo, m->ObsLifeBarImage}, {5, 5, 7}, {1.8f, 1.8f, 1.8f}, false));
}

namespace {

Routine SpokenLine(ObservatoryShow* self, Label* speaker, Label* line, std::string who, std::string text,
                   float showTime, float waitTime) {
    // The labels are followed through Refs because they may disappear during the waits below.
    Ref<Label> speakerRef = speaker;
    Ref<Label> lineRef = line;
    // The fade-outs of the previous line may still be running. Left alone, they would dim the new
    // line and empty its text when they finish.
    if (self->speakerTweenHandle.IsActive()) self->speakerTweenHandle.Kill();
    if (self->storyTextTweenHandle.IsActive()) self->storyTextTweenHandle.Kill();
    speaker->SetText(who + ":");
    line->SetText("");
    speaker->color.a = 0.7f;
    line->color.a = 0.7f;
    const int n = ui::RichTextUtils::GetRealCharCount(text);
    // The characters share showTime evenly: 8 characters in 2 seconds appear 0.25 seconds apart.
    // An empty text gives 0 here, which avoids the division, and the loop is then skipped.
    const double interval = n > 0 ? double(showTime) / double(n) : 0.0;
    for (int i = 1; i <= n; ++i) {
        if (Label* l = lineRef.TryGet()) l->SetText(ui::RichTextUtils::SplitWithRealCharCount(text, i));
        co_await Seconds{interval};
    }
    // The last character has already had its own interval, so the finished line stands for
    // waitTime beyond showTime before it fades.
    co_await Seconds{double(waitTime)};
    if (Label* s = speakerRef.TryGet()) {
        self->speakerTweenHandle = TweenAlpha(*s, 0.7f, 0.0f, 0.8f).SetEase(Ease::Linear).OnComplete([speakerRef] {
            if (Label* l = speakerRef.TryGet()) l->SetText("");
        });
    }
    if (Label* l = lineRef.TryGet()) {
        self->storyTextTweenHandle = TweenAlpha(*l, 0.7f, 0.0f, 0.8f).SetEase(Ease::Linear).OnComplete([lineRef] {
            if (Label* t = lineRef.TryGet()) t->SetText("");
        });
    }
    self->StoryTextroutine = {};
}

}  // namespace

void ObservatoryShow::Stroy(const std::string& Speaker, const std::string& Text, float showTime, float waitTime) {
    // A line still being typed has to stop first, or two routines would write to the same labels.
    // Fades that have already started are separate tweens, which SpokenLine kills itself.
    if (StoryTextroutine.Running()) StoryTextroutine.Stop();
    GameShowTimelineManager* m = Manager();
    if (m == nullptr || !m->Speaker || !m->StoryText) return;
    StoryTextroutine = StartRoutine(SpokenLine(this, m->Speaker.TryGet(), m->StoryText.TryGet(), ui::UiText(Speaker),
                                               ui::UiText(Text), showTime, waitTime));
}

// --- VODEDADAVUZ ----------------------------------------------------------------------------------------------

void VODEDADAVUZShow::InitObj() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    Fade(m->Lox_BG.TryGet(), 0.0f, 1.0f, 1.0f, Ease::Linear);
    Fade(m->CenterMask.TryGet(), 0.0f, 0.75f, 1.0f, Ease::Linear);
    // SetObjActive leaves Lox_Renders out, so the lines are switched on here.
    for (const Ref<Image>& line : m->Lox_Renders) Activate(line.TryGet(), true);  // the four lines stand from the start
}

void VODEDADAVUZShow::StartTrackEventControllerAndParticles() {
    StartTrackEventController();
    if (GameShowTimelineManager* m = Manager()) {
        if (ui::ParticleController* p = m->Lox_Particle.TryGet()) p->Play();
    }
}

namespace {

Routine LightPointBlink(Image* point) {
    Ref<Image> target = point;
    // The point goes on, off, on, off, on and stays on. There is no wait after the last entry, so
    // the blink takes 0.5 seconds.
    const float alphas[6] = {1, 0, 1, 0, 1, 1};
    for (int i = 0; i < 6; ++i) {
        if (Image* p = target.TryGet()) p->color.a = alphas[i];
        if (i < 5) co_await Seconds{0.1};
    }
}

}  // namespace

void VODEDADAVUZShow::Show_0011() {
    if (GameShowTimelineManager* m = Manager()) {
        if (Image* point = m->Lox_BGLightPoint.TryGet()) StartRoutine(LightPointBlink(point));
    }
}

void VODEDADAVUZShow::Show_0112() {
    if (GameShowTimelineManager* m = Manager()) {
        SetAll(m->Score, false);
        SetAll(m->DiffInfo, false);
        SetAll(m->Containers, false);
    }
}

void VODEDADAVUZShow::Show_0114() {
    if (GameShowTimelineManager* m = Manager()) {
        if (Object* name = m->TrackName.TryGet()) name->SetActive(false);
    }
}

void VODEDADAVUZShow::Show_0116() {
    if (GameShowTimelineManager* m = Manager()) Fade(m->Lox_BGLight.TryGet(), 0.0f, 1.0f, 0.2f, Ease::OutSine);
}

void VODEDADAVUZShow::Show_0124() {
    if (GameShowTimelineManager* m = Manager()) {
        if (ui::ParticleController* p = m->Lox_Particle.TryGet()) p->ChangeSpeed(3.0f, 0.5f);
    }
}

void VODEDADAVUZShow::Paint(const std::array<glm::vec4, 2>& gradient, int renderer) {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr || renderer >= int(m->Lox_Renders.size())) {
        log::Error("the show has no line {} to paint", renderer);
        return;
    }
    if (Image* line = m->Lox_Renders[std::size_t(renderer)].TryGet()) {
        // An image has one colour, so the two ends of the gradient are averaged: red values of 1.0
        // and 0.5 give 0.75. The line's own alpha is kept, so painting does not disturb its
        // visibility.
        const glm::vec4 mix = (gradient[0] + gradient[1]) * 0.5f;
        line->color = Color{mix.r, mix.g, mix.b, line->color.a};
    }
}

namespace {

Routine ChangeOfColour(VODEDADAVUZShow* self) {
    Ref<VODEDADAVUZShow> show = self;
    for (int i = 0; i < 4; ++i) {
        if (VODEDADAVUZShow* s = show.TryGet()) s->Paint(s->TargetColor, i);
        co_await Seconds{0.15};
    }
    GameShowTimelineManager* m = self->Manager();
    if (m == nullptr) co_return;
    if (ui::ParticleController* p = m->Lox_Particle.TryGet()) p->StopAndFadeOut(0.45f);
    co_await Seconds{0.45};
    if (GameControl* game = m->gameControl.TryGet()) game->ChangeLifeBarType(1);
    Fade(m->Lox_BG01.TryGet(), 0.0f, 1.0f, 0.3f, Ease::InSine);
    Fade(m->Lox_BG.TryGet(), 1.0f, 0.0f, 0.3f, Ease::InSine);
    Fade(m->Lox_BGLight.TryGet(), 1.0f, 0.0f, 0.3f, Ease::InSine);
}

}  // namespace

void VODEDADAVUZShow::Show_0127() { StartRoutine(ChangeOfColour(this)); }

void VODEDADAVUZShow::Show_0146() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    if (GameControl* game = m->gameControl.TryGet()) game->ChangeLifeBarType(0);
    // Hiding follows the change of type, so it has the last word on whether these objects are
    // active.
    SetAll(m->LifeBarText, false);
    SetAll(m->NormalLifeBar, false);
}

void VODEDADAVUZShow::Show_0147() {
    // All four lines return at once, without the stagger of ChangeOfColour.
    for (int i = 0; i < 4; ++i) Paint(DefaultColor, i);
}

void VODEDADAVUZShow::Show_0148() {
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return;
    for (const Ref<Image>& stoneRef : m->Lox_Stones) {
        Image* stone = stoneRef.TryGet();
        if (stone == nullptr) continue;
        stone->GetObject().SetActive(true);
        Ref<Image> target = stone;
        Ref<GameShowTimelineManager> manager = m;
        Fade(stone, 0.0f, 1.0f, 0.2f, Ease::InSine).OnComplete([target, manager] {
            Image* s = target.TryGet();
            if (s == nullptr) return;
            // A stone's swing starts at height 0 whatever its position, while the characters below
            // swing from where they stand.
            SwingHeight(*s, 0.0f, 80.0f, RandomRange(2.0f, 3.5f));
            if (GameShowTimelineManager* mm = manager.TryGet()) FlipAll(mm->Frames);
        });
    }
    // Reverses the cross-fade of ChangeOfColour: Lox_BG and its light return while Lox_BG01 goes.
    Fade(m->Lox_BG01.TryGet(), 1.0f, 0.0f, 0.2f, Ease::InSine);
    Fade(m->Lox_BG.TryGet(), 0.0f, 1.0f, 0.2f, Ease::InSine);
    Fade(m->Lox_BGLight.TryGet(), 0.0f, 1.0f, 0.3f, Ease::InSine);
    for (int who = 0; who < 2; ++who) {
        Image* character = who == 0 ? m->Lox_Zorv.TryGet() : m->Lox_Vuderi.TryGet();
        if (character == nullptr) continue;
        character->GetObject().SetActive(true);
        Ref<Image> target = character;
        // The two characters move in opposite directions. Both standing at -120, Lox_Zorv would
        // swing between -120 and -70 and Lox_Vuderi between -120 and -170.
        const float rise = who == 0 ? 50.0f : -50.0f;
        Fade(character, 0.0f, 1.0f, 0.5f, Ease::InSine).OnComplete([target, rise] {
            if (Image* c = target.TryGet()) {
                const float from = Height(*c);
                SwingHeight(*c, from, from + rise, RandomRange(3.0f, 3.75f));
            }
        });
    }
}

// --- Wheel of fortune -----------------------------------------------------------------------------------------

Image* WheelOf4TuneShow::GetTargetImage(int number) const {
    // Numbers run from 1 to 4. Anything else gives null, as does a missing picture or manager, and
    // callers log both cases alike.
    GameShowTimelineManager* m = Manager();
    if (m == nullptr) return nullptr;
    switch (number) {
    case 1: return m->W4tCharacter1.TryGet();
    case 2: return m->W4tCharacter2.TryGet();
    case 3: return m->W4tCharacter3.TryGet();
    case 4: return m->W4tCharacter4.TryGet();
    default: return nullptr;
    }
}

void WheelOf4TuneShow::Show_Character(int target) {
    Image* portrait = GetTargetImage(target);
    if (portrait == nullptr) {
        log::Error("目标显示图片对象不存在，请传入合法范围");
        return;
    }
    portrait->GetObject().SetActive(true);
    Ref<WheelOf4TuneShow> self = this;
    Ref<Image> image = portrait;
    // The swing starts after the fade-in, from the height the portrait has then. Its handle is
    // filed under the portrait's number, from 1 to 4, for Hide_Character to find.
    Fade(portrait, 0.0f, 1.0f, 0.5f, Ease::OutSine).OnComplete([self, image, target] {
        if (!self || !image) return;
        Image& p = *image.TryGet();
        const float from = Height(p);
        self.TryGet()->ShowCharactersTweenList[std::size_t(target)] = SwingHeight(p, from, from + 40.0f, 2.5f);
    });
}

void WheelOf4TuneShow::Hide_Character(int target) {
    Image* portrait = GetTargetImage(target);
    if (portrait == nullptr) {
        log::Error("目标隐藏图片对象不存在，请传入合法范围");
        return;
    }
    Ref<WheelOf4TuneShow> self = this;
    // The portrait keeps swinging while it fades and is stopped once invisible, so the viewer does
    // not see it freeze. The slot is then emptied; the object itself stays active at alpha 0.
    Fade(portrait, 1.0f, 0.0f, 0.5f, Ease::OutSine).OnComplete([self, target] {
        if (!self) return;
        TweenHandle& slot = self.TryGet()->ShowCharactersTweenList[std::size_t(target)];
        if (slot.IsActive()) slot.Kill();
        slot = {};
    });
}

void WheelOf4TuneShow::ShowFullBG() {
    if (GameShowTimelineManager* m = Manager()) {
        if (Image* full = m->FullImage.TryGet()) {
            // SetObjActive may already have switched this picture on; the fade starts from alpha 0
            // either way.
            full->GetObject().SetActive(true);
            Fade(full, 0.0f, 1.0f, 1.0f, Ease::OutQuad);
        }
    }
}

}  // namespace zv::shows
