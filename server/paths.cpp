#include "server/paths.h"

namespace zv::server {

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
    const auto full = std::filesystem::weakly_canonical(base / rel, error);
    if (error) return std::nullopt;
    // Links inside the folder may not lead out of it.
    const auto [baseEnd, fullAt] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (baseEnd != base.end()) return std::nullopt;
    return full;
}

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
