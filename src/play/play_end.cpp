/*
 * Decides in which frame a play ends. Check and Latch share the one-way flag silenceWindfury_:
 * whichever sets it first starts the end, and later calls get None or false. No method clears it,
 * so a new play needs a fresh PlayEndLatch.
 */
#include "play/play_end.h"

namespace zv {

EndAction PlayEndLatch::Check(const EndCheck& f) {
    if (!f.lifeIgnored && f.life <= 0) {
        if (f.battle) {
            // No return here: a lost battle goes on to the song-end check below, as does a play
            // with the special life bar.
            battleLost_ = true;
        } else if (!f.specialLifebar) {
            const bool first = !silenceWindfury_;
            silenceWindfury_ = true;
            return first ? EndAction::Fail : EndAction::None;
        }
    }
    if (f.logicallyPlaying && !f.sourcePlaying && !f.loadingBackground) {
        if (silenceWindfury_) return EndAction::None;
        silenceWindfury_ = true;
        // A song whose clip never loaded never played: that is no clear.
        if (!f.sourceHasClip) {
            battleLost_ = true;
            return EndAction::EndUncleared;
        }
        return EndAction::End;
    }
    return EndAction::None;
}

bool PlayEndLatch::Latch() {
    const bool first = !silenceWindfury_;
    silenceWindfury_ = true;
    return first;
}

}  // namespace zv
