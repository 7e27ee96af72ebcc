/*
 * Checks an address by its scheme and characters, then hands it to the desktop's opener as a
 * separate process.
 */
#include "engine/platform/open_address.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "base/log.h"

extern char** environ;

namespace zv {

bool IsWebAddress(const std::string& address) {
    std::string lower = address.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool scheme = lower.starts_with("http://") || lower.starts_with("https://");
    // Spaces and control characters fail; bytes above 0x7f pass, so UTF-8 text is accepted.
    const bool printable =
        std::all_of(address.begin(), address.end(), [](unsigned char c) { return c > 0x20 && c != 0x7f; });
    return scheme && printable && address.size() > 8;
}

bool OpenWebAddress(const std::string& address) {
    if (!IsWebAddress(address)) {
        log::Warning("refused to open a link that is not a web address");
        return false;
    }
    const char* program = "xdg-open";
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    // Searches PATH and returns an error number, 0 on success. True from here on means the opener
    // was started, not that a page appeared.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        log::Warning("no program opens web addresses here");
        return false;
    }
    // Reap it without waiting for the browser: xdg-open returns at once.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

}  // namespace zv
