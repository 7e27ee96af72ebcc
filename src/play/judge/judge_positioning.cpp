/*
 * Fixes a note's touch rectangle once, at construction, then answers for a touch position whether
 * it falls inside and how near it is to the note's centre. A note flagged NoJudge contains no
 * point and weighs nothing.
 */
#include "play/judge/judge_positioning.h"

#include "base/game_exception.h"
#include "content/chart/note_event.h"

#include <typeinfo>

namespace zv {

namespace {
constexpr float kEdgeJudgeSide = 7.125f;
constexpr float kSpaceJudgeSide = 5.415f;
constexpr float kWeightRadiusSquared = 36.0f;
}  // namespace

NotePositioner::NotePositioner(const NoteEvent& note) : note_(&note), rect_(JR(note)) {}

bool NotePositioner::ShouldIgnore() const { return note_->HasFlag(NoteFlags::NoJudge); }

// An edge note at x = 6 spans 6 - 3.5625 = 2.4375 up to 9.5625. A snake point that is not an edge
// note throws, and the constructor throws with it.
JudgeRect NotePositioner::JR(const NoteEvent& note) {
    float side = 0.0f;
    if (dynamic_cast<const EdgedNoteEvent*>(&note) != nullptr) {
        side = kEdgeJudgeSide;
    } else if (dynamic_cast<const SkyNoteEvent*>(&note) != nullptr &&
               dynamic_cast<const SnakeSubEvent*>(&note) == nullptr) {
        side = kSpaceJudgeSide;
    } else {
        throw GameSystemException(std::string("JR received nonsense type: ") + typeid(note).name());
    }
    return {note.X() - side / 2.0f, note.Y() - side / 2.0f, side, side};
}

bool NotePositioner::Contains(glm::vec2 p) const {
    if (ShouldIgnore()) return false;
    return rect_.xMin <= p.x && p.x < rect_.xMin + rect_.width && rect_.yMin <= p.y && p.y < rect_.yMin + rect_.height;
}

// Falls with the squared distance, so no root is needed: 3 units away gives 1 - 9/36 = 0.75.
float NotePositioner::Weight(glm::vec2 p) const {
    if (ShouldIgnore()) return 0.0f;
    const float dx = note_->X() - p.x;
    const float dy = note_->Y() - p.y;
    return 1.0f - (dx * dx + dy * dy) / kWeightRadiusSquared;
}

NoteTimeProvider::NoteTimeProvider(const NoteEvent& note) : time_(note.ToTimeFloat()) {}

}  // namespace zv
