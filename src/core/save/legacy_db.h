// The old local save: an SQLite file holding one table per collection of the save as it was before the server
// kept it. The game only reads it to migrate, stamps its version document, and copies the file around for the old
// cloud save. A dictionary value is kept as the JSON text of the scalar, so that its kind survives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/save/best_score.h"
#include "core/save/save_value.h"

namespace zv {

class LegacyDbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The collections; each is a table of this name whose columns are the record's fields.
inline constexpr const char* kLegacyCollections[] = {
    "dbVersion", "dict", "gotReward", "playtime", "storyExplorationLinear", "storyUnlock", "trackUnlock", "bestScore"};

struct DbVersionRecord {
    int64_t updateTimeMs = 0;  // local wall-clock milliseconds since 1970
    std::string deviceId;
    std::string deviceModel;
    friend bool operator==(const DbVersionRecord&, const DbVersionRecord&) = default;
};

struct LegacyDictRecord {
    std::string Id;
    SaveValue Value;
};

struct LegacyPlaytimeRecord {
    int64_t Id = 0;
    std::string chartAddress;
    double playtimeSecs = 0.0;
};

struct LegacyExplorationRecord {
    std::string Id;
    int exploration = 0;
};

struct LegacyStoryUnlockRecord {
    std::string Id;
    bool viewed = false;
};

struct LegacyTrackUnlockRecord {
    std::string Id;
    int difficultyUnlockMask = 0;
};

class LegacyDb {
public:
    // Opens (creating when absent) the file and its tables. Throws LegacyDbError.
    [[nodiscard]] static std::unique_ptr<LegacyDb> Open(const std::filesystem::path& path);
    ~LegacyDb();
    LegacyDb(const LegacyDb&) = delete;
    LegacyDb& operator=(const LegacyDb&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

    // Each walks its collection in the file's order. A document it cannot read (a field of the wrong type or out
    // of range) throws LegacyDbError naming the collection and the document; those before it were delivered.
    void EachDict(const std::function<void(const LegacyDictRecord&)>& visit) const;
    void EachGotReward(const std::function<void(const std::string&)>& visit) const;
    void EachPlaytime(const std::function<void(const LegacyPlaytimeRecord&)>& visit) const;
    void EachExploration(const std::function<void(const LegacyExplorationRecord&)>& visit) const;
    void EachStoryUnlock(const std::function<void(const LegacyStoryUnlockRecord&)>& visit) const;
    void EachTrackUnlock(const std::function<void(const LegacyTrackUnlockRecord&)>& visit) const;
    // A document without a chart address arrives with an empty one.
    void EachBestScore(const std::function<void(const BestScoreItem&)>& visit) const;

    // The version document: the first one, and replacing them all by one.
    [[nodiscard]] std::optional<DbVersionRecord> FirstVersion() const;
    int64_t ReplaceVersion(const DbVersionRecord& record);

    // Walks every table of a separate read-only connection to the file and names those that cannot be read
    // whole; "catalog" when the file cannot be opened or its tables listed.
    [[nodiscard]] static std::vector<std::string> BrokenCollections(const std::filesystem::path& path);

private:
    struct Connection;
    LegacyDb(std::filesystem::path path, std::unique_ptr<Connection> connection);

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace zv
