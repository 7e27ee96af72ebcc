// The whole game on a headless host in this process, for a child process of a journey: started on a data folder
// that outlives it, through the boot and the title's tap, with its dialogs answered as a player would.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/folders.h"
#include "engine/platform/settings.h"
#include "tools/drive/player.h"

namespace zv {
class BackendAPI;
class Host;
class World;
struct FrontServices;
}  // namespace zv

namespace zv::journeys {

class GameRun : public DialogAnswers {
public:
    // The game installed on the folders under `root` (kept as they are when they exist); none with a reason.
    static std::unique_ptr<GameRun> Start(const std::filesystem::path& root, const Settings& settings,
                                          std::string& error);
    ~GameRun();

    // One frame of at most 1/60 s and never faster than the wall clock (the backend answers in real time);
    // open dialogs are answered: notices read and dismissed, the terms accepted, the name entered, questions
    // answered yes.
    void Frame();
    bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(60));

    // Boot, the title with consent, a tap, and on until the start-up sequence has handed over to the next scene;
    // after a failed attempt, up to `taps` taps in all. False when it does not.
    bool SignInFromTitle(int taps = 1);

    [[nodiscard]] std::string Active() const;
    [[nodiscard]] World& GameWorld() const;
    [[nodiscard]] FrontServices& Services() const;
    [[nodiscard]] BackendAPI& Api() const;

    std::vector<std::string> progressTexts;  // the title's progress line, each change once

private:
    GameRun();
    std::unique_ptr<Host> host_;
    Folders folders_;
    std::filesystem::path pictures_;
    std::set<std::string> pictured_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};

}  // namespace zv::journeys
