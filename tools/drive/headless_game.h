// The whole game on a headless host for the drive tool: fresh temporary data folders, the game installed, and
// every error the log sees kept for the verdict.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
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
    [[nodiscard]] std::vector<std::string> Errors() const;
    // Prints the errors to standard error under `tool`, and returns whether there were none.
    bool Report(const char* tool) const;

private:
    HeadlessGame() = default;
    std::unique_ptr<Host> host_;
    std::filesystem::path root_;
    mutable std::mutex lock_;
    std::vector<std::string> errors_;
    struct Sink;
    std::unique_ptr<Sink> sink_;
};

}  // namespace zv
