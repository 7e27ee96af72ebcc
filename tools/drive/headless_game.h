// The whole game on a headless host for the drive tool: fresh temporary data folders, the game installed, and
// every error the log sees kept for the verdict.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class Host;

class HeadlessGame {
public:
    // Fails with a printed reason (no display, no GL, the game would not install).
    static std::unique_ptr<HeadlessGame> Start(int width, int height, const std::string& language);
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    ~HeadlessGame();  // ends the game, then removes its data folders

    [[nodiscard]] Host& GetHost() { return *host_; }
    // Ends the game and starts it again on the same data folders, as a player does after quitting. False, with a
    // printed reason, when it would not start.
    bool Relaunch();
    [[nodiscard]] std::vector<std::string> Errors() const;
    // Whether a logged error is one the game logs by design when a player does something that cannot work
    // (loading a settings preset that was never saved): the game behaving, not failing.
    [[nodiscard]] static bool PlayerMistake(std::string_view error);
    // Prints every error to standard error under `tool`, a player's mistakes marked as such, and returns how many
    // of them were not a player's mistake: the run's failures.
    std::size_t Report(const char* tool) const;

private:
    HeadlessGame() = default;
    bool Launch();
    int width_ = 0, height_ = 0;
    std::string language_;
    std::unique_ptr<Host> host_;
    std::filesystem::path root_;
    mutable std::mutex lock_;
    std::vector<std::string> errors_;
    struct Sink;
    std::unique_ptr<Sink> sink_;
};

}  // namespace zv
