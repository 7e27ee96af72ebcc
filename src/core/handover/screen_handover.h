// Values that one scene leaves for the next one to honour, kept low so that the scene writing a value need not
// know the scene reading it. Each keeps the name its reader gives it; the struct names the reader, inside
// `handover` so that the reader's own class of that name stays free:
//   handover::UIManager::startOverridePN = std::pair{0, 3};
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace zv::handover {

// The look of the next scene transition.
enum class TransitionVersion { Normal = 0, Clear = 1, Failed = 2, CV = 3 };

struct TransitionVersioning {
    inline static TransitionVersion version = TransitionVersion::Normal;
};

// The selection scene's panels.
struct UIManager {
    // The (previous, next) panel pair the selection scene opens with instead of its default.
    inline static std::optional<std::pair<int, int>> startOverridePN;
    // The play before was failed.
    inline static bool ChallengeOver = false;
};

struct SelectController {
    // -1: no album chosen.
    inline static int currentAlbumIndex = -1;
    // False while the song list scrolls itself to an item: vertical lists then take no drags.
    inline static bool CanDrag = true;
};

struct ResultController {
    // The story chapter the result screen should go on to, by key.
    inline static std::optional<std::string> QueuedChapter;
};

struct MenuStartUp {
    // The main menu opens its settings when it next starts.
    inline static bool openSettings = false;
};

struct InGameSettings {
    // The scene that opened the calibration play; its end goes back there.
    inline static std::string FromScene;
    // The settings screen lets the next play carry the offset board; the board takes the permission once.
    inline static bool IsEnabled = false;
};

struct StoreManager {
    static constexpr int kNoTabRequested = -9;
    // The store tab for the next opening of the store; the store puts kNoTabRequested back after opening.
    inline static int SwitchTab = kNoTabRequested;
};

struct StorySongSelectionController {
    // The story chapter scene relaunches the selected track and chart as soon as it starts.
    inline static bool retryEnable = false;
};

struct IntroDevice {
    // The first-run introduction was finished in this process; the title records it before leaving.
    inline static bool IntroDoneThisPlay = false;
    // The introduction's tutorial chart was loaded; not saved.
    inline static bool HasBeenIntoTutorial = false;
};

}  // namespace zv::handover
