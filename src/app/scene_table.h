// The table of every scene the game can load, by name.
#pragma once

namespace zv {

class Host;
class Settings;
struct Folders;

inline constexpr const char* kFirstScene = "Bootloader";

void DefineScenes(Host& host, const Folders& folders, const Settings& settings);

}  // namespace zv
