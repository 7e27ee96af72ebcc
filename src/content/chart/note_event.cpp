/*
 * Ties notes to their chart: they enter its note set and pulse cache before being enabled, ask the
 * view port for views when enabled, and leave the set and drop the views when disabled. Times come
 * from the chart's tempo map on every call and are not stored. The chart pointer is read
 * unchecked, so it must be set before these methods run.
 */
#include "content/chart/note_event.h"

#include "content/catalogue/game_constants.h"
#include "content/chart/chart.h"

namespace zv {

void NoteEvent::SetHidden(bool hidden) {
    hidden_ = hidden;
    // The flag is kept even when the note has no views to switch.
    if (PlacedViews* placed = views.get()) placed->SetExtraActive(!hidden);
}

bool NoteEvent::highlightForDouble() const {
    return chart->chartCache.CheckDouble(pulse);
}

double NoteEvent::ToTimeDouble() const {
    return chart->musicTimeZ.PulseToTime(pulse);
}

// Together with Y this turns an edge and a position into a point: position 4 gives (12, 4) on the
// right edge and (4, 9) on the upper one.
float EdgedNoteEvent::X() const {
    if (edge == LEFT) return 0.0f;
    if (edge == RIGHT) return static_cast<float>(kFieldWidth);
    return position;
}

float EdgedNoteEvent::Y() const {
    if (edge == UP) return static_cast<float>(kFieldHeight);
    if (edge == DOWN) return 0.0f;
    return position;
}

void EdgedNoteEvent::PreEnable() {
    chart->noteEvents.insert(chart->noteEvents.end(), this);  // ids grow: the end is the place
    chart->chartCache.RegisterPulse(pulse, this, kind);
}

void EdgedNoteEvent::OnEnable() {
    if (chart->viewPort != nullptr) views.Set(chart->viewPort->PlaceEdgeNote(*this));
}

void EdgedNoteEvent::OnDisable() {
    chart->noteEvents.erase(this);
    if (kind == TAP) chart->chartCache.UnregisterPulse(pulse, this);
    views.Reset();
}

std::shared_ptr<PComponent> EdgedNoteEvent::Clone() const {
    return std::make_shared<EdgedNoteEvent>(*this);
}

void SkyNoteEvent::PreEnable() {
    chart->noteEvents.insert(chart->noteEvents.end(), this);  // ids grow: the end is the place
    chart->chartCache.RegisterPulse(pulse, this, kind);
}

void SkyNoteEvent::OnEnable() {
    if (chart->viewPort != nullptr) views.Set(chart->viewPort->PlaceSkyNote(*this));
}

void SkyNoteEvent::OnDisable() {
    chart->noteEvents.erase(this);
    if (kind == TAP) chart->chartCache.UnregisterPulse(pulse, this);
    views.Reset();
}

std::shared_ptr<PComponent> SkyNoteEvent::Clone() const {
    return std::make_shared<SkyNoteEvent>(*this);
}

SnakeSubEvent::SnakeSubEvent() {
    kind = SNAKEDELTA;
}

std::shared_ptr<PComponent> SnakeSubEvent::Clone() const {
    return std::make_shared<SnakeSubEvent>(*this);
}

}  // namespace zv
