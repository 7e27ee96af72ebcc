// Which background folder a play uses: a track's own, a group's, or the main one, by a fixed order of rules over
// tables that the content configures. The play loads "bg/<key>/common" and "bg/<key>/shine" from it.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zv {

struct BackgroundTables {
    std::set<std::string> ownBackground;  // tracks with a folder of their own, named as the track
    // Content rules tried in order after the own folders; the first that names a folder wins.
    std::vector<std::function<std::optional<std::string>(const std::string& track)>> rules;
    // Tracks of type 1 or 5 take the first of their type parameters.
    std::function<std::optional<std::string>(const std::string& track)> typeParameter;
    // Groups in insertion order: (folder, tracks).
    std::vector<std::pair<std::string, std::set<std::string>>> groups;
};

struct BackgroundQuery {
    std::string track;
    bool specialLifebar = false;
    int difficulty = 0;
};

[[nodiscard]] std::string BackgroundKeyOf(const BackgroundQuery& query, const BackgroundTables& tables);

// The video that stands behind the field instead of the pictures, for the one track that has one; empty for every
// other track.
[[nodiscard]] std::string VideoBackgroundOf(const std::string& track);

}  // namespace zv
