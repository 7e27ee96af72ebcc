// zorvane-packs: turns the sources under assets/ into the catalog, checksum document and packs the game
// downloads, and checks chart texts. Each subcommand lives in its own file; this only dispatches.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "check_chart.h"
#include "packs/charts/chart_command.h"
#include "packs/commands.h"

// Binds each subcommand's options to a local struct, parses, then runs the one subcommand that was
// named and returns its exit code. CLI11 writes through references to these locals during the
// parse, so they must be declared before it and stay in scope until it is done.
int main(int argc, char** argv) {
    CLI::App app{"Builds Zorvane's content packs from their sources."};
    // Exactly one subcommand is required; none at all is a parse error, so the last return of main
    // is only a fallback.
    app.require_subcommand(1);
    zv::packs::BuildCommandOptions build;
    // No option sets this, so every build started from the command line checks its charts with the
    // parser.
    build.checkChart = zv::packs::FirstChartFault;
    CLI::App* buildCommand =
        app.add_subcommand("build", "Build the catalog, checksums and packs from an assets folder");
    buildCommand->add_option("--assets", build.assets, "The assets folder")->required();
    buildCommand->add_option("--out", build.out, "Where the content goes")->required();
    // The range is checked only for a value that was given: leaving the option out keeps 0, which
    // RunBuildCommand replaces by the core count, while typing 0 is refused.
    buildCommand->add_option("--jobs", build.jobs, "Steps run at once")->check(CLI::Range(1, 256));
    buildCommand->add_option("--soundfont", build.soundFont, "General MIDI sound font to render with");
    buildCommand->add_flag("--quiet", build.quiet, "Print only faults");

    zv::packs::RenderCommandOptions render;
    CLI::App* renderCommand = app.add_subcommand("render", "Render one score to Ogg Opus and print its measurements");
    // Names without dashes are positional, so the order of these two calls is the order of the
    // arguments.
    renderCommand->add_option("score", render.score, "The score file")->required();
    renderCommand->add_option("out", render.out, "The Ogg Opus file to write")->required();
    renderCommand->add_option("--soundfont", render.soundFont, "General MIDI sound font to render with");
    renderCommand->add_flag("--attacks", render.attacks, "Measure how soon each voice sounds after its notes begin");

    std::string chartPath;
    CLI::App* checkChart = app.add_subcommand("check-chart", "Parse a chart text and print its warnings or its error");
    checkChart->add_option("FILE", chartPath, "the chart text")->required();

    zv::packs::charts::ChartCommandOptions chart;
    CLI::App* chartCommand =
        app.add_subcommand("chart", "Make every track's charts from its score and list them in its track.json");
    chartCommand->add_option("--assets", chart.assets, "The assets folder")->required();
    chartCommand->add_option("--track", chart.tracks, "Only these track folders");
    chartCommand->add_option("--soundfont", chart.soundFont, "General MIDI sound font to measure with");
    chartCommand->add_option("--jobs", chart.jobs, "Tracks made at once")->check(CLI::Range(1, 256));
    chartCommand->add_flag("--reuse-delays", chart.reuseDelays, "Take voice delays from the charts already written");

    // On a parse error or a help request this macro returns from main itself, so the lines below
    // run only after a successful parse.
    CLI11_PARSE(app, argc, argv);
    if (buildCommand->parsed()) return zv::packs::RunBuildCommand(build);
    if (renderCommand->parsed()) return zv::packs::RunRenderCommand(render);
    if (checkChart->parsed()) return zv::packs::CheckChart(chartPath, std::cout);
    if (chartCommand->parsed()) return zv::packs::charts::RunChartCommand(chart);
    return 1;
}
