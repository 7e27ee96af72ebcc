// The content error of a story script that cannot be read: its text says where and why.
#pragma once

#include <stdexcept>
#include <string>

namespace zv::story {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zv::story
