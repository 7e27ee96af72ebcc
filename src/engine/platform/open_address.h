// Opening a web address in the machine's browser, without a shell.
#pragma once

#include <string>

namespace zv {

// Only "http://" and "https://" addresses are opened; anything else is refused and returns false.
// The address goes to the desktop's opener as one argument, so no character in it can run a command.
bool OpenWebAddress(const std::string& address);
[[nodiscard]] bool IsWebAddress(const std::string& address);

}  // namespace zv
