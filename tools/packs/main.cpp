// zorvane-packs: the content tools. Each subcommand lives in its own file; this only dispatches.
#include "check_chart.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Zorvane content tools"};
    app.require_subcommand(1);

    std::string chartPath;
    CLI::App* checkChart = app.add_subcommand("check-chart", "Parse a chart text and print its warnings or its error");
    checkChart->add_option("FILE", chartPath, "the chart text")->required();

    CLI11_PARSE(app, argc, argv);

    if (checkChart->parsed()) return zv::packs::CheckChart(chartPath, std::cout);
    return 1;
}
