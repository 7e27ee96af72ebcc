// Files that survive a crash: whole-file writes go to a temporary file, are synced, then renamed over the target.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Writes `bytes` to `path` so that a reader sees either the old file or the new one, never a mix.
// Creates the parent folder. Returns an error text on failure, leaving any old file as it was.
[[nodiscard]] std::optional<std::string> WriteFileDurably(const std::filesystem::path& path, std::string_view bytes);

// Copies `from` over `to` the same way: `to` is untouched unless the whole copy succeeded.
[[nodiscard]] std::optional<std::string> CopyFileDurably(const std::filesystem::path& from,
                                                         const std::filesystem::path& to);

// The whole file, or nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace zv
