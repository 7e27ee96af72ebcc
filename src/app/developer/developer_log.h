// The developer scenes' log: every line goes to the engine's log at info level and to the scene's log panel,
// which shows the latest lines.
#pragma once

#include "engine/scene/component.h"

#include <fmt/format.h>

#include <deque>
#include <string>

namespace zv {

class Label;
class Object;

class DeveloperLog : public Component {
public:
    static constexpr std::size_t kShownLines = 14;

    Label* text = nullptr;
    std::deque<std::string> lines;

    // Writes one line to the engine's log and to the panel of the current scene, if it has one.
    static void Line(std::string line);
    template <class... Args>
    static void Write(fmt::format_string<Args...> format, Args&&... args) {
        Line(fmt::format(format, std::forward<Args>(args)...));
    }
    [[nodiscard]] static DeveloperLog* Instance();

protected:
    void OnEnabled() override;
    void OnDestroyed() override;
};

// A panel of the kit at the screen's right holding the log's text; returns the log.
DeveloperLog& AddLogPanel(Object& canvas);

}  // namespace zv
