// Facts about the machine that the game reports and adapts to: model, memory, system and a stable identifier.
#pragma once

#include <filesystem>
#include <string>

namespace zv {

struct DeviceInfo {
    std::string model;            // as the firmware names it, or "PC"
    std::string operatingSystem;  // kernel name and release
    int memoryMegabytes = 0;
    int processorCount = 0;
    std::string uniqueIdentifier;  // made once for the data folder and kept there
    int screenWidth = 0;
    int screenHeight = 0;

    // Reads the machine; the identifier comes from (or is written to) FOLDER/device_id.
    static DeviceInfo Read(const std::filesystem::path& dataFolder);
};

}  // namespace zv
