// The keyboard's way into the widgets: the host forwards typed text, an input method's composition and keys
// here, and they go to the one input field that has the focus. Also the clipboard, behind two functions the
// host fills (tests fill them with their own).
#pragma once

#include <functional>
#include <string>

#include "engine/platform/platform_event.h"
#include "engine/scene/ref.h"

namespace zv {

class InputField;
class World;

class TextInput {
public:
    TextInput() = default;
    explicit TextInput(World&) {}

    // Set by the host: start or stop the platform's text input (and its on-screen keyboard or input method).
    std::function<void(bool)> setTextInputActive;
    std::function<std::string()> readClipboard;
    std::function<void(const std::string&)> writeClipboard;

    // Text, editing and key events; true when a field took it. Other events are left alone.
    bool Forward(const PlatformEvent& event);

    [[nodiscard]] InputField* Focused() const { return focused_.TryGet(); }
    // Called by the fields themselves as they gain and lose the focus.
    void SetFocus(InputField* field);
    void ClearFocus(InputField& field);

    [[nodiscard]] std::string Clipboard() const { return readClipboard ? readClipboard() : std::string(); }
    void SetClipboard(const std::string& text) const {
        if (writeClipboard) writeClipboard(text);
    }

private:
    Ref<InputField> focused_;
};

}  // namespace zv
