// A free-standing message box for long operations and their outcome, outside the dialog queue: code creates it,
// configures it through chained calls, may feed its progress bar from worker threads, and destroys it when done.
// It shows a title, a body, a progress bar, action buttons, a close button and a copy button for a report id.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <atomic>
#include <functional>
#include <string>

namespace zv {
class Object;
class World;
class Label;
class Image;
}  // namespace zv

namespace zv::ui {

class ZorvaneCommonDialog : public ComponentOf<ZorvaneCommonDialog> {
public:
    ZorvaneCommonDialog() = default;
    ZorvaneCommonDialog(const ZorvaneCommonDialog& other);

    // Builds a new box as a top-level object of the active scene, with every group shown.
    static ZorvaneCommonDialog& Create(World& world);
    // Where CopyEvent puts the report id; the game connects the window's clipboard.
    static void SetClipboardWriter(std::function<void(const std::string&)> writer);

    ZorvaneCommonDialog& SetTitle(const std::string& text);
    ZorvaneCommonDialog& ShowText(const std::string& text);
    ZorvaneCommonDialog& HideText();
    ZorvaneCommonDialog& ShowProgress(float proportion);
    ZorvaneCommonDialog& HideProgress();
    // Any thread; the bar follows within a frame.
    ZorvaneCommonDialog& ThreadSafeSetProgress(float proportion);
    ZorvaneCommonDialog& ShowCloseButton();
    ZorvaneCommonDialog& HideCloseButton();
    ZorvaneCommonDialog& ShowCopyButton();
    ZorvaneCommonDialog& AddActionButton(const std::string& hint, std::function<void()> action, bool closeOnClick);
    void CopyEvent();
    void KillMe();

    std::string bug_id;
    Ref<Label> textComponent;
    Ref<Label> titleContent;
    Ref<Object> progressComponent;
    Ref<Object> closeComponent;
    Ref<Object> buttonRow;  // where action buttons line up
    Ref<Image> progressFiller;
    Ref<Object> copyButton;

protected:
    void Update() override;

private:
    std::atomic<float> progress_{0.0f};
};

}  // namespace zv::ui
