// What the save's views need from higher layers, declared here and connected once at start-up.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zv {

// The backend client's save upload, for views that push a change at once.
class SaveSyncPort {
public:
    virtual ~SaveSyncPort() = default;
    // An upload of the stash: not quiet, no currency change, no second stash. `onDone` runs after a success only.
    virtual void StartSync(std::function<void()> onDone) = 0;
    virtual void RefreshUserInfo() = 0;
};

// The story catalogue's reward levels of a chapter.
class ExplorationLevelSource {
public:
    virtual ~ExplorationLevelSource() = default;
    // The cumulative exploration each reward level of the chapter needs. Throws when no chapter has the key.
    [[nodiscard]] virtual std::vector<int> RewardCumsums(const std::string& chapterKey) const = 0;
};

}  // namespace zv
