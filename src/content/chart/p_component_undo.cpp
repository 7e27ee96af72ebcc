/*
 * Records edits as pairs of copies and replays them with one routine for both directions: undoing
 * runs a record with its copies swapped, redoing runs it as recorded. An edit is made between
 * EnterRecording and ExitRecording, which hands the finished record to the undo stack. The
 * component system must be set before recording or replaying, and records refer to it by id alone.
 */
#include "content/chart/p_component_undo.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/game_exception.h"

namespace zv {

std::string PComponentUndo::HistoryRecord::ToString() const {
    return fmt::format("HistoryRecord {{ op = {}, changed = [{} changes] }}", op, changed ? changed->size() : 0);
}

void PComponentUndo::EnterRecording(std::string op, int id) {
    if (recording_) throw GameSystemException("Assert failed: recursive recording");
    if (pSystem == nullptr) throw GameSystemException("Assert failed: no component system");
    const PComponent* current = pSystem->Find(id);
    if (current == nullptr) throw std::out_of_range(fmt::format("no component has the id {}", id));
    auto changed = std::make_shared<ChangeList>();
    // The copy must be taken before the caller edits the component. The empty after side is a
    // placeholder that ExitRecording fills.
    changed->push_back({id, current->Clone(), nullptr});
    recording_ = HistoryRecord{std::move(op), std::move(changed)};
}

void PComponentUndo::ExitRecording() {
    if (!recording_) throw GameSystemException("Assert failed: no recording is open");
    HistoryRecord record = std::move(*recording_);
    // Closed before the record is completed, so a new recording can be opened afterwards. If the
    // component has gone by now, after stays empty and the record stands for a removal.
    recording_.reset();
    Change& first = record.changed->front();
    if (const PComponent* current = pSystem->Find(first.id)) first.after = current->Clone();
    Register(std::move(record));
}

void PComponentUndo::Register(HistoryRecord entry) {
    // A new change makes the undone ones unreachable, since they were recorded against a state
    // that no longer follows.
    redo = {};
    undo.push(std::move(entry));
}

void PComponentUndo::Execute(const HistoryRecord& entry) {
    for (const Change& change : *entry.changed) {
        // The local pointer keeps the component alive through OnDisable, although the system no
        // longer holds it. An absent component is accepted only when the record has no before
        // copy, which is the case of an addition.
        if (std::shared_ptr<PComponent> present = pSystem->Take(change.id)) {
            present->OnDisable();
        } else if (change.before) {
            throw GameSystemException("Assert failed: component exists");
        }
        if (change.after) {
            pSystem->Put(change.id, change.after);
            change.after->OnEnable();
        }
    }
}

// Swaps the two sides of each change: id 7 with before A and after B becomes before B and after A.
// The copies are shared with the original record, not cloned.
PComponentUndo::HistoryRecord PComponentUndo::Reversed(const HistoryRecord& entry) {
    auto changed = std::make_shared<ChangeList>();
    for (const Change& change : *entry.changed) changed->push_back({change.id, change.after, change.before});
    return {"Undo " + entry.op, std::move(changed)};
}

void PComponentUndo::Undo() {
    if (undo.empty()) throw GameSystemException("nothing to undo");
    HistoryRecord record = undo.top();
    undo.pop();
    Execute(Reversed(record));
    // The record goes over as it was recorded, not reversed, so Redo can replay it directly and
    // its name never gathers "Undo " prefixes.
    redo.push(std::move(record));
}

void PComponentUndo::Redo() {
    if (redo.empty()) throw GameSystemException("nothing to redo");
    HistoryRecord record = redo.top();
    redo.pop();
    Execute(record);
    undo.push(std::move(record));
}

}  // namespace zv
