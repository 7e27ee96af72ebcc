/*
 * Turns a list of collected faults into one exception whose text is put together once, at
 * construction, and whose list stays readable.
 */
#include "packs/build/content_error.h"

#include <fmt/format.h>

namespace zv::packs {
namespace {

std::string Describe(const std::vector<ContentFault>& faults) {
    std::string text =
        fmt::format("the content was refused ({} fault{}):", faults.size(), faults.size() == 1 ? "" : "s");
    for (const ContentFault& fault : faults)
        text += fmt::format("\n{}: {}", fault.file.generic_string(), fault.message);
    return text;
}

}  // namespace

// The base is initialised before faults_, so Describe reads the list before it is moved from.
ContentRefused::ContentRefused(std::vector<ContentFault> faults)
    : std::runtime_error(Describe(faults)), faults_(std::move(faults)) {}

void FaultList::ThrowIfAny() const {
    if (!faults_.empty()) throw ContentRefused(faults_);
}

}  // namespace zv::packs
