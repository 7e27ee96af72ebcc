/*
 * Maps a note to its single type bit by testing its dynamic type, edge notes first, then snake
 * points, then the remaining space notes.
 */
#include "content/chart/note_type_mask.h"

#include <typeinfo>

#include "base/game_exception.h"
#include "content/catalogue/game_constants.h"
#include "content/chart/note_event.h"

namespace zv::NoteTypeMask {

int FromNoteEvent(const NoteEvent* note) {
    if (const auto* edged = dynamic_cast<const EdgedNoteEvent*>(note)) {
        if (edged->edge < 0 || edged->edge > DOWN) throw GameSystemException("Unrecognized note event: bad edge");
        // An edge of 2 shifts LeftTap (1) to 4, UpTap, and LeftLink (16) to 64, UpLink. Edges are
        // checked first, as a shift by a negative count is undefined.
        return (edged->kind == LINK ? LeftLink : LeftTap) << edged->edge;
    }
    // Snake points are space notes too, so they are told apart first.
    if (dynamic_cast<const SnakeSubEvent*>(note) != nullptr) return SnakeSub;
    if (const auto* sky = dynamic_cast<const SkyNoteEvent*>(note)) return sky->kind == LINK ? SpaceLink : SpaceTap;
    // A null note fails every cast above and ends here; it is named apart because typeid of a
    // dereferenced null pointer throws std::bad_typeid.
    throw GameSystemException(std::string("Unrecognized note event: ") +
                              (note == nullptr ? "null" : typeid(*note).name()));
}

}  // namespace zv::NoteTypeMask
