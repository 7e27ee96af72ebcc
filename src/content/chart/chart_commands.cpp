/*
 * Fills a parser's command table with the chart vocabulary and builds the error that chart
 * commands report. AddChartCommands asks the Make functions for one object per name, and the table
 * owns them from then on. Timing and snake-boundary commands have one name each, while the note
 * commands are added once per style.
 */
#include "content/chart/chart_commands.h"

#include <fmt/format.h>

#include "content/chart/chart_command_support.h"
#include "content/chart/parsa.h"
#include "content/chart/parsa_zorv.h"

namespace zv {

ParsaZorvException CommandFailure(const ParsaZorv& context, std::string_view code, std::string_view what) {
    // The exception is returned, not thrown, so the caller has to throw it.
    return ParsaZorvException(fmt::format("Error: {} {}, at {}", code, what, context.PlaceString()));
}

void AddChartCommands(std::map<std::string, std::unique_ptr<Parsa>, std::less<>>& driver) {
    const auto add = [&](std::string name, std::unique_ptr<Parsa> command) {
        // emplace leaves an existing entry alone: a name already in the table keeps its command
        // and the new object is destroyed.
        driver.emplace(std::move(name), std::move(command));
    };
    add("InitBeat", MakeInitBeat());
    add("InitBeatEx", MakeInitBeatEx());
    add("CreateBeatShift", MakeCreateBeatShift());
    add("CreateBeatShiftEx", MakeCreateBeatShiftEx());
    add("BeatShift", MakeKBeatShift());
    add("BeatShiftEx", MakeKBeatShiftEx());
    add("ActivateBeatShift", MakeActivateBeatShift());
    add("Offset", MakeOffset());
    add("StartAt", MakeStartAt());
    add("SpeedChangeQ", MakeSpeedChangeQ());
    add("BeginSnake", MakeBeginSnake());
    add("EndSnake", MakeEndSnake());

    // Each note command comes in six styles, named by a suffix.
    struct Variant {
        std::string_view suffix;
        NoteStyle style;
    };
    // The style values are positional (specialCV, specialTSL, fake), so swapping the two bool
    // fields of NoteStyle would still compile but exchange CV and FAKE.
    constexpr Variant kVariants[] = {{"CV", {true, 0, false}},
                                     {"FAKE", {false, 0, true}},
                                     {"TSL_T", {false, 1, false}},
                                     {"TSL_S", {false, 2, false}},
                                     {"TSL_L", {false, 3, false}}};
    // The plain style has a long and a short name, each with its own command object.
    add("EdgeNote", MakeEdgeNote(NoteStyle{}));
    add("E", MakeEdgeNote(NoteStyle{}));
    add("SpaceNote", MakeSpaceNote(NoteStyle{}));
    add("S", MakeSpaceNote(NoteStyle{}));
    add("SnakeSubQ", MakeSnakeSubQ(NoteStyle{}));
    add("SQ", MakeSnakeSubQ(NoteStyle{}));
    for (const Variant& variant : kVariants) {
        // Suffixes join the short names only, giving "ECV", "SCV" and "SQCV" for the first
        // variant. A suffix beginning with "Q" could make an "S" name collide with an "SQ" one.
        add("E" + std::string(variant.suffix), MakeEdgeNote(variant.style));
        add("S" + std::string(variant.suffix), MakeSpaceNote(variant.style));
        add("SQ" + std::string(variant.suffix), MakeSnakeSubQ(variant.style));
    }
}

}  // namespace zv
