// Relative file paths that come from outside (pack addresses): checked before any file is touched.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zv::server {

// The file under `root` that `relative` names, or nothing when it is empty, absolute, holds "..", a backslash,
// a control character or a percent sign, or leads outside `root` through a link.
[[nodiscard]] std::optional<std::filesystem::path> FileInside(const std::filesystem::path& root,
                                                              std::string_view relative);

// What the content build published: DIR/content.json {"version", "catalog", "checksum"}, the two file names
// plain names in DIR. Nothing when it is missing or malformed.
struct PublishedContent {
    int version = 0;
    std::string catalog;
    std::string checksum;
};
[[nodiscard]] std::optional<PublishedContent> PublishedCatalog(const std::filesystem::path& packsDir);

// Whether a JSON text nests deeper than `limit` (outside of strings); checked before parsing.
[[nodiscard]] bool NestsDeeperThan(std::string_view text, int limit);

}  // namespace zv::server
