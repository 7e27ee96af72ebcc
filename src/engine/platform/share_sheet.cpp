/*
 * Saves a shared picture as a PNG under the first free number in the folder, and reports either
 * its path or a sentence saying what failed, which is logged as well.
 */
#include "engine/platform/share_sheet.h"

#include <fmt/format.h>

#include <system_error>

#include "base/log.h"
#include "base/png.h"

namespace zv {

ShareOutcome FolderShareSheet::SharePicture(int width, int height, const std::vector<std::uint8_t>& pixels) {
    ShareOutcome outcome;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        outcome.error = "The folder " + folder_.string() + " cannot be made: " + error.message();
        log::Warning("share: {}", outcome.error);
        return outcome;
    }
    // Numbered from 1; an earlier picture is never written over.
    for (int n = 1; n <= kMostPictures; ++n) {
        // Four digits cover numbers up to 9999 and keep names in order: 7 gives
        // "zorvane-0007.png". A gap left by a deleted picture is filled first.
        const std::filesystem::path path = folder_ / fmt::format("zorvane-{:04d}.png", n);
        if (std::filesystem::exists(path, error) || error) continue;
        // A failed write ends the attempt at once; no further numbers are tried.
        if (auto failed = WritePng(path, width, height, pixels)) {
            outcome.error = "The picture cannot be written to " + path.string() + ": " + *failed;
            log::Warning("share: {}", outcome.error);
            return outcome;
        }
        outcome.ok = true;
        outcome.where = path;
        log::Info("share: picture kept as {}", path.string());
        return outcome;
    }
    outcome.error = "The folder " + folder_.string() + " holds too many pictures";
    log::Warning("share: {}", outcome.error);
    return outcome;
}

}  // namespace zv
