// Which notes of a chart count as sounding together ("double" notes, drawn and judged with a highlight). Each
// note registers the pulses next to its own too, so notes up to one pulse apart count as together. Links and
// snake heads count only beside a tap, and a link on a tap's very place does not count twice.
//
// Registrations are only noted while a chart is parsed; the cache is built from them, in the order they came,
// when it is first asked, so parsing pays nothing for it and building it is one sort. Main thread only: the first
// question builds it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zv {

class NoteEvent;

class ChartCache {
public:
    struct CornerSign {
        int count = 0;  // registrations that touched the pulse
        int type = 0;   // beat-line type given by the beat-line grid
    };

    // `kind` is TAP, LINK, SNAKEDELTA or SNAKE (a snake head); TAP and SNAKEDELTA are tap-like.
    void RegisterPulse(int pulseCenter, NoteEvent* note, int kind);
    // Undoes a tap's registration in the note lists and drops the corner entries of its pulses.
    void UnregisterPulse(int pulseCenter, const NoteEvent* note);

    // Whether a note at the pulse is drawn and judged as a double: more than one note counts there.
    [[nodiscard]] bool CheckDouble(int pulse) const;
    // The notes counted at a pulse, in the order they were counted; empty when it was never registered.
    [[nodiscard]] std::span<NoteEvent* const> DoublesAt(int pulse) const;

    // Corner signs by pulse, for the beat-line grid, in pulse order.
    [[nodiscard]] std::vector<std::pair<std::int64_t, CornerSign*>> CornerSigns();
    [[nodiscard]] CornerSign* FindCornerSign(std::int64_t pulse);
    [[nodiscard]] const CornerSign* FindCornerSign(std::int64_t pulse) const;

    // One chart of the catalogue is drawn without doubles; the loader that knows the selection sets this for it
    // (see IsDoubleHighlightExempt).
    bool suppressDoubles = false;

private:
    // Most pulses hold one or two notes, so those stay out of the heap.
    class NoteList {
    public:
        void push_back(NoteEvent* note);
        void erase(const NoteEvent* note);
        void clear();
        [[nodiscard]] std::span<NoteEvent* const> view() const;

    private:
        std::array<NoteEvent*, 2> inline_{};
        std::uint32_t size_ = 0;
        std::vector<NoteEvent*> heap_;  // all of them, once there are more than the inline ones
    };
    struct PulseEntry {
        NoteList notes;    // counted at the pulse
        NoteList waiting;  // links and heads waiting for a tap
        bool tapExists = false;
        bool hasCornerSign = false;
        CornerSign cornerSign;
    };
    struct Slot {
        std::int64_t pulse;  // 64 bits: the neighbours of the first and last 32-bit pulse lie outside 32 bits
        PulseEntry entry;
    };
    struct Registration {
        NoteEvent* note;
        int pulseCenter;
        int kind;
    };

    static void Apply(PulseEntry& entry, NoteEvent* note, int kind);
    void Settle() const;
    [[nodiscard]] PulseEntry* Find(std::int64_t pulse) const;
    PulseEntry& FindOrAdd(std::int64_t pulse) const;

    mutable std::vector<Registration> pending_;  // not yet applied, in the order they came
    mutable std::vector<Slot> slots_;            // by pulse
};

}  // namespace zv
