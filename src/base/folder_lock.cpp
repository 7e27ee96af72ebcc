/*
 * Holds a folder through an flock on a file inside it, for as long as the returned object lives.
 */
#include "base/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zv {

std::variant<std::unique_ptr<FolderLock>, std::string> FolderLock::Take(const std::filesystem::path& folder,
                                                                        const std::string& name,
                                                                        const std::string& holder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto path = folder / name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot open " + path.string();
    // LOCK_NB makes a lock that is taken fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return "the folder " + folder.string() + " is already in use by another " + holder;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

// Closing the descriptor gives up the lock; the file stays for the next holder.
FolderLock::~FolderLock() {
    ::close(fd_);
}

}  // namespace zv
