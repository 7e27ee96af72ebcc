// The quick navigation board: a slide-in side panel with its toggle button that lives across scene loads. Open, it
// shows the local date and time, the version, the total exploration level and the next rewarded one, and shortcuts
// into the main screens and the exploration reward window. It is available only in some scenes and, in the song
// selection, only on the album carousel and the track list.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "base/signal.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "ui/settings/easing_board.h"
#include "ui/widgets/node.h"

namespace zv {

class Canvas;
class Label;
class CanvasGroup;
class Scene;
struct SaveState;

// The local clock of the board's date and time.
struct LocalClockReading {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
};

class QuickNav : public ui::EasingBoardBase {
public:
    // Scene build indexes in which the board is available.
    inline static const std::set<int> AllowedScenes = {4, 11, 13, 14, 21, 22};
    static constexpr int kSongSelection = 2;
    // The build index of a scene by its name, from the build's scene list; -1 for a scene not in it.
    [[nodiscard]] static int BuildIndexOf(std::string_view sceneName);

    QuickNav(SaveState& save, std::string version) : save_(&save), version_(std::move(version)) {}
    [[nodiscard]] static QuickNav* Instance();

    Ref<Label> date, time, version, currentLevel, nextLevel;
    Ref<Object> navHelper;
    Ref<CanvasGroup> dimGroup;
    Ref<Canvas> canvas;  // its input and drawing, switched as a whole
    std::function<LocalClockReading()> clock;  // default: the device's local clock
    // False for a board placed in one scene of its own (the developer sheet): scene and panel changes leave it.
    bool followScenes = true;

    void Refresh() override;
    void ContentUpdate() override;
    void RefreshGlobalExplorationReward();
    static void EnableGlobalExplorationWindow();
    Routine WaitThenOpenHelper();

    void ActiveSceneChanged(const Scene& scene);
    void OnTransition(int from, int to);
    [[nodiscard]] bool Available() const { return available_; }

protected:
    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;

private:
    void SnapShut();
    void SetAvailable(bool on);

    SaveState* save_;
    std::string version_;
    bool available_ = true;
    Connection sceneChanged_;
    Connection transition_;
};

// The shortcut presets of the board's buttons.
struct QuickPageSetup {
    static void SetAllTracks();
    static void ResetCarnival();
    static void SetPlayData();
    static void SetCharacter();
};

// The board on its own canvas under `root` (kept across loads when asked); `go` changes scene for a shortcut
// (default: the scene manager's transition).
QuickNav& BuildQuickNav(Object& root, SaveState& save, std::string version, bool keepAcrossLoads = true,
                        std::function<void(const std::string&)> go = {});

}  // namespace zv
