/*
 * Tries the midpoint of each pair of records, a record paired with itself included, as a centre
 * and keeps the first with the most records within maxInliner; mean and deviation come from those
 * records alone. Empty input returns zeros.
 */
#include "play/calibration/offset_estimate.h"

#include <cmath>

namespace zv {

OffsetEstimate RANSAC(std::span<const double> records, double maxInliner, double ransacDelta) {
    OffsetEstimate out;
    int best = 0;
    double centre = 0.0;
    for (const double a : records) {
        for (const double b : records) {
            const double m = (a + b) / 2.0;
            int count = 0;
            for (const double x : records)
                if (std::fabs(x - m) <= maxInliner) ++count;
            if (count > best) {
                best = count;
                centre = m;
            }
        }
    }
    double sum = 0.0;
    int n = 0;
    for (const double x : records)
        if (std::fabs(x - centre) <= maxInliner) {
            sum += x;
            ++n;
        }
    if (n == 0) return out;
    out.mean = sum / n;
    double squares = 0.0;
    for (const double x : records)
        if (std::fabs(x - centre) <= maxInliner) squares += (x - out.mean) * (x - out.mean);
    out.deviation = std::sqrt(squares / n);
    // Counted afresh around the mean, which can differ from the centre. Records 0.01, 0.03 and
    // 0.20 with limits 0.03 and 0.06 give mean 0.02, deviation 0.01, inliers 2 and spread 2.
    for (const double x : records) {
        if (std::fabs(x - out.mean) <= maxInliner) ++out.inliers;
        if (std::fabs(x - out.mean) <= ransacDelta) ++out.spread;
    }
    return out;
}

}  // namespace zv
