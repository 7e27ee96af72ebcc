// An exclusive hold on a folder for one process: a second program on the same folder is told so at once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

namespace zv {

class FolderLock {
public:
    // Locks FOLDER/NAME (made if missing). The error text says who holds it in plain words.
    static std::variant<std::unique_ptr<FolderLock>, std::string> Take(const std::filesystem::path& folder,
                                                                       const std::string& name,
                                                                       const std::string& holder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace zv
