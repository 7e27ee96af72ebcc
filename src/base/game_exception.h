// The game's own exception type: a failure of game rules or game data (a chart that does not parse, a missing
// price, a lookup of a name that no table holds), as opposed to a fault of the program or the machine.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace zv {

class GameSystemException : public std::runtime_error {
public:
    GameSystemException() : std::runtime_error(std::string()) {}
    explicit GameSystemException(const std::string& message) : std::runtime_error(message) {}
    // `inner` is the failure that led to this one; it may be empty.
    GameSystemException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), inner_(std::move(inner)) {}

    [[nodiscard]] const std::exception_ptr& Inner() const noexcept { return inner_; }

private:
    std::exception_ptr inner_;
};

}  // namespace zv
