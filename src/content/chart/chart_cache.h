// Which notes of a chart count as sounding together ("double" notes, drawn and judged with a highlight). Each
// note registers the pulses next to its own too, so notes up to one pulse apart count as together. Links and
// snake heads count only beside a tap, and a link on a tap's very place does not count twice.
#pragma once

#include <cstdint>
#include <unordered_map>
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
    // The notes counted at a pulse, or none when it was never registered.
    [[nodiscard]] const std::vector<NoteEvent*>* DoublesAt(int pulse) const;

    // Corner signs by pulse, for the beat-line grid; unordered.
    [[nodiscard]] std::vector<std::pair<std::int64_t, CornerSign*>> CornerSigns();
    [[nodiscard]] CornerSign* FindCornerSign(std::int64_t pulse);

    // One chart of the catalogue is drawn without doubles; the loader that knows the selection sets this for it
    // (see IsDoubleHighlightExempt).
    bool suppressDoubles = false;

private:
    struct PulseEntry {
        std::vector<NoteEvent*> notes;    // counted at the pulse
        std::vector<NoteEvent*> waiting;  // links and heads waiting for a tap
        bool tapExists = false;
        bool hasCornerSign = false;
        CornerSign cornerSign;
    };
    // 64-bit keys: the neighbours of the first and last 32-bit pulse lie outside 32 bits.
    std::unordered_map<std::int64_t, PulseEntry> entries_;
};

}  // namespace zv
