// Starting the whole game: folders, settings, the host and its window, the scene table and the first scene.
#pragma once

#include <optional>
#include <string>

namespace zv {

struct GameOptions;
class Host;
class Settings;
struct Folders;

// Defines every scene and the services they share on a host. The drive tool calls it on a headless host.
std::optional<std::string> InstallGame(Host& host, const Folders& folders, const Settings& settings);
// The name of the scene a fresh start opens.
const char* FirstSceneName();

int RunGame(const GameOptions& options);

}  // namespace zv
