/*
 * Builds the parser's shared messages, adding the place from the parser and, for range warnings,
 * the note's time from the chart's tempo map.
 */
#include "content/chart/parsa_zorv_exception.h"

#include "content/chart/game_time_text.h"
#include "content/chart/note_event.h"
#include "content/chart/parsa_zorv.h"

namespace zv {

ParsaZorvException ParsaZorvException::ArgumentCountError(const ParsaZorv& context, std::string_view command) {
    return ParsaZorvException(
        fmt::format("Error: PA0002 argument count error in command {} at {}.", command, Place(context)));
}

std::string ParsaZorvException::WarnOOR(const ParsaZorv& context, const NoteEvent& note, std::string_view name,
                                        float value) {
    return fmt::format("Warning: PA0091 {} out of range: {} at {} ({})", name, value,
                       ToGameStringRepr(NoteTime(context, note)), Place(context));
}

// Any GameSystemException from the time lookup is turned into the coded PA0203 with the line
// number. WarnOOR goes through here, so building a mere warning can end the parse.
double ParsaZorvException::NoteTime(const ParsaZorv& context, const NoteEvent& note) {
    try {
        return note.ToTimeDouble();
    } catch (const GameSystemException&) {
        throw ParsaZorvException(
            fmt::format("Error: PA0203 a note's time is needed before any InitBeat, at {}", Place(context)));
    }
}

// Kept out of the header because OOR is a template there, where ParsaZorv is only declared;
// calling PlaceString needs the full class.
std::string ParsaZorvException::Place(const ParsaZorv& context) {
    return context.PlaceString();
}

}  // namespace zv
