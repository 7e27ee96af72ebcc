// Gives every interface button a click sound without per-button set-up: a generic click, or the onward or back
// click for buttons that navigate, and a flash of the screen's background triangles. A button is hooked once,
// however often it is seen, so it never sounds twice.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

#include <functional>
#include <span>
#include <string_view>

namespace zv {

class Button;
class Image;
class Object;

enum class ClickClip { Versa, NextMenu, PrevMenu };

// Which click a button makes: navigating listeners ("BackTo…") make the onward click, or the back click when the
// button's object is named "Back…"; any other button the generic one.
[[nodiscard]] ClickClip ClickClipOf(std::span<const std::string_view> listenerNames, std::string_view objectName);

// The triangles' alpha one frame on: a flash of 0.9 falls back to 0.4 within a sixth of a second.
[[nodiscard]] float TrianglesAlpha(float alpha, float dt);

// Marks a button whose object must stay quiet.
class ButtonSFXBlocking : public ComponentOf<ButtonSFXBlocking> {};

class ButtonSFX : public ComponentOf<ButtonSFX> {
public:
    static ButtonSFX* instance;
    static Image* triangles;

    audio::ClipPtr versa;
    audio::ClipPtr nextMenu;
    audio::ClipPtr prevMenu;
    // Where a click sounds; none: nothing sounds (the triangles still flash).
    std::function<void(const audio::ClipPtr&)> play;

    // Hooks one button (once) or every button under `root`.
    void Hook(Button& button, std::span<const std::string_view> listenerNames = {});
    void HookAll(Object& root);
    // Buttons made by code call this on their own clicks.
    void GenericClickHandler();
    // Finds the scene's triangles: an object named "Triangles" with an image.
    static void TryFindTriangles(Object* sceneRoot);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void Update() override;

private:
    void Click(ClickClip clip);
};

}  // namespace zv
