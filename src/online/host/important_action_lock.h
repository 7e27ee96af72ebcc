// At most one platform operation (cloud save, platform sign-in or sign-out) at a time. The holder gets a release
// action that works once; it also holds the busy overlay until then.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace zv {

class ProcessingAnimationController;

class ImportantActionLock {
public:
    enum class Reason : std::int32_t {
        None = 0,
        Network_CloudSaving_Synchronize = 1,
        Network_PlatformUser_Authenticate = 2,
        Network_PlatformUser_SignOut = 3,
    };
    using Unlock = std::function<void()>;

    explicit ImportantActionLock(ProcessingAnimationController& overlay);

    // False, and an empty unlock, when the reason is None or the lock is held.
    bool TryGetLock(Reason reason, Unlock& unlock);
    // Releases when the token is the current one.
    bool _unlock(int token);

    [[nodiscard]] bool IsLocked() const { return _isLocked; }
    [[nodiscard]] Reason LockReason() const { return lockReason_; }

private:
    int NewToken();

    ProcessingAnimationController* overlay_;
    std::mt19937 random_;
    bool _isLocked = false;
    int _password = 0;
    Reason lockReason_ = Reason::None;
};

}  // namespace zv
