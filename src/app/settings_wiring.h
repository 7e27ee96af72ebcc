// Connects the settings screens' ports once the game's services stand.
#pragma once

namespace zv {

class Host;

void ConnectSettings(Host& host);

}  // namespace zv
