// First-time guides: an overlay that frames one interface element and puts a short text beside it, step by step.
// Each guide (UserHelperScripter) is an ordered list of steps; all guides of a screen share one overlay
// (UserHelperManager), which draws the frame, places the text, turns taps into "next" and fades in and out. A
// guide is shown once per save: finishing it (or, with a forced tap, the first forced tap) writes its read flag
// into the save and syncs it. While a guide is on screen, queued dialogs wait.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/widgets/pointer.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zv {
class CanvasGroup;
class Label;
class RectTransform;
class Canvas;
}  // namespace zv

namespace zv::ui {

class UserHelperManager;

enum class TextPosition { Top = 0, Bottom = 1, Left = 2, Right = 3 };

class UserHelperScripter : public Component {
public:
    struct ScriptItem {
        std::string text;  // a note for the author; the shown text comes from the text table
        Ref<RectTransform> rectTransform;
        TextPosition textPosition = TextPosition::Bottom;
        bool isForceTouch = false;
        std::function<void()> forceToDo;
        std::function<void()> afterThisToDo;
    };
    static constexpr const char* kReadPrefix = "_helper_read_";

    Ref<UserHelperManager> manager;
    std::string helperKey;
    bool alwaysStart = false;
    bool autoStart = true;
    bool isPlaying = false;
    bool isForceGuide = false;
    int forceGuideIndex = 0;
    inline static int CurrentForceGuideIndex = 0;
    int currentScriptItemIndex = 0;
    std::function<void()> beforeStartToDo;
    std::vector<ScriptItem> scripts;
    // Developer scenes and the test hook count every guide as read.
    inline static std::function<bool()> developerHook;

    [[nodiscard]] bool HasBeenRead();
    void StartScriptAt(int startIndex);
    Routine AsyncPlay(int startIndex);
    void Next(bool isInsideTheHighlightedZone);
    // Shows step `index`: its element framed, its text in its slot.
    void LoadStep(int index);
    // The ending of the fade-out.
    void End();
    // The key of a step's text.
    [[nodiscard]] std::string TextKeyOf(int index) const;

    [[nodiscard]] const char* TypeName() const override { return "UserHelperScripter"; }

protected:
    void Update() override;

private:
    void MarkRead();
    bool readCache_ = false;
    bool finished_ = false;  // the last step has been left: taps until the next start change nothing
};

class UserHelperManager : public Component {
public:
    static constexpr float kHighlightMargin = 70.0f;  // units the frame is larger than its element
    static constexpr float kFadeRate = 3.0f;          // a fade takes a third of a second of real time

    Ref<RectTransform> toHighlight;
    Ref<RectTransform> highlighter;
    Ref<RectTransform> highlighterShape;
    Ref<UserHelperScripter> scripter;
    Ref<CanvasGroup> alpha;
    std::array<Ref<Label>, 4> texts;
    // What shows and hides with each text: its backing panel; none: the text's own object.
    std::array<Ref<Object>, 4> textSlots;
    bool lockHeld = false;

    // A tap on the overlay at a screen position.
    void Next(glm::vec2 screenPosition);
    void SetText(TextPosition textPosition, const std::string& text);
    void SetHighlight(const Ref<RectTransform>& element);
    void SetToHighlight(const Ref<RectTransform>& element) { toHighlight = element; }
    void Inactivate();
    // Starts a fade (speed +1 in, -1 out); `done` runs when it completes. A new fade replaces a running one.
    void Fade(float speed, std::function<void()> done);
    void TakeLock();
    // The uniform scale of the text slots on a screen, relative to the reference 2560 x 1440.
    [[nodiscard]] static float TextScale(float screenWidth, float screenHeight);

    [[nodiscard]] const char* TypeName() const override { return "UserHelperManager"; }

protected:
    void LateUpdate() override;
    void OnDestroyed() override;

private:
    Routine FadeRoutine(float speed, std::function<void()> done);
    RoutineHandle fade_;
};

// Turns taps on the overlay into the manager's Next.
class GuideTapCatcher : public Component, public PointerClickHandler {
public:
    Ref<UserHelperManager> manager;
    void OnPointerClick(PointerEvent& event) override;
};

}  // namespace zv::ui
