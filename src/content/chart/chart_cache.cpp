#include "content/chart/chart_cache.h"

#include "content/catalogue/game_constants.h"
#include "content/chart/note_event.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

constexpr float kSamePlace = 0.01f;  // normalized distance below which two notes stand on one place

bool AtSamePlace(const NoteEvent& a, const NoteEvent& b) {
    return std::fabs(a.NormalizedX() - b.NormalizedX()) < kSamePlace &&
           std::fabs(a.NormalizedY() - b.NormalizedY()) < kSamePlace;
}

bool AnyAtSamePlace(const std::vector<NoteEvent*>& notes, const NoteEvent& note) {
    return std::any_of(notes.begin(), notes.end(), [&](const NoteEvent* n) { return AtSamePlace(*n, note); });
}

bool IsTapLike(int kind) { return kind == TAP || kind == SNAKEDELTA; }

}  // namespace

void ChartCache::RegisterPulse(int pulseCenter, NoteEvent* note, int kind) {
    for (std::int64_t p = std::int64_t{pulseCenter} - 1; p <= std::int64_t{pulseCenter} + 1; ++p) {
        PulseEntry& entry = entries_[p];
        if (IsTapLike(kind)) {
            entry.notes.push_back(note);
            entry.tapExists = true;
            for (NoteEvent* waiting : entry.waiting) {
                if (!AnyAtSamePlace(entry.notes, *waiting)) entry.notes.push_back(waiting);
            }
            entry.waiting.clear();
        } else if (entry.tapExists) {
            if (!AnyAtSamePlace(entry.notes, *note)) entry.notes.push_back(note);
        } else {
            entry.waiting.push_back(note);
        }
        if (entry.hasCornerSign) {
            entry.cornerSign.count += 1;
        } else {
            entry.hasCornerSign = true;
            entry.cornerSign = {1, 0};
        }
    }
}

void ChartCache::UnregisterPulse(int pulseCenter, const NoteEvent* note) {
    for (std::int64_t p = std::int64_t{pulseCenter} - 1; p <= std::int64_t{pulseCenter} + 1; ++p) {
        const auto found = entries_.find(p);
        if (found == entries_.end()) continue;
        std::vector<NoteEvent*>& notes = found->second.notes;
        if (const auto it = std::find(notes.begin(), notes.end(), note); it != notes.end()) notes.erase(it);
        found->second.hasCornerSign = false;
    }
}

bool ChartCache::CheckDouble(int pulse) const {
    if (suppressDoubles) return false;
    const std::vector<NoteEvent*>* notes = DoublesAt(pulse);
    return notes != nullptr && notes->size() > 1;
}

const std::vector<NoteEvent*>* ChartCache::DoublesAt(int pulse) const {
    const auto found = entries_.find(pulse);
    return found == entries_.end() ? nullptr : &found->second.notes;
}

std::vector<std::pair<std::int64_t, ChartCache::CornerSign*>> ChartCache::CornerSigns() {
    std::vector<std::pair<std::int64_t, CornerSign*>> signs;
    for (auto& [pulse, entry] : entries_) {
        if (entry.hasCornerSign) signs.emplace_back(pulse, &entry.cornerSign);
    }
    std::sort(signs.begin(), signs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return signs;
}

ChartCache::CornerSign* ChartCache::FindCornerSign(std::int64_t pulse) {
    const auto found = entries_.find(pulse);
    return (found == entries_.end() || !found->second.hasCornerSign) ? nullptr : &found->second.cornerSign;
}

}  // namespace zv
