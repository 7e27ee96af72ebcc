/*
 * Replaces whole files by writing a temporary file in the target's folder, syncing it and renaming
 * it over the target; staying in one folder lets the rename swap old for new in a single step. A
 * write, sync or rename that fails removes the temporary and returns a text built from errno.
 * Copying is a whole read followed by the same write, so the source is held in memory.
 */
#include "base/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zv {
namespace {

// Call this before close or unlink, either of which may overwrite the errno of the failed call.
std::string ErrnoText(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// The process id and a counter keep writers in different processes and threads apart: "a.json"
// becomes "a.json.tmp812.0", then "a.json.tmp812.1".
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    return path.string() + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

// The new name is part of the folder's own data, so the folder needs a sync too. Failure is
// ignored, as the file is already in place by then.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> WriteFileDurably(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temporary = TemporaryBeside(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return ErrnoText("cannot create", temporary);
    size_t written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from the count reached.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string error = ErrnoText("cannot write", temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            return error;
        }
        written += size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string error = ErrnoText("cannot sync", temporary);
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string error = ErrnoText("cannot replace", path);
        ::unlink(temporary.c_str());
        return error;
    }
    SyncFolder(path.parent_path());
    return std::nullopt;
}

std::optional<std::string> CopyFileDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::optional<std::string> bytes = ReadWholeFile(from);
    if (!bytes) return "cannot read " + from.string();
    return WriteFileDurably(to, *bytes);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // One read of the size the file reports (fonts run to tens of megabytes), then on to the real end: files of
    // the kernel's report a size of 0 or of a page whatever they hold, and some cannot seek to their end at all.
    in.seekg(0, std::ios::end);
    const std::streamoff reported = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    // A failed seek leaves the stream in a state where later reads give nothing.
    in.clear();
    in.seekg(0);
    std::string bytes;
    if (reported > 0) {
        bytes.resize(static_cast<std::size_t>(reported));
        in.read(bytes.data(), reported);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    char chunk[4096];
    while (in) {
        in.read(chunk, sizeof chunk);
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace zv
