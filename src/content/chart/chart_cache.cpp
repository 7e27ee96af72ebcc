/*
 * Works out which notes sound together at each pulse. RegisterPulse only queues; the first query
 * runs Settle, which spreads each registration over three pulses and feeds them through Apply into
 * slots_, a vector kept sorted by pulse so that Find can search it by halves. Registrations that
 * arrive after that are merged into the existing slots at the next query. The spans and
 * corner-sign pointers handed out point into these slots, so they hold only until the cache
 * changes.
 */
#include "content/chart/chart_cache.h"

#include <algorithm>
#include <cmath>

#include "content/catalogue/game_constants.h"
#include "content/chart/note_event.h"

namespace zv {
namespace {

constexpr float kSamePlace = 0.01f;  // normalized distance below which two notes stand on one place

bool AtSamePlace(const NoteEvent& a, const NoteEvent& b) {
    // The axes are compared separately and strictly: with equal y, x values 0.500 and 0.505 are
    // one place, 0.50 and 0.52 are two.
    return std::fabs(a.NormalizedX() - b.NormalizedX()) < kSamePlace &&
           std::fabs(a.NormalizedY() - b.NormalizedY()) < kSamePlace;
}

bool AnyAtSamePlace(std::span<NoteEvent* const> notes, const NoteEvent& note) {
    return std::any_of(notes.begin(), notes.end(), [&](const NoteEvent* n) { return AtSamePlace(*n, note); });
}

bool IsTapLike(int kind) {
    return kind == TAP || kind == SNAKEDELTA;
}

}  // namespace

void ChartCache::NoteList::push_back(NoteEvent* note) {
    if (size_ < inline_.size()) {
        inline_[size_] = note;
    } else {
        // The third note moves the list to the heap: the two inline notes are copied first, so
        // heap_ holds the whole list in order and view() can return one contiguous span.
        if (size_ == inline_.size()) heap_.assign(inline_.begin(), inline_.end());
        heap_.push_back(note);
    }
    ++size_;
}

void ChartCache::NoteList::erase(const NoteEvent* note) {
    if (size_ <= inline_.size()) {
        for (std::uint32_t i = 0; i < size_; ++i) {
            if (inline_[i] != note) continue;
            // Closing the gap by shifting keeps the counting order: erasing A from [A, B] leaves
            // [B].
            for (std::uint32_t k = i + 1; k < size_; ++k) inline_[k - 1] = inline_[k];
            --size_;
            return;
        }
        return;
    }
    const auto found = std::find(heap_.begin(), heap_.end(), note);
    if (found == heap_.end()) return;
    heap_.erase(found);
    --size_;
    // Back at two notes the list must return to the inline array, because view() chooses the
    // storage by size_ alone.
    if (size_ <= inline_.size()) {
        std::copy(heap_.begin(), heap_.end(), inline_.begin());
        heap_.clear();
    }
}

void ChartCache::NoteList::clear() {
    size_ = 0;
    heap_.clear();
}

std::span<NoteEvent* const> ChartCache::NoteList::view() const {
    if (size_ <= inline_.size()) return {inline_.data(), size_};
    return {heap_.data(), heap_.size()};
}

// Adds one registration to one pulse. A tap-like note counts at once and releases the waiting
// links and heads; any other note counts directly if a tap came before, and otherwise waits. The
// outcome depends on arrival order, so callers must apply registrations in the order they came.
void ChartCache::Apply(PulseEntry& entry, NoteEvent* note, int kind) {
    if (IsTapLike(kind)) {
        entry.notes.push_back(note);
        entry.tapExists = true;
        for (NoteEvent* waiting : entry.waiting.view()) {
            // The view is taken anew for each waiting note because the list grows here. Two
            // waiting notes on one place therefore count once, whereas taps are never compared by
            // place.
            if (!AnyAtSamePlace(entry.notes.view(), *waiting)) entry.notes.push_back(waiting);
        }
        entry.waiting.clear();
    } else if (entry.tapExists) {
        if (!AnyAtSamePlace(entry.notes.view(), *note)) entry.notes.push_back(note);
    } else {
        entry.waiting.push_back(note);
    }
    if (entry.hasCornerSign) {
        entry.cornerSign.count += 1;
    } else {
        entry.hasCornerSign = true;
        // The first touch counts as 1, and so does the first one after UnregisterPulse has dropped
        // the sign. Waiting notes are counted here too.
        entry.cornerSign = {1, 0};
    }
}

void ChartCache::RegisterPulse(int pulseCenter, NoteEvent* note, int kind) {
    pending_.push_back({note, pulseCenter, kind});
}

void ChartCache::Settle() const {
    if (pending_.empty()) return;
    // Existing entries already carry notes and corner signs, so new registrations must be added to
    // them rather than built into a fresh list.
    if (!slots_.empty()) {
        // Late registrations, one by one.
        for (const Registration& r : pending_) {
            for (std::int64_t p = std::int64_t{r.pulseCenter} - 1; p <= std::int64_t{r.pulseCenter} + 1; ++p) {
                Apply(FindOrAdd(p), r.note, r.kind);
            }
        }
        pending_.clear();
        return;
    }
    // Every pulse sees the registrations that touch it in the order they came, as if applied one by one.
    struct Touch {
        std::int64_t pulse;
        std::uint32_t registration;
    };
    std::vector<Touch> touches;
    touches.reserve(pending_.size() * 3);
    for (std::uint32_t i = 0; i < pending_.size(); ++i) {
        // Notes at pulses 100 and 101 touch 99 to 101 and 100 to 102, so both are found at 100 and
        // at 101, and each note sees a double at its own pulse.
        for (int d = -1; d <= 1; ++d) touches.push_back({std::int64_t{pending_[i].pulseCenter} + d, i});
    }
    // The registration index breaks ties because std::sort is not stable and Apply needs arrival
    // order within a pulse.
    std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) {
        return a.pulse != b.pulse ? a.pulse < b.pulse : a.registration < b.registration;
    });
    slots_.reserve(touches.size());
    for (const Touch& touch : touches) {
        // Touches arrive sorted by pulse, so appending a slot whenever the pulse changes leaves
        // slots_ sorted and free of duplicates.
        if (slots_.empty() || slots_.back().pulse != touch.pulse) slots_.push_back({touch.pulse, {}});
        const Registration& r = pending_[touch.registration];
        Apply(slots_.back().entry, r.note, r.kind);
    }
    pending_.clear();
}

