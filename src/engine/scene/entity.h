// What objects and components share: a life that handles can watch.
#pragma once

#include <stdexcept>
#include <string>

#include "base/lifetime.h"

namespace zv {

// Raised when a handle to something destroyed is used.
class DestroyedError : public std::logic_error {
public:
    explicit DestroyedError(const std::string& what) : std::logic_error(what) {}
};

class Entity {
public:
    Entity() = default;
    Entity(const Entity&) : Entity() {}  // a copy is a new life
    Entity& operator=(const Entity&) { return *this; }
    virtual ~Entity() = default;

    [[nodiscard]] LifeWatch Watch() const { return life_.Watch(); }
    [[nodiscard]] bool Alive() const { return life_.Alive(); }

protected:
    void Kill() { life_.Kill(); }

private:
    LifeToken life_;
};

}  // namespace zv
