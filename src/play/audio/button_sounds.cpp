/*
 * Hooks buttons so that a click plays a clip and flashes the background triangles. Hook chooses
 * the clip while connecting, so the click only hands the stored choice to Click. Click raises the
 * triangles' alpha and Update lowers it again frame by frame, both through the static pointer that
 * TryFindTriangles sets.
 */
#include "play/audio/button_sounds.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"

#include <algorithm>

namespace zv {
namespace {

constexpr float kRestAlpha = 0.4f;
constexpr float kFlashAlpha = 0.9f;
constexpr float kFallPerSecond = 3.0f;

// A hooked button carries this, so a second look adds nothing.
class ButtonSFXHooked : public ComponentOf<ButtonSFXHooked> {};

void SetAlpha(Image& image, float alpha) { image.color = image.color.WithAlpha(alpha); }

// Visits an object before its children, depth first. The visitor goes by reference, so what it has
// found carries through the whole walk.
template <class Visit>
void Walk(Object& object, Visit& visit) {
    visit(object);
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (Object* child = object.Child(i)) Walk(*child, visit);
}

}  // namespace

ButtonSFX* ButtonSFX::instance = nullptr;
Image* ButtonSFX::triangles = nullptr;

ClickClip ClickClipOf(std::span<const std::string_view> listenerNames, std::string_view objectName) {
    ClickClip clip = ClickClip::Versa;
    for (std::string_view name : listenerNames) {
        if (name.find("BackTo") == std::string_view::npos) continue;
        // With a "BackTo" listener, an object named "BackButton" gives PrevMenu and one named
        // "Play" gives NextMenu.
        clip = objectName.find("Back") != std::string_view::npos ? ClickClip::PrevMenu : ClickClip::NextMenu;
    }
    return clip;
}

float TrianglesAlpha(float alpha, float dt) {
    // With frames of 0.1 seconds a flash goes from 0.9 to 0.6, then to 0.3, which the floor lifts
    // to 0.4.
    return std::max(std::clamp(alpha - kFallPerSecond * dt, 0.0f, 1.0f), kRestAlpha);
}

void ButtonSFX::OnCreated() { instance = this; }

void ButtonSFX::OnDestroyed() {
    // A newer component may have taken over the instance, and then it must stay.
    if (instance == this) instance = nullptr;
}

void ButtonSFX::Update() {
    if (triangles != nullptr)
        SetAlpha(*triangles, TrianglesAlpha(triangles->color.a, static_cast<float>(GetWorld().Time().deltaTime)));
}

void ButtonSFX::Click(ClickClip clip) {
    if (triangles != nullptr) SetAlpha(*triangles, kFlashAlpha);
    if (!play) return;
    const audio::ClipPtr& chosen = clip == ClickClip::NextMenu ? nextMenu : clip == ClickClip::PrevMenu ? prevMenu : versa;
    if (chosen) play(chosen);
}

void ButtonSFX::GenericClickHandler() { Click(ClickClip::Versa); }

void ButtonSFX::Hook(Button& button, std::span<const std::string_view> listenerNames) {
    Object& object = button.GetObject();
    // The first hook wins. HookAll passes no listener names, so a button that needs a navigation
    // click must be hooked with its names before HookAll reaches it.
    if (object.GetComponent<ButtonSFXBlocking>() != nullptr || object.GetComponent<ButtonSFXHooked>() != nullptr) return;
    object.AddComponent<ButtonSFXHooked>();
    const ClickClip clip = ClickClipOf(listenerNames, object.Name());
    Ref<ButtonSFX> self = this;
    button.onClick.Connect(button.Watch(), [self, clip] {
        if (self) self->Click(clip);
    });
}

void ButtonSFX::HookAll(Object& root) {
    auto visit = [this](Object& object) {
        for (Button* button : object.GetComponents<Button>()) Hook(*button);
    };
    Walk(root, visit);
}

void ButtonSFX::TryFindTriangles(Object* sceneRoot) {
    triangles = nullptr;
    if (sceneRoot == nullptr) return;
    Image* found = nullptr;
    auto visit = [&found](Object& object) {
        // Keeps the first match in walk order; a "Triangles" object without an image leaves found
        // null, so the search goes on.
        if (found == nullptr && object.Name() == "Triangles") found = object.GetComponent<Image>();
    };
    Walk(*sceneRoot, visit);
    triangles = found;
    if (triangles != nullptr) SetAlpha(*triangles, kRestAlpha);
}

}  // namespace zv
