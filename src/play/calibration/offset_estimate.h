// The consensus estimate of the calibration screen: the centre that the most tap errors agree with, their mean
// and spread, and how many lie close to it. Quadratic in pairs times the records; a step holds a few dozen.
#pragma once

#include <span>

namespace zv {

struct OffsetEstimate {
    double mean = 0.0;
    double deviation = 0.0;
    int inliers = 0;
    int spread = 0;  // records within ransacDelta of the mean
};

[[nodiscard]] OffsetEstimate RANSAC(std::span<const double> records, double maxInliner, double ransacDelta);

}  // namespace zv
