// Faults in the content sources, each tied to the file that has to change.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv::packs {

struct ContentFault {
    std::filesystem::path file;  // relative to the assets folder
    std::string message;
};

// Thrown when the sources are inconsistent; what() lists every fault, one a line, file first.
class ContentRefused : public std::runtime_error {
public:
    explicit ContentRefused(std::vector<ContentFault> faults);
    [[nodiscard]] const std::vector<ContentFault>& Faults() const { return faults_; }

private:
    std::vector<ContentFault> faults_;
};

// Collects faults while the sources are read, so that one run names all of them.
class FaultList {
public:
    void Add(const std::filesystem::path& file, std::string message) { faults_.push_back({file, std::move(message)}); }
    [[nodiscard]] bool Empty() const { return faults_.empty(); }
    // Throws ContentRefused when any fault was added.
    void ThrowIfAny() const;

private:
    std::vector<ContentFault> faults_;
};

}  // namespace zv::packs
