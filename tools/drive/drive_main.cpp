// zorvane-drive: the real game without a window, on a manual clock, with injected touches.
#include "bench.h"
#include "monkey.h"
#include "play_command.h"
#include "tour.h"

#include <CLI/CLI.hpp>

// Each subcommand's options are bound straight to the struct its runner takes, so parsing fills
// the struct and an option left out keeps that struct's default. The exit status is the chosen
// runner's own result.
int main(int argc, char** argv) {
    CLI::App cli{"zorvane-drive: runs the game headless for tests and benchmarks"};
    // Exactly one subcommand has to be named, so the checks after parsing find one match and the
    // final return 2 is only a fallback.
    cli.require_subcommand(1);
    zv::TourOptions tour;
    std::string size, language = "en", out;
    auto* tourCommand = cli.add_subcommand("tour", "Visit every screen and write DIR/<name>.png");
    tourCommand->add_option("dir", out, "Folder for the pictures")->required();
    tourCommand->add_option("--size", size, "WIDTHxHEIGHT");
    tourCommand->add_option("--language", language, "zh, tc, jp or en");
    zv::MonkeyOptions monkey;
    auto* monkeyCommand = cli.add_subcommand("monkey", "Random taps, drags and multi-touch from the first screen");
    monkeyCommand->add_option("--seed", monkey.seed, "Seed of the random gestures");
    monkeyCommand->add_option("--minutes", monkey.minutes, "Minutes of game time")->check(CLI::Range(0.0, 600.0));
    monkeyCommand->add_option("--picture", monkey.picture, "Write the last frame to this PNG file");
    zv::PlayCommandOptions play;
    auto* playCommand = cli.add_subcommand("play", "Play a chart against silence with scripted or perfect touches; print the record");
    playCommand->add_option("--chart", play.chart, "Chart file")->required();
    playCommand->add_option("--touches", play.touches, "Lines of seconds,id,down|move|up,x,y");
    playCommand->add_flag("--perfect", play.perfect, "Play every note perfectly, in place of --touches");
    playCommand->add_option("--fps", play.fps, "Frames a second (60)");
    // The leading ! makes this a negative flag: giving --no-draw stores false in play.draw.
    playCommand->add_flag("!--no-draw", play.draw, "Run the scene without drawing it");
    auto* benchCommand = cli.add_subcommand("bench", "Measure the play's speed figures and print them as JSON");
    // On a parse error or --help this macro returns from main itself, so no runner starts with
    // half-read options.
    CLI11_PARSE(cli, argc, argv);
    if (benchCommand->parsed()) return zv::RunBench();
    if (monkeyCommand->parsed()) return zv::RunMonkey(monkey);
    if (playCommand->parsed()) return zv::RunPlayCommand(play);
    if (tourCommand->parsed()) {
        tour.out = out;
        tour.language = language;
        // "1280x720" fills both numbers and gives 2; "1280" fills one and is refused. Without
        // --size the defaults of TourOptions stand.
        if (!size.empty() && std::sscanf(size.c_str(), "%dx%d", &tour.width, &tour.height) != 2) {
            std::fprintf(stderr, "--size wants WIDTHxHEIGHT\n");
            return 2;
        }
        return zv::RunTour(tour);
    }
    return 2;
}
