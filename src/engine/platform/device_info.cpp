/*
 * Gathers facts about the machine from the firmware's product name, uname, sysconf and the thread
 * count, then settles the identifier: a stored one of the right length is kept, anything else is
 * replaced and written back. The screen size is left at 0 here.
 */
#include "engine/platform/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "base/durable_file.h"

namespace zv {
namespace {

constexpr size_t kIdentifierBytes = 16;

std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string NewIdentifier() {
    std::random_device random;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (size_t i = 0; i < kIdentifierBytes; ++i) {
        const unsigned byte = random() & 0xffu;
        id.push_back(hex[byte >> 4]);
        id.push_back(hex[byte & 15]);
    }
    return id;
}

}  // namespace

DeviceInfo DeviceInfo::Read(const std::filesystem::path& dataFolder) {
    DeviceInfo info;
    info.model = Trim(ReadWholeFile("/sys/devices/virtual/dmi/id/product_name").value_or(""));
    if (info.model.empty()) info.model = "PC";
    utsname name{};
    if (::uname(&name) == 0) info.operatingSystem = std::string(name.sysname) + " " + name.release;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // Widened to 64 bits before multiplying; the shift by 20 turns bytes into megabytes. 4194304
    // pages of 4096 bytes give 16384.
    if (pages > 0 && pageSize > 0) info.memoryMegabytes = int((int64_t(pages) * pageSize) >> 20);
    info.processorCount = int(std::thread::hardware_concurrency());
    const auto idFile = dataFolder / "device_id";
    std::string id = Trim(ReadWholeFile(idFile).value_or(""));
    // Only the length is checked: 16 bytes make 32 hex digits, so a missing, empty or cut-off file
    // gets a new identifier.
    if (id.size() != 2 * kIdentifierBytes) {
        id = NewIdentifier();
        (void)WriteFileDurably(idFile, id + "\n");  // without a writable folder the identifier lasts one run
    }
    info.uniqueIdentifier = id;
    return info;
}

}  // namespace zv
