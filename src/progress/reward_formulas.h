// What a finished play earns: data particles by score, chart level and flags, and exploration by score. Both are
// piecewise lines in single precision with jumps at the thresholds, rounded half to even.
#pragma once

namespace zv {

inline constexpr int kAllPerfectBonus = 300;  // data particles, flag bit 1
inline constexpr int kFullComboBonus = 200;   // data particles, flag bit 0

// c + (v - a) / (b - a) * (d - c) in single precision, unclamped.
[[nodiscard]] float MapToRange(float v, float a, float b, float c, float d);
// Widened to double, then to the nearest integer with ties to even.
[[nodiscard]] int RoundHalfEven(float value);

[[nodiscard]] int DataParticles(bool clear, float score, float level, int flags);
[[nodiscard]] int Exploration(bool clear, float score);

}  // namespace zv
