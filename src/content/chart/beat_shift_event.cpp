/*
 * Converts between pulses, seconds and bars for one tempo segment, and reduces pulse counts to
 * fractions of a beat. Enabling the segment adds it to its chart's musicTimeZ and disabling
 * removes it, while the conversions themselves read only bpm and ppb. Creation numbers come from
 * one atomic counter, which settles the order of segments at the same pulse.
 */
#include "content/chart/beat_shift_event.h"

#include <atomic>
#include <cstdint>

#include "content/chart/chart.h"

namespace zv {
namespace {

std::atomic<std::int64_t> beatShiftsCreated{0};

}  // namespace

BeatShiftEvent::BeatShiftEvent(Chart* chart, int changePulse, double bpm, int ppb, bool hideBars)
    : chart(chart), changePulse(changePulse), bpm(bpm), ppb(ppb), vTimeStamp(++beatShiftsCreated), hideBars(hideBars) {}

void BeatShiftEvent::PreEnable() {
    chart->musicTimeZ.AddBeatShift(this);
}
void BeatShiftEvent::OnDisable() {
    chart->musicTimeZ.RemoveBeatShift(this);
}

std::shared_ptr<PComponent> BeatShiftEvent::Clone() const {
    // The copy keeps the source's vTimeStamp, so neither sorts before the other while their
    // changePulse is equal.
    return std::make_shared<BeatShiftEvent>(*this);
}

double BeatShiftEvent::PulseToTime(std::int64_t pulses) const {
    // At 120 BPM, 5040 pulses give 5040 / 120 / 84 = 0.5 seconds.
    return static_cast<double>(pulses) / bpm / kPulsesPerSecondAtOneBpm;
}

double BeatShiftEvent::PulsesAt(double seconds) const {
    return bpm * seconds * kPulsesPerSecondAtOneBpm;
}

// In 64 bits, where the least pulse divided by -1 still fits; the quotient then fits again except for that one
// case, which saturates.
int BeatShiftEvent::BarOf(int pulses) const {
    if (ppb == 0) return 0;
    const std::int64_t bar = static_cast<std::int64_t>(pulses) / ppb;
    return bar > INT32_MAX ? INT32_MAX : static_cast<int>(bar);
}

int BeatShiftEvent::RemainderOf(int pulses) const {
    if (ppb == 0) return pulses;
    // The remainder takes the sign of the pulse, matching BarOf's rounding toward zero: with ppb
    // 20160, pulse -1 is bar 0, remainder -1.
    return static_cast<int>(static_cast<std::int64_t>(pulses) % ppb);
}

std::pair<int, int> BeatShiftEvent::HumanifyPulse(int pulses) {
    if (pulses == 0) return {0, 1};
    const bool negative = pulses < 0;
    std::int64_t numerator = negative ? -static_cast<std::int64_t>(pulses) : pulses;
    std::int64_t denominator = PPQ;
    constexpr int kLastTrialDivisor = 70;
    std::int64_t divisor = 2;
    // A divisor is retried until it no longer divides both, so only primes ever succeed; 5040 has
    // none above 7. For 7560, dividing by 2 three times gives 945/630, by 3 twice 105/70, by 5
    // 21/14 and by 7 3/2.
    while (true) {
        if (numerator % divisor == 0 && denominator % divisor == 0) {
            numerator /= divisor;
            denominator /= divisor;
            continue;
        }
        if (denominator == 1 || numerator == 1 || divisor > kLastTrialDivisor) break;
        ++divisor;
    }
    // The reduced numerator of the least pulse (-2^31 / 16) fits in 32 bits, like every other one.
    return {static_cast<int>(negative ? -numerator : numerator), static_cast<int>(denominator)};
}

}  // namespace zv
