// The game.
#include "app/game.h"
#include "app/game_options.h"

// A value from the parser is an exit code, 0 after help.
int main(int argc, char** argv) {
    zv::GameOptions options;
    if (auto exit = zv::ParseGameOptions(argc, argv, options)) return *exit;
    return zv::RunGame(options);
}
