// The errors of the chart parser. Every coded one has a text that begins "Error: PA" and a four-digit code;
// the builders here make the texts that several commands share.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "base/game_exception.h"

namespace zv {

class ParsaZorv;
class NoteEvent;

class ParsaZorvException : public GameSystemException {
public:
    using GameSystemException::GameSystemException;

    // PA0002: a statement with more or fewer arguments than its command takes.
    [[nodiscard]] static ParsaZorvException ArgumentCountError(const ParsaZorv& context, std::string_view command);
    // PA0090: an argument outside the range its command allows.
    template <class T>
    [[nodiscard]] static ParsaZorvException OOR(const ParsaZorv& context, std::string_view name, const T& value) {
        return ParsaZorvException(fmt::format("Error: PA0090 {} out of range: {}, at {}", name, value, Place(context)));
    }
    // PA0091, a warning: a note's coordinate outside the field. Needs the note's time, so the chart must have
    // a beat; without one it throws PA0203.
    [[nodiscard]] static std::string WarnOOR(const ParsaZorv& context, const NoteEvent& note, std::string_view name,
                                             float value);

    // The time of a note through the chart's tempo map; PA0203 when the chart has no beat shift yet.
    [[nodiscard]] static double NoteTime(const ParsaZorv& context, const NoteEvent& note);

private:
    [[nodiscard]] static std::string Place(const ParsaZorv& context);
};

}  // namespace zv
