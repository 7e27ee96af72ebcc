// What a finished play unlocks: a course's Invaded chart cleared high enough opens the track's Massive chart, and
// the Pln show's first chart opens its own track.
#pragma once
#include <string>

namespace zv {

inline constexpr int kUnlockFirstThree = 7;  // the mask of the first three difficulties

struct CoursePlay {
    std::string track;
    int difficulty = 0;
    int trueScore = 0;
    bool anyUnlocked = false;
    bool massiveUnlocked = false;
};

// True when the track is to be unlocked with kUnlockFirstThree.
[[nodiscard]] bool CourseClearUnlocksMassive(const CoursePlay& play);

// The track the Pln show unlocks.
inline constexpr const char* kPlnShowTrack = "s/zorvanelanoche";

}  // namespace zv
