/*
 * Decides from the data of a finished course play whether its track's Massive chart is to open,
 * and changes nothing itself.
 */
#include "play/play_unlocks.h"

#include <array>
#include <string_view>

namespace zv {

namespace {
constexpr int kInvaded = 1;
constexpr int kUnlockScore = 980'000;
// Story tracks whose charts open only through the story.
constexpr std::array<std::string_view, 5> kStoryTracks = {"s/nwad", "s/cyberneticvampire", "s/observatory",
                                                          "s/zavarozize", "s/zorvanelanoche"};
}  // namespace

bool CourseClearUnlocksMassive(const CoursePlay& play) {
    for (const std::string_view story : kStoryTracks) {
        if (play.track == story) return false;
    }
    // The score limit is inclusive, and a track with nothing unlocked yet does not qualify.
    return play.difficulty == kInvaded && play.trueScore >= kUnlockScore && play.anyUnlocked && !play.massiveUnlocked;
}

}  // namespace zv
