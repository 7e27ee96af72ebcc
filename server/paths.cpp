/*
 * Turns names from outside into paths that stay within a folder, and guards JSON parsing against
 * deep nesting. FileInside first checks the text, then resolves links and compares the result with
 * the root. PublishedCatalog reads the published description and passes both file names through
 * FileInside before returning them. Failures come back as an empty optional, not as a reason.
 */
#include "server/paths.h"

#include <nlohmann/json.hpp>

#include "base/durable_file.h"

namespace zv::server {

// Leading slashes are dropped, so "/a/b" is looked up as "a/b" under the root.
std::optional<std::filesystem::path> FileInside(const std::filesystem::path& root, std::string_view relative) {
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    if (relative.empty() || root.empty()) return std::nullopt;
    for (const char ch : relative) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F || ch == '\\' || ch == '%' || ch == ':')
            return std::nullopt;
    }
    const std::filesystem::path rel(relative);
    for (const auto& part : rel) {
        if (part == ".." || part == ".") return std::nullopt;
    }
    std::error_code error;
    const auto base = std::filesystem::weakly_canonical(root, error);
    if (error) return std::nullopt;
    // weakly_canonical resolves the part of the path that exists and accepts a missing rest, so a
    // returned path may name a file that isn't there.
    const auto full = std::filesystem::weakly_canonical(base / rel, error);
    if (error) return std::nullopt;
    // Links inside the folder may not lead out of it.
    const auto [baseEnd, fullAt] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (baseEnd != base.end()) return std::nullopt;
    return full;
}

std::optional<PublishedContent> PublishedCatalog(const std::filesystem::path& packsDir) {
    if (packsDir.empty()) return std::nullopt;
    const auto text = ReadWholeFile(packsDir / "content.json");
    if (!text) return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value, which fails the
    // is_object test below.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("version") || !j["version"].is_number_integer() || !j.contains("catalog") ||
        !j["catalog"].is_string() || !j.contains("checksum") || !j["checksum"].is_string())
        return std::nullopt;
    PublishedContent published{j["version"].get<int>(), j["catalog"].get<std::string>(), j["checksum"].get<std::string>()};
    for (const std::string& name : {published.catalog, published.checksum}) {
        if (name.empty() || name.find('/') != std::string::npos || !FileInside(packsDir, name)) return std::nullopt;
    }
    return published;
}

// Only tracks depth and doesn't match bracket kinds. With limit 2, "[[1]]" passes and the third
// bracket of "[[[" returns true.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char ch : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > limit) return true;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace zv::server
