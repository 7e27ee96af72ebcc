/*
 * Runs guides on one shared overlay. Update starts a guide that is due while the overlay's
 * `scripter` is empty; StartScriptAt claims the overlay, fades it in and loads a step, and
 * LateUpdate keeps the frame on that step's element. A tap goes from GuideTapCatcher through the
 * manager, which tests it against the frame, to the guide's Next. After the last step a fade-out
 * calls End, which frees the overlay. `scripter` and `lockHeld` are the state the guides share:
 * both are set at a start and given back at the end.
 */
#include "ui/guide/user_helper.h"

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "core/save/db_lifetime.h"
#include "core/scenes/scene_man.h"
#include "engine/render/render_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/settings/settings_ports.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <algorithm>

namespace zv::ui {

namespace {

// The world box of a rectangle: its lower-left and upper-right corners.
std::pair<glm::vec3, glm::vec3> WorldBox(const RectTransform& rect) {
    glm::vec3 corners[4];
    rect.WorldCorners(corners);
    glm::vec3 low = corners[0], high = corners[0];
    for (const glm::vec3& c : corners) {
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
    return {low, high};
}

// Lays `to` exactly over a world box, in the coordinates of its parent, which fills an overlay canvas: there the
// world is the screen, and the parent's middle is the screen's.
void LayOver(RectTransform& to, glm::vec3 low, glm::vec3 high, glm::vec2 screen) {
    Object* parent = to.GetObject().Parent();
    const glm::mat4 toLocal = parent ? parent->GetTransform().WorldToLocal() : glm::mat4(1.0f);
    const glm::vec3 a = glm::vec3(toLocal * glm::vec4(low, 1.0f));
    const glm::vec3 b = glm::vec3(toLocal * glm::vec4(high, 1.0f));
    const glm::vec3 middle = glm::vec3(toLocal * glm::vec4(screen * 0.5f, 0.0f, 1.0f));
    to.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    to.pivot = {0.5f, 0.5f};
    // With both anchors at one point the size is given outright, and abs keeps it positive under a
    // mirroring parent. On a 1000 x 800 screen with an untransformed parent, a box from (100, 200)
    // to (300, 260) gets size (200, 60) and position (200, 230) - (500, 400) = (-300, -170).
    to.sizeDelta = glm::abs(glm::vec2(b - a));
    to.anchoredPosition = glm::vec2(a + b) * 0.5f - glm::vec2(middle);
}

}  // namespace

// --- UserHelperScripter --------------------------------------------------------------------------------------

bool UserHelperScripter::HasBeenRead() {
    if (readCache_) return true;
    if (developerHook && developerHook()) return true;
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance(); info && info->testHook) return true;
    int stored = 0;
    try {
        stored = DbLifetime::Service().Dict().GetInt(kReadPrefix + helperKey, 0);
    } catch (const std::exception& error) {
        log::Warning("guide {}: the read flag cannot be read: {}", helperKey, error.what());
    }
    // Only a positive answer is cached; an unread guide asks the save again next time, and a
    // failed read counts as unread.
    if (stored > 0) readCache_ = true;
    return stored > 0;
}

std::string UserHelperScripter::TextKeyOf(int index) const { return fmt::format("guide_{}_{}", helperKey, index); }

void UserHelperScripter::StartScriptAt(int startIndex) {
    UserHelperManager* overlay = manager.TryGet();
    if (isPlaying || !overlay || startIndex < 0 || size_t(startIndex) >= scripts.size()) return;
    log::Info("Start: {}", helperKey);
    if (beforeStartToDo) beforeStartToDo();
    // A guide shown in its place has ended without being read, so that whoever waits for it goes on.
    if (UserHelperScripter* shown = overlay->scripter.TryGet(); shown && shown != this) shown->isPlaying = false;
    overlay->scripter = this;
    // Made transparent before the object is activated: a replaced guide can leave alpha at 1, and
    // the fade routine may wait for a scene transition before it first writes alpha.
    if (CanvasGroup* group = overlay->alpha.TryGet()) group->alpha = 0.0f;
    isPlaying = true;
    finished_ = false;
    overlay->GetObject().SetActive(true);
    log::Info("Next Animate Start {}", helperKey);
    overlay->Fade(1.0f, {});
    currentScriptItemIndex = startIndex;
    LoadStep(startIndex);
    overlay->TakeLock();
}

Routine UserHelperScripter::AsyncPlay(int startIndex) {
    StartScriptAt(startIndex);
    while (isPlaying) co_await NextFrame{};
}

void UserHelperScripter::LoadStep(int index) {
    UserHelperManager* overlay = manager.TryGet();
    if (!overlay || index < 0 || size_t(index) >= scripts.size()) return;
    const ScriptItem& step = scripts[size_t(index)];
    // Only records the element; LateUpdate measures it. A step without an element leaves the frame
    // where it was.
    overlay->SetToHighlight(step.rectTransform);
    overlay->SetText(step.textPosition, UiText(TextKeyOf(index)));
}

void UserHelperScripter::MarkRead() {
    try {
        DbLifetime::Service().Dict().SetInt(kReadPrefix + helperKey, 1);
    } catch (const std::exception& error) {
        log::Warning("guide {}: the read flag cannot be written: {}", helperKey, error.what());
    }
    // Comes after the write so that the sync can carry the flag. A failed write stops neither the
    // sync nor the force order, in which finishing guide 2 makes guide 3 due.
    if (const auto& sync = TheSettingsPorts().startQuietSaveSync) sync();
    CurrentForceGuideIndex = forceGuideIndex + 1;
}

// Take three steps, the second forced. A tap anywhere leaves the first. The second ignores taps
// outside the frame; one inside marks the guide read, runs forceToDo, then afterThisToDo, and
// shows the third. A tap anywhere there starts the fade-out.
void UserHelperScripter::Next(bool inside) {
    UserHelperManager* overlay = manager.TryGet();
    if (!overlay || !isPlaying || finished_) return;  // past the last step only the fade-out is left
    if (const CanvasGroup* group = overlay->alpha.TryGet(); group && group->alpha < 1.0f) return;
    const int k = currentScriptItemIndex;
    if (k < 0 || size_t(k) >= scripts.size()) return;
    const ScriptItem& step = scripts[size_t(k)];
    const bool more = size_t(k + 1) < scripts.size();
    if (step.isForceTouch) {
        if (!inside) return;
        MarkRead();
        if (step.forceToDo) step.forceToDo();
    } else if (!more) {
        MarkRead();
    }
    if (more) {
        currentScriptItemIndex = k + 1;
        if (step.afterThisToDo) step.afterThisToDo();
        LoadStep(k + 1);
        return;
    }
    finished_ = true;
    // A Ref, because the guide may be destroyed before the fade completes.
    Ref<UserHelperScripter> self = this;
    overlay->Fade(-1.0f, [self] {
        if (UserHelperScripter* guide = self.TryGet()) guide->End();
    });
}

void UserHelperScripter::End() {
    log::Info("Next Animate End {}", helperKey);
    isPlaying = false;
    const int last = currentScriptItemIndex;
    if (UserHelperManager* overlay = manager.TryGet()) {
        if (overlay->scripter.TryGet() == this) overlay->scripter = Ref<UserHelperScripter>();
        overlay->Inactivate();
    }
    // The last step's action runs after the overlay is released, so it may start another guide at
    // once; if it ran earlier, Inactivate would hide that guide and drop its lock.
    if (last >= 0 && size_t(last) < scripts.size() && scripts[size_t(last)].afterThisToDo) {
        scripts[size_t(last)].afterThisToDo();
    }
}

void UserHelperScripter::Update() {
    UserHelperManager* overlay = manager.TryGet();
    if (isPlaying || !overlay || overlay->scripter.TryGet()) return;
    // A force guide follows the shared index, not its own read flag. alwaysStart overrides both
    // this test and autoStart.
    const bool due = isForceGuide ? forceGuideIndex == CurrentForceGuideIndex : !HasBeenRead();
    if (alwaysStart || (autoStart && due)) StartScriptAt(0);
}

// --- UserHelperManager ---------------------------------------------------------------------------------------

float UserHelperManager::TextScale(float screenWidth, float screenHeight) {
    return std::max(screenWidth / 2560.0f, screenHeight / 1440.0f);
}

void UserHelperManager::Next(glm::vec2 screenPosition) {
    UserHelperScripter* guide = scripter.TryGet();
    if (!guide) return;
    bool inside = false;
    const Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    glm::vec2 point;
    if (const RectTransform* frame = highlighter.TryGet(); frame && canvas && canvas->ScreenToCanvas(screenPosition, point)) {
        const auto [low, high] = WorldBox(*frame);
        // The tested area is the frame, margin included, not the bare element. The bounds are
        // half-open, and without a frame or canvas a tap counts as outside.
        inside = point.x >= low.x && point.x < high.x && point.y >= low.y && point.y < high.y;
    }
    guide->Next(inside);
}

void UserHelperManager::SetText(TextPosition textPosition, const std::string& text) {
    const RenderSystem* render = GetWorld().TryService<RenderSystem>();
    float scale = 1.0f;
    if (render && render->ScreenWidth() > 0 && render->ScreenHeight() > 0) {
        const float w = float(render->ScreenWidth());
        const float h = float(render->ScreenHeight());
        // The canvas already fits the reference to the screen; the slots take what the fit leaves, and never grow
        // past the layout's size, so that a text is not cut off.
        const float canvasScale = std::min(w / 2560.0f, h / 1440.0f);
        scale = std::min(1.0f, TextScale(w, h) / canvasScale);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        Label* slot = texts[i].TryGet();
        if (!slot) continue;
        const bool shown = int(i) == int(textPosition);
        Object* holder = textSlots[i].TryGet();
        (holder ? *holder : slot->GetObject()).SetActive(shown);
        if (!shown) continue;
        slot->SetText(text);
        slot->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

void UserHelperManager::SetHighlight(const Ref<RectTransform>& element) {
    toHighlight = element;
    const RectTransform* target = element.TryGet();
    if (!target) return;
    auto [low, high] = WorldBox(*target);
    // The frame stands 70 units larger than its element, in the element's own units.
    const float height = target->LocalRect().height;
    // World units per element unit: an element 100 units high that covers 200 has unit 2, so 35 *
    // 2 = 70 is added on each side. A zero height falls back to 1 instead of dividing by zero.
    const float unit = height > 0.0f ? (high.y - low.y) / height : 1.0f;
    const glm::vec3 grow(kHighlightMargin * 0.5f * unit, kHighlightMargin * 0.5f * unit, 0.0f);
    low -= grow;
    high += grow;
    const RenderSystem* render = GetWorld().TryService<RenderSystem>();
    const glm::vec2 screen = render ? glm::vec2(render->ScreenWidth(), render->ScreenHeight()) : glm::vec2(0.0f);
    if (RectTransform* frame = highlighter.TryGet()) LayOver(*frame, low, high, screen);
    if (RectTransform* shape = highlighterShape.TryGet()) LayOver(*shape, low, high, screen);
}

void UserHelperManager::Inactivate() {
    GetObject().SetActive(false);
    if (lockHeld) {
        lockHeld = false;
        if (Dialogs* host = Dialogs::Instance()) host->queue.reentrantLock -= 1;
    }
}

void UserHelperManager::TakeLock() {
    if (lockHeld) return;
    lockHeld = true;
    if (Dialogs* host = Dialogs::Instance()) host->queue.reentrantLock += 1;
}

void UserHelperManager::Fade(float speed, std::function<void()> done) {
    // A stopped fade does not reach its `done`, so a guide started during a fade-out is not ended
    // by the older one.
    fade_.Stop();
    fade_ = StartRoutine(FadeRoutine(speed, std::move(done)));
}

Routine UserHelperManager::FadeRoutine(float speed, std::function<void()> done) {
    while (SceneMan::IsOnTransition) co_await NextFrame{};
    float p = 0.0f;
    World& world = GetWorld();
    while (true) {
        // Unscaled time lets the fade run while the game's time scale is 0. At 30 frames a second
        // p grows by 1/30 * 3 = 0.1, so a fade takes about ten frames.
        p = std::clamp(p + float(world.Time().unscaledDeltaTime) * kFadeRate * std::abs(speed), 0.0f, 1.0f);
        // At p = 0.5 alpha is 0.75 when fading in and 0.25 when fading out. The clamp ends p at
        // exactly 1, so a fade-in ends at alpha 1, which the guide's Next demands before it takes
        // a tap.
        if (CanvasGroup* group = alpha.TryGet()) group->alpha = speed > 0.0f ? p * (2.0f - p) : (1.0f - p) * (1.0f - p);
        if (p >= 1.0f) break;
        co_await NextFrame{};
    }
    if (done) done();
}

void UserHelperManager::LateUpdate() {
    // Measured again each frame, so the frame follows an element that moves or is resized.
    if (toHighlight) SetHighlight(toHighlight);
}

void UserHelperManager::OnDestroyed() {
    // An overlay destroyed in mid-guide has not been through Inactivate; without this the dialog
    // queue's lock would stay raised.
    if (lockHeld) {
        lockHeld = false;
        if (Dialogs* host = Dialogs::Instance()) host->queue.reentrantLock -= 1;
    }
}

void GuideTapCatcher::OnPointerClick(PointerEvent& event) {
    if (UserHelperManager* overlay = manager.TryGet()) overlay->Next(event.position);
    event.used = true;
}

}  // namespace zv::ui
