// The objects of the in-play offset board, under the play's canvas.
#pragma once

namespace zv {
class Object;
}

namespace zv::ui {

class InGameSettings;

// The board, its toggle button and its settings panel (one tab, so the panel's default tab is 0).
InGameSettings& BuildInGameSettingsBoard(Object& canvasRoot);

}  // namespace zv::ui