ChartCache::PulseEntry* ChartCache::Find(std::int64_t pulse) const {
    Settle();
    const auto found = std::lower_bound(slots_.begin(), slots_.end(), pulse,
                                        [](const Slot& slot, std::int64_t key) { return slot.pulse < key; });
    return (found == slots_.end() || found->pulse != pulse) ? nullptr : &found->entry;
}

// Must not call Settle: Settle calls this while pending_ is still full, and the two would recurse
// without end. An insertion can move every slot, so the reference is to be used before the next
// call.
ChartCache::PulseEntry& ChartCache::FindOrAdd(std::int64_t pulse) const {
    auto found = std::lower_bound(slots_.begin(), slots_.end(), pulse,
                                  [](const Slot& slot, std::int64_t key) { return slot.pulse < key; });
    if (found == slots_.end() || found->pulse != pulse) found = slots_.insert(found, Slot{pulse, {}});
    return found->entry;
}

void ChartCache::UnregisterPulse(int pulseCenter, const NoteEvent* note) {
    for (std::int64_t p = std::int64_t{pulseCenter} - 1; p <= std::int64_t{pulseCenter} + 1; ++p) {
        // Find settles first, so a registration still in the queue is applied before it is undone.
        PulseEntry* entry = Find(p);
        if (entry == nullptr) continue;
        entry->notes.erase(note);
        entry->hasCornerSign = false;
    }
}

bool ChartCache::CheckDouble(int pulse) const {
    // The switch affects this answer only; DoublesAt still lists the notes.
    if (suppressDoubles) return false;
    return DoublesAt(pulse).size() > 1;
}

std::span<NoteEvent* const> ChartCache::DoublesAt(int pulse) const {
    const PulseEntry* entry = Find(pulse);
    return entry == nullptr ? std::span<NoteEvent* const>() : entry->notes.view();
}

std::vector<std::pair<std::int64_t, ChartCache::CornerSign*>> ChartCache::CornerSigns() {
    Settle();
    std::vector<std::pair<std::int64_t, CornerSign*>> signs;
    for (Slot& slot : slots_) {
        if (slot.entry.hasCornerSign) signs.emplace_back(slot.pulse, &slot.entry.cornerSign);
    }
    return signs;
}

ChartCache::CornerSign* ChartCache::FindCornerSign(std::int64_t pulse) {
    PulseEntry* entry = Find(pulse);
    return (entry == nullptr || !entry->hasCornerSign) ? nullptr : &entry->cornerSign;
}

const ChartCache::CornerSign* ChartCache::FindCornerSign(std::int64_t pulse) const {
    return const_cast<ChartCache*>(this)->FindCornerSign(pulse);
}

}  // namespace zv
