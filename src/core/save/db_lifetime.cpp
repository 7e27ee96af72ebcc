/*
 * Owns the handle on the old save file and shares it through one process-wide pointer, so callers
 * get a storage service whether or not the file is open. Backup and restore both go through
 * ReplaceFile, which closes the handle, copies, and brings back the earlier open state before it
 * reports a failed copy. CheckDb closes the handle too, but leaves it closed.
 */
#include "core/save/db_lifetime.h"

#include <fmt/format.h>

#include <system_error>

#include "base/durable_file.h"
#include "base/log.h"
#include "core/save/legacy_db.h"

namespace zv {

namespace {

DbLifetime* registered = nullptr;

}  // namespace

DbLifetime::DbLifetime(std::filesystem::path dataFolder, SaveState& save)
    : dataFolder_(std::move(dataFolder)), save_(&save) {
    if (registered == nullptr) registered = this;
}

DbLifetime::~DbLifetime() {
    Close();
    if (registered == this) registered = nullptr;
}

DbLifetime* DbLifetime::Instance() {
    return registered;
}

StorageService DbLifetime::Service() {
    return registered != nullptr ? registered->OwnService() : StorageService{&TheSave(), nullptr};
}

void DbLifetime::Open() {
    if (!db_) db_ = LegacyDb::Open(DbPath());
}

void DbLifetime::Close() {
    db_.reset();
}

void DbLifetime::ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Read before Close, which resets the handle and would make this false.
    const bool wasOpen = IsOpen();
    Close();
    const std::optional<std::string> failure = CopyFileDurably(from, to);
    if (!failure && to == DbPath()) {
        // A journal left by a crash belongs to the file just replaced; SQLite would roll it into the new one.
        std::error_code ignored;
        // The suffix follows the whole file name, as in zorvane.db-wal; the error_code overload
        // keeps a failed removal from throwing.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            std::filesystem::remove(std::filesystem::path(to.string() + suffix), ignored);
        }
    }
    // Reopening comes before the throw, so a failed copy does not leave a save that was open
    // closed.
    if (wasOpen) Open();
    if (failure) {
        throw LegacyDbError(fmt::format("copying {} to {} failed: {}", from.string(), to.string(), *failure));
    }
}

void DbLifetime::Backup(const std::filesystem::path& path) {
    ReplaceFile(DbPath(), path);
}

void DbLifetime::RecoverFromBackup(const std::filesystem::path& path) {
    ReplaceFile(path, DbPath());
}

void DbLifetime::MarkModify() {
    OwnService().DbVersion().Refresh();
}

DbLifetime::CheckResult DbLifetime::CheckDb() {
    Close();
    CheckResult result;
    try {
        result.brokenCollectionNames = LegacyDb::BrokenCollections(DbPath());
    } catch (const LegacyDbError& e) {
        log::Error("old save check: {}", e.what());
        // A check that cannot run counts as a broken catalog, which makes needRepair true below.
        result.brokenCollectionNames = {"catalog"};
    }
    result.needRepair = !result.brokenCollectionNames.empty();
    return result;
}

}  // namespace zv
