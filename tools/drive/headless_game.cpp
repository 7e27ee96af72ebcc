/*
 * Runs the real game on an offscreen host whose clock is stepped by hand. Start fixes the size,
 * the language and a temporary root, and Launch builds the host and installs the game from them;
 * Relaunch goes through the same Launch, so a second life finds the first one's data. The log sink
 * outlasts single launches and gathers errors under a lock, which Report later turns into a
 * failure count.
 */
#include "headless_game.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "app/game.h"
#include "base/log.h"
#include "engine/host/host.h"
#include "engine/platform/folders.h"
#include "engine/platform/settings.h"

namespace zv {

struct HeadlessGame::Sink {
    log::SinkHandle handle;
};

std::unique_ptr<HeadlessGame> HeadlessGame::Start(int width, int height, const std::string& language) {
    std::unique_ptr<HeadlessGame> game(new HeadlessGame);
    HeadlessGame* raw = game.get();
    // Added before Launch, so errors logged during the install are kept too. The raw pointer holds
    // because the object stays at one heap address.
    game->sink_ = std::make_unique<Sink>(Sink{log::AddSink([raw](const log::Record& record) {
        if (record.level != log::Level::Error) return;
        std::lock_guard guard(raw->lock_);
        raw->errors_.push_back(std::string(record.place) + ": " + std::string(record.text));
    })});
    game->width_ = width;
    game->height_ = height;
    game->language_ = language;
    // The process id keeps runs going on at the same time in separate folders.
    game->root_ = std::filesystem::temp_directory_path() / ("zorvane-drive-" + std::to_string(::getpid()));
    // On failure the destructor still runs and removes whatever folders were made.
    if (!game->Launch()) return nullptr;
    return game;
}

bool HeadlessGame::Launch() {
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = width_;
    options.height = height_;
    std::string error;
    host_ = Host::Create(options, error);
    if (!host_) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    const Folders folders = Folders::Under(root_);
    folders.Create();
    Settings settings;
    settings.Set("startLanguage", language_);
    if (auto failure = InstallGame(*host_, folders, settings)) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return false;
    }
    return true;
}

bool HeadlessGame::Relaunch() {
    host_.reset();  // the game ends as it does when it quits: its services close and release the data folder
    return Launch();
}

HeadlessGame::~HeadlessGame() {
    // The host goes first, or the folders would be deleted under a running game.
    host_.reset();
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
}

std::vector<std::string> HeadlessGame::Errors() const {
    std::lock_guard guard(lock_);
    return errors_;
}

bool HeadlessGame::PlayerMistake(std::string_view error) {
    static constexpr std::string_view kPlayerMistakes[] = {"Load from gameplay settings prefab #"};
    // A substring match, because the sink puts the record's place in front of the text.
    return std::any_of(std::begin(kPlayerMistakes), std::end(kPlayerMistakes),
                       [&](std::string_view text) { return error.find(text) != std::string_view::npos; });
}

std::size_t HeadlessGame::Report(const char* tool) const {
    std::size_t failures = 0;
    for (const std::string& line : Errors()) {
        const bool mistake = PlayerMistake(line);
        std::fprintf(stderr, "%s: %s%s\n", tool, mistake ? "(a player's mistake) " : "", line.c_str());
        failures += mistake ? 0 : 1;
    }
    return failures;
}

}  // namespace zv
