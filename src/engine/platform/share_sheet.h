// The device's share sheet, which hands a picture to whatever the player chooses. This machine has none: the
// picture is kept in a folder of the player's own, under a name no earlier picture has, and the caller is told
// where, so that it can say so.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zv {

struct ShareOutcome {
    bool ok = false;
    std::filesystem::path where;  // the picture, when kept
    std::string error;            // one plain sentence, when not
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // `pixels` are RGBA8 rows, top row first.
    virtual ShareOutcome SharePicture(int width, int height, const std::vector<std::uint8_t>& pixels) = 0;
};

class FolderShareSheet final : public ShareSheet {
public:
    static constexpr int kMostPictures = 9999;

    explicit FolderShareSheet(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ShareOutcome SharePicture(int width, int height, const std::vector<std::uint8_t>& pixels) override;
    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace zv
