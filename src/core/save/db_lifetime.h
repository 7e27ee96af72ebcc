// Holds the old local save ("zorvane.db" in the data folder) when something opens it, hands out the storage service,
// and keeps the file safe while it is backed up, restored and checked. In a normal run nothing opens it and every
// view works on the key-value save alone.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/save/storage_service.h"

namespace zv {

class LegacyDb;

class DbLifetime {
public:
    // The first one made registers as the instance; a later one stays unregistered and inert.
    explicit DbLifetime(std::filesystem::path dataFolder, SaveState& save = TheSave());
    // Closes the file, and unregisters.
    ~DbLifetime();
    DbLifetime(const DbLifetime&) = delete;
    DbLifetime& operator=(const DbLifetime&) = delete;

    [[nodiscard]] static DbLifetime* Instance();
    // The service over the registered instance's open file, or over the process's save with none.
    [[nodiscard]] static StorageService Service();
    [[nodiscard]] StorageService OwnService() const { return {save_, db_.get()}; }

    [[nodiscard]] std::filesystem::path DbPath() const { return dataFolder_ / "zorvane.db"; }
    [[nodiscard]] std::filesystem::path DbStagePath() const { return dataFolder_ / "zorvane-stage.db"; }
    [[nodiscard]] std::filesystem::path DbBackupPath() const { return dataFolder_ / "zorvane-backup.db"; }
    [[nodiscard]] std::filesystem::path DBForDbUpdateBackupPath() const {
        return dataFolder_ / "zorvane-update-backup.db";
    }

    // Opens (creating when absent) the file. Throws LegacyDbError.
    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }
    [[nodiscard]] LegacyDb* Db() const { return db_.get(); }

    // Copies the save file to `path` through a temporary file renamed over it, closing the file meanwhile and
    // opening it again if it was open. A failure throws LegacyDbError and leaves `path` as it was.
    void Backup(const std::filesystem::path& path);
    // Copies `path` over the save file the same way; the backup stays. A missing or unreadable backup throws and
    // leaves the save file as it was.
    void RecoverFromBackup(const std::filesystem::path& path);

    // Stamps the version document with the time and this device.
    void MarkModify();

    struct CheckResult {
        bool needRepair = false;
        std::vector<std::string> brokenCollectionNames;
    };
    // Closes the file and walks a separate read-only connection; reports instead of throwing. The file stays closed.
    [[nodiscard]] CheckResult CheckDb();

private:
    void ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

    std::filesystem::path dataFolder_;
    SaveState* save_;
    std::unique_ptr<LegacyDb> db_;
};

}  // namespace zv
