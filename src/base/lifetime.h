// Liveness that outlives its owner: an owner holds a LifeToken, others hold LifeWatches that test false once it died.
#pragma once

#include <memory>

namespace zv {

class LifeWatch;

// Owned by the thing whose life is watched. Dies with it, or earlier through Kill().
class LifeToken {
public:
    LifeToken() : alive_(std::make_shared<bool>(true)) {}
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    ~LifeToken() { Kill(); }

    void Kill() { *alive_ = false; }
    [[nodiscard]] bool Alive() const { return *alive_; }
    [[nodiscard]] LifeWatch Watch() const;

private:
    friend class LifeWatch;
    std::shared_ptr<bool> alive_;
};

// A cheap copyable view of a LifeToken. A default one watches nothing and is never alive.
class LifeWatch {
public:
    LifeWatch() = default;
    [[nodiscard]] bool Alive() const { return alive_ && *alive_; }
    [[nodiscard]] bool Empty() const { return !alive_; }

private:
    friend class LifeToken;
    explicit LifeWatch(std::shared_ptr<const bool> alive) : alive_(std::move(alive)) {}
    std::shared_ptr<const bool> alive_;
};

inline LifeWatch LifeToken::Watch() const {
    return LifeWatch(alive_);
}

}  // namespace zv
