/*
 * Grants one holder at a time a release action bound to a random token, and keeps the busy overlay
 * in use from grant to release.
 */
#include "online/host/important_action_lock.h"

#include "online/host/busy_overlay.h"

namespace zv {

ImportantActionLock::ImportantActionLock(ProcessingAnimationController& overlay)
    : overlay_(&overlay), random_(std::random_device{}()) {
    _password = NewToken();
}

int ImportantActionLock::NewToken() {
    return std::uniform_int_distribution<int>(0, std::numeric_limits<int>::max())(random_);
}

bool ImportantActionLock::TryGetLock(Reason reason, Unlock& unlock) {
    unlock = nullptr;
    if (reason == Reason::None || _isLocked) return false;
    const int token = NewToken();
    _password = token;
    // The action holds a pointer to this lock, so the lock must outlive it.
    unlock = [this, token] { _unlock(token); };
    _isLocked = true;
    lockReason_ = reason;
    overlay_->Activate();
    return true;
}

bool ImportantActionLock::_unlock(int token) {
    if (!_isLocked || token != _password) return false;
    // A new password makes the used token stale, so a second call of the same action cannot
    // release a later holder.
    _password = NewToken();
    _isLocked = false;
    lockReason_ = Reason::None;
    overlay_->Inactivate();
    return true;
}

}  // namespace zv
