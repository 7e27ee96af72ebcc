/*
 * Turns the save database into a sealed blob and back, stores it through a cloud key-value kit,
 * and settles which of two copies survives. The free helpers compress and encipher; LocalCloudSave
 * plays the cloud with folders on disk; GameNetworkCloudSaving passes kit events on and guards a
 * synchronisation with a lock; CloudSaving drives them. A synchronisation starts as a flag, runs
 * in Poll from the component's Update, and returns through onSynchronizeComplete to the waiting
 * callback. The database must be closed while its file is sealed or replaced, and is reopened
 * before results are reported.
 */
#include "online/signin/cloud_saving.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "base/clock.h"
#include "base/log.h"
#include "core/save/db_lifetime.h"
#include "core/save/db_version_storage.h"
#include "core/save/progress_storages.h"
#include "core/save/save_state.h"
#include "engine/platform/device_info.h"
#include "engine/platform/settings.h"
#include "online/host/important_action.h"
#include "online/host/important_action_lock.h"
#include "online/request/online_ui.h"
#include "online/signin/platform_user.h"
#include "ui/common/game_extensions.h"
#include "ui/dialogs/dialogs.h"

namespace zv {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The exact lengths are checked once, here, because GetAesKey accepts a filler of another size and
// would leave the uncovered key bytes zero. Sizes count bytes, so a filler with multi-byte
// characters fails although it looks like 32 characters.
std::optional<CloudSaveSecrets> CloudSaveSecrets::FromSettings(const Settings& settings) {
    CloudSaveSecrets secrets{settings.GetString("cloudSaveKeyFiller"), settings.GetString("legacyDbKeyPrefix")};
    if (secrets.keyFiller.size() != 32 || secrets.dbKeyPrefix.size() != 13) {
        log::Warning("Cloud save: no key material in the settings; it stays off");
        return std::nullopt;
    }
    return secrets;
}

// --- The cipher ------------------------------------------------------------------------------------------------

namespace {

// Frees the context on each early return of Cipher, so its failure paths need no cleanup of their
// own.
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// CBC reads exactly one block, 16 bytes, from here, which is the length of the Iv text without its
// terminator. Deciphering needs the same value: another one garbles the first plain block, where
// the gzip header sits, and Gunzip then refuses the blob.
const unsigned char* IvBytes() { return reinterpret_cast<const unsigned char*>(Secret::Iv); }

Bytes Gzip(const std::string& plain) {
    z_stream stream{};
    // 15 window bits + 16: a gzip wrapper (RFC 1952), default level.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("gzip failed to start");
    }
    // deflateBound gives the worst-case size for this stream's settings, so the single deflate
    // call with Z_FINISH can complete. Any status but Z_STREAM_END therefore counts as a failure,
    // and the buffer is cut to total_out afterwards.
    Bytes out(deflateBound(&stream, uLong(plain.size())) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("gzip failed");
    out.resize(stream.total_out);
    return out;
}

// Returns text only for a gzip stream that reaches its end marker, which includes zlib's check of
// the trailing checksum and length. Empty or cut-off input gives none, never a partial text.
std::optional<std::string> Gunzip(const Bytes& packed) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return std::nullopt;
    std::string out;
    std::array<char, 64 * 1024> chunk{};
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = uInt(packed.size());
    int status = Z_OK;
    // Each round refills the same 64 KiB chunk and appends just the part inflate filled. When the
    // input runs out early, inflate can make no progress and returns Z_BUF_ERROR, which leaves the
    // loop, so a truncated blob cannot spin here.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = uInt(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk.data(), chunk.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

// Runs both directions; key and IV must match between them. OpenSSL's default padding applies: 100
// bytes in give 96 from the update and 16 from the final step, 112 in all, so 32 spare bytes are
// enough room.
std::optional<Bytes> Cipher(const Bytes& in, const Secret::Key& key, bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) return std::nullopt;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), IvBytes(), encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    Bytes out(in.size() + 32);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, in.data(), int(in.size())) != 1) return std::nullopt;
    int tail = 0;
    // When deciphering, this step checks the padding and fails for empty input, for a length that
    // is no multiple of 16 and usually for a wrong key. A wrong key can pass by chance, in which
    // case Gunzip is the second check.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &tail) != 1) return std::nullopt;
    out.resize(size_t(written + tail));
    return out;
}

}  // namespace

// With a 32-byte filler and a 10-character identifier, bytes 0 to 9 come from the identifier and
// 10 to 31 from the filler. A 40-character identifier supplies its last 32 and hides the filler
// entirely; an empty one leaves the filler alone. Changing this mapping makes existing blobs
// undecipherable.
Secret::Key Secret::GetAesKey(const std::string& keyFiller, const std::string& legacyIdentifier) {
    Key key{};
    std::copy_n(keyFiller.begin(), std::min(keyFiller.size(), key.size()), key.begin());
    const size_t take = std::min<size_t>(32, legacyIdentifier.size());
    std::copy_n(legacyIdentifier.end() - std::ptrdiff_t(take), take, key.begin());
    return key;
}

// Compression has to come before the cipher, since enciphered bytes hardly compress, and
// DecryptFromBytesToFile undoes the steps in reverse. Gzip and cipher failures throw as well;
// ForcePush catches them all.
Bytes Secret::EncryptFromFileToBytes(const fs::path& filename, const Key& key) {
    std::ifstream in(filename, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + filename.filename().string());
    std::stringstream text;
    text << in.rdbuf();
    auto sealed = Cipher(Gzip(text.str()), key, true);
    if (!sealed) throw std::runtime_error("cipher failed");
    return std::move(*sealed);
}

bool Secret::DecryptFromBytesToFile(const Bytes& encryptedBytes, const fs::path& decompressedFileName,
                                    const Key& key) {
    std::error_code error;
    const auto packed = Cipher(encryptedBytes, key, false);
    const auto plain = packed ? Gunzip(*packed) : std::nullopt;
    // The target is not opened for writing until both stages have succeeded, and a stale file from
    // an earlier run is removed, so a caller that sees true finds the complete new content.
    if (!plain) {
        fs::remove(decompressedFileName, error);
        return false;
    }
    std::ofstream out(decompressedFileName, std::ios::binary | std::ios::trunc);
    out.write(plain->data(), std::streamsize(plain->size()));
    // Closing before the test flushes the buffer, so a full disk shows up here as a failure
    // instead of passing unnoticed.
    out.close();
    if (!out) {
        fs::remove(decompressedFileName, error);
        return false;
    }
    return true;
}

std::string Secret::GetDbPassword(const std::string& dbKeyPrefix, const std::string& legacyIdentifier) {
    return dbKeyPrefix + legacyIdentifier;
}

// --- This machine's cloud save ------------------------------------------------------------------------------

namespace {

// An empty file gives an empty vector; none means that the file could not be opened.
std::optional<Bytes> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes beside the target and renames over it, so a failed write leaves the previous value in
// place. A folder that could not be created is not reported separately: opening the temporary file
// then fails.
bool WriteFile(const fs::path& path, const Bytes& bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // The dot in this suffix matters: SafeKey rejects names with a dot, so a leftover such as
    // "db.tmp" is not taken for a stored value when the folders are scanned.
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) return false;
    }
    fs::rename(temporary, path, error);
    return !error;
}

}  // namespace

LocalCloudSave::LocalCloudSave(fs::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    // With the error argument, a folder that does not exist yet yields no entries, so a first
    // start begins with an empty map.
    for (const auto& entry : fs::directory_iterator(folder_ / "local", error)) {
        const std::string key = entry.path().filename().string();
        if (!SafeKey(key)) continue;
        if (auto bytes = ReadFile(entry.path())) local_[key] = std::move(*bytes);
    }
}

// Keys become file names, so separators and dots must stay out; "db" passes while "../db" and
// "db.tmp" do not. Both folder scans apply the same test to the names they find.
bool LocalCloudSave::SafeKey(const std::string& key) {
    return !key.empty() && key.size() <= 64 &&
           std::all_of(key.begin(), key.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Asking also creates the cloud folder, so a fresh machine counts as available unless the folder
// cannot be made.
bool LocalCloudSave::IsAvailable() const {
    std::error_code error;
    fs::create_directories(folder_ / "cloud", error);
    return !error && fs::is_directory(folder_ / "cloud", error);
}

// Only raises a flag; Poll does the work. Several calls before the next Poll merge into one run
// with one completion event.
void LocalCloudSave::Synchronize() { pending_ = true; }

// Looks at the in-memory map alone, so a value that exists just in the cloud folder appears after
// a synchronisation has fetched it.
std::optional<Bytes> LocalCloudSave::ReadBytes(const std::string& key) const {
    const auto it = local_.find(key);
    if (it == local_.end()) return std::nullopt;
    return it->second;
}

void LocalCloudSave::StoreBytes(const std::string& key, Bytes value) {
    if (!SafeKey(key)) {
        log::Warning("Cloud save: refused the key '{}'", key);
        return;
    }
    // Memory is updated first and stays updated when the disk write fails; the next
    // synchronisation uploads from memory, so the value can still reach the cloud folder.
    local_[key] = std::move(value);
    if (!WriteFile(folder_ / "local" / key, local_[key])) log::Warning("Cloud save: local copy of {} not written", key);
}

void LocalCloudSave::StoreString(const std::string& key, const std::string& value) {
    StoreBytes(key, Bytes(value.begin(), value.end()));
}

// Uploading comes first, so for a key present on both sides the local value overwrites the cloud
// one. The second pass then only fetches keys missing from local_.
bool LocalCloudSave::RunSynchronisation() {
    bool ok = true;
    // WriteFile stands left of && so that it runs for every key even after one has failed;
    // swapped, the first failure would stop the remaining uploads.
    for (const auto& [key, bytes] : local_) ok = WriteFile(folder_ / "cloud" / key, bytes) && ok;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_ / "cloud", error)) {
        const std::string key = entry.path().filename().string();
        if (!SafeKey(key) || local_.contains(key)) continue;
        if (auto bytes = ReadFile(entry.path())) {
            local_[key] = *bytes;
            ok = WriteFile(folder_ / "local" / key, *bytes) && ok;
        }
    }
    return ok && !error;
}

void LocalCloudSave::Poll() {
    if (!pending_) return;
    // Cleared before the callbacks run, so a callback that asks for another synchronisation gets
    // it at the next Poll instead of losing the request.
    pending_ = false;
    const bool ok = IsAvailable() && RunSynchronisation();
    // The initial-data event is sent once per object, after the first successful run, and ahead of
    // the completion event. A failed run leaves it due for a later success.
    if (ok && !reportedInitial_ && onSavedDataChange) {
        reportedInitial_ = true;
        onSavedDataChange(int(SavedDataChangeReason::InitialSync));
    }
    if (onSynchronizeComplete) onSynchronizeComplete(ok);
}

// --- The component ---------------------------------------------------------------------------------------------

void GameNetworkCloudSaving::OnCreated() { service_->Instance = this; }

void GameNetworkCloudSaving::OnDestroyed() {
    // The check keeps a newer component registered when an older one is destroyed after it.
    if (service_->Instance == this) service_->Instance = nullptr;
}

// The kit has one slot for each event and the lambdas hold a bare this, so OnDisabled must empty
// the slots before the component goes away.
void GameNetworkCloudSaving::OnEnabled() {
    kit_->onSynchronizeComplete = [this](bool success) { OnSynchronizeComplete(success); };
    kit_->onUserChange = [this](const std::string& user, const std::string& error) { OnUserChange(user, error); };
    kit_->onSavedDataChange = [this](int reason) { OnSavedDataChange(reason); };
}

void GameNetworkCloudSaving::OnDisabled() {
    kit_->onSynchronizeComplete = nullptr;
    kit_->onUserChange = nullptr;
    kit_->onSavedDataChange = nullptr;
}

void GameNetworkCloudSaving::Update() { kit_->Poll(); }

// The processor answers at once when it is refused; otherwise it parks the callback in
// onSynchronizeResult_, and the answer arrives from OnSynchronizeComplete some frames later. The
// owned flag is shared by pointer because both lambdas are copied into std::function objects and
// must see the same value.
Routine GameNetworkCloudSaving::Synchronize(std::function<void(int)> onResult) {
    // Only the call that got the lock releases it; a refused one leaves the running call's release alone.
    auto owned = std::make_shared<bool>(false);
    std::function<void(std::function<void(int)>)> processor = [this, owned](std::function<void(int)> callback) {
        if (!kit_->IsAvailable()) {
            callback(kNotAvailable);
            return;
        }
        ImportantActionLock::Unlock release;
        if (!lock_->TryGetLock(ImportantActionLock::Reason::Network_CloudSaving_Synchronize, release)) {
            callback(kLockBusy);
            return;
        }
        *owned = true;
        // Release and callback are stored before the kit starts, so the completion event finds
        // them in place.
        unlock_ = std::move(release);
        onSynchronizeResult_ = std::move(callback);
        kit_->Synchronize();
    };
    std::function<void()> unlockStep = [this, owned] {
        if (!*owned) return;
        // Emptying the member while taking the release ensures that it runs at most once.
        if (auto release = std::exchange(unlock_, nullptr)) release();
    };
    Routine action = TakeImportantAction<int>(processor, onResult, unlockStep);
    co_await action;
}

void GameNetworkCloudSaving::OnSynchronizeComplete(bool success) {
    log::Info("Received synchronize finish callback.");
    log::Info("Status: {}", success ? "True" : "False");
    // The slot is emptied before the call, so the callback may start another synchronisation
    // without its new entry being wiped. A completion nobody waits for is only logged.
    if (auto pending = std::exchange(onSynchronizeResult_, nullptr)) pending(success ? kSuccess : kFailed);
}

void GameNetworkCloudSaving::OnUserChange(const std::string& user, const std::string&) {
    log::Info("CloudSaving: user {}", user);
}

// Every known reason returns from its case, so the error line after the switch is reached just for
// numbers outside the enum. The notice is started rather than awaited because this is a plain
// callback, not a routine.
void GameNetworkCloudSaving::OnSavedDataChange(int reason) {
    switch (CloudSaveKit::SavedDataChangeReason(reason)) {
        case CloudSaveKit::SavedDataChangeReason::ServerChange: log::Info("CloudSaving: Server data changed."); return;
        case CloudSaveKit::SavedDataChangeReason::InitialSync: log::Info("CloudSaving: Initial data fetched."); return;
        case CloudSaveKit::SavedDataChangeReason::QuotaViolation:
            log::Info("CloudSaving: Data fallback since data size exceed.");
            StartRoutine(ui_->Notice(ui_->Text("dialog_title_cloud_quota_violation"),
                                     ui_->Text("dialog_body_cloud_quota_violation")));
            return;
        case CloudSaveKit::SavedDataChangeReason::AccountChange: log::Info("CloudSaving: Account changed."); return;
    }
    log::Error("CloudSaving: saved-data change reason {} is out of range", reason);
}

// --- The service -----------------------------------------------------------------------------------------------

Secret::Key CloudSaving::Key() const {
    const std::string id = ports_.player && ports_.player->LocalPlayer ? ports_.player->LocalPlayer->LegacyIdentifier
                                                                       : std::string();
    return Secret::GetAesKey(ports_.secrets.keyFiller, id);
}

// Gives local wall-clock time, not UTC: 1,700,000,000,000 ms with an offset of 28,800 s becomes
// 1,700,028,800,000. A missing calendar leaves the time 0, and a missing device leaves both names
// empty.
CloudSaving::Meta CloudSaving::Now() const {
    Meta meta;
    const SavePorts& ports = ports_.save->ports;
    if (ports.calendar) {
        const std::int64_t now = ports.calendar->UnixMilliseconds();
        meta.updateTimeMs = now + std::int64_t{ports.calendar->UtcOffsetSecondsAt(now / 1000)} * 1000;
    }
    if (ports.device) {
        meta.deviceId = ports.device->uniqueIdentifier;
        meta.deviceModel = ports.device->model;
    }
    return meta;
}

double CloudSaving::TotalPlaySeconds() const { return PlaytimeStorage(*ports_.save).GetTotal().count(); }

std::string CloudSaving::FormatUpdateTime(std::int64_t localMilliseconds) {
    std::int64_t seconds = localMilliseconds / 1000;
    // Division truncates towards zero, so negative times with a remainder are moved down one
    // second: -1 ms becomes second -1 and prints 1969-12-31 23:59:59, not midnight of 1970.
    if (localMilliseconds < 0 && localMilliseconds % 1000 != 0) --seconds;
    // Clamp to what the calendar functions take; the earliest record shows the year 1.
    constexpr std::int64_t kYearOne = -62135596800;
    seconds = std::max(seconds, kYearOne);
    const std::time_t t = std::time_t(seconds);
    std::tm parts{};
    // The UTC conversion is right because the offset is already inside the value; localtime would
    // add it a second time.
    gmtime_r(&t, &parts);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                       parts.tm_hour, parts.tm_min, parts.tm_sec);
}

std::string CloudSaving::ShortDeviceId(const std::string& id) {
    return id.size() <= 4 ? id : id.substr(id.size() - 4);
}

void CloudSaving::MarkLocalDbChange() {
    DbVersionStorage(ports_.db->Db(), ports_.save->ports).Refresh();
    _isLocalDbChanged = true;
}

// Without a component the value is dropped silently. With one it goes to the kit's store, and
// sending it to the cloud is left to a later synchronisation.
void CloudSaving::Set(const std::string& key, const std::string& value) {
    if (Instance) Instance->Kit().StoreString(key, value);
}

Routine CloudSaving::Synchronize(std::function<void(bool)> onResult) {
    if (!Instance) {
        if (onResult) onResult(false);
        co_return;
    }
    // Compare with kSuccess explicitly: it is -1, while kLockBusy is 0, so the code must not be
    // read as a truth value. Busy, unavailable and failed all become false here.
    std::function<void(int)> done = [onResult](int code) {
        if (onResult) onResult(code == GameNetworkCloudSaving::kSuccess);
    };
    Routine sync = Instance->Synchronize(done);
    co_await sync;
}

// Each attempt writes its outcome through the pointer and judge reads it there. The flag must
// therefore outlive the routine; callers keep it in their own frame and await this one.
Routine CloudSaving::SynchronizeWithRetries(bool* succeeded) {
    *succeeded = false;
    std::function<Routine()> attempt = [this, succeeded] {
        return Synchronize([succeeded](bool ok) { *succeeded = ok; });
    };
    std::function<bool()> judge = [succeeded] { return *succeeded; };
    Routine retries = RetryableImportantAction(ports_.ui, 3, ports_.ui->Text("dialog_title_sync_failed"),
                                               ports_.ui->Text("dialog_body_ask_retry"), attempt, judge, {});
    co_await retries;
}

// The version record is refreshed while the database is open, so that the sealed file carries it,
// and the database is closed before the file is read. Without a component nothing is stored, and
// the synchronisation then reports false.
Routine CloudSaving::ForcePush(std::function<void(bool)> result) {
    DbLifetime& db = *ports_.db;
    DbVersionStorage(db.Db(), ports_.save->ports).Refresh();
    db.Close();
    bool syncSucceed = false;
    try {
        Bytes blob = Secret::EncryptFromFileToBytes(db.DbPath(), Key());
        if (Instance) Instance->Kit().StoreBytes(CloudDbKey, std::move(blob));
    } catch (const std::exception& e) {
        log::Error("Cloud save: the local save could not be sealed: {}", e.what());
        // Reopened on this path too, before the callback, so the caller gets a usable database
        // whether or not sealing worked.
        db.Open();
        if (result) result(false);
        co_return;
    }
    db.Open();
    Routine sync = SynchronizeWithRetries(&syncSucceed);
    co_await sync;
    if (result) result(syncSucceed);
}

// The caller must have closed the database and must open it again whatever the result. Deciphering
// goes to the stage path first, so a bad blob is noticed before the live file is touched.
bool CloudSaving::ReplaceWithCloudCopy() {
    DbLifetime& db = *ports_.db;
    const auto bytes = Instance ? Instance->Kit().ReadBytes(CloudDbKey) : std::nullopt;
    if (!bytes || !Secret::DecryptFromBytesToFile(*bytes, db.DbStagePath(), Key())) {
        log::Error("Cloud save: the cloud copy is missing or cannot be deciphered; the local save stays");
        return false;
    }
    std::error_code error;
    fs::remove(db.DbPath(), error);
    // The rename overwrites the error left by the remove, so a live file that was already absent
    // does not count as a failure.
    fs::rename(db.DbStagePath(), db.DbPath(), error);
    if (error) {
        log::Error("Cloud save: the cloud copy could not replace the local save: {}", error.message());
        return false;
    }
    return true;
}

// Uses the copy the kit already holds and runs no synchronisation itself. The database is left as
// it was found, open or closed, and the result is reported after that.
Routine CloudSaving::UpdateDbWithLocalCopy(std::function<void(bool)> result) {
    DbLifetime& db = *ports_.db;
    const bool wasOpen = db.IsOpen();
    if (wasOpen) db.Close();
    const bool replaced = ReplaceWithCloudCopy();
    if (wasOpen) db.Open();
    if (result) result(replaced);
    co_return;
}

Routine CloudSaving::TrySilentPush(std::function<void(bool)> onResult, bool isJustSynchronized) {
    DbLifetime& db = *ports_.db;
    const Meta localDbMeta = Now();
    // Must be read before the file swap below: the same call afterwards measures the cloud copy.
    const double localTotalPlayTime = TotalPlaySeconds();
    bool syncSucceed = false;
    if (!isJustSynchronized) {
        Routine sync = SynchronizeWithRetries(&syncSucceed);
        co_await sync;
        if (!syncSucceed) {
            if (onResult) onResult(false);
            co_return;
        }
    }

    // The cloud copy in place, the local file kept as the backup.
    db.Backup(db.DbBackupPath());
    db.Close();
    if (!ReplaceWithCloudCopy()) {
        db.Open();
        if (onResult) onResult(false);
        co_return;
    }
    db.Open();
    // From here the open database is the cloud copy. Each branch that keeps the local data must
    // call RecoverFromBackup before it finishes or pushes.
    const DbVersionRecord cloud = DbVersionStorage(db.Db(), ports_.save->ports).GetCurrent();
    const double cloudTotalPlayTime = TotalPlaySeconds();

    const bool sameDevice = cloud.deviceId == localDbMeta.deviceId && cloud.deviceModel == localDbMeta.deviceModel;
    if (sameDevice && cloud.updateTimeMs == localDbMeta.updateTimeMs && cloudTotalPlayTime == localTotalPlayTime) {
        log::Info("TrySilentPush: Local == CloudSaving, nothing todo.");
        db.RecoverFromBackup(db.DbBackupPath());
        if (onResult) onResult(true);
        co_return;
    }
    // A silent push needs the same device, a later local time and no less play time. With 7,200 s
    // played locally against 7,000 s in the cloud it pushes; with 6,900 s the player is asked,
    // since pushing would lose progress. Another device leads to the question even when the
    // figures agree.
    if (sameDevice && localDbMeta.updateTimeMs > cloud.updateTimeMs && localTotalPlayTime >= cloudTotalPlayTime) {
        log::Info("cloud: {} local: {}", FormatUpdateTime(cloud.updateTimeMs), FormatUpdateTime(localDbMeta.updateTimeMs));
        log::Info("TrySilentPush: Local > CloudSaving, force push.");
        db.RecoverFromBackup(db.DbBackupPath());
        // The synchronisation above may have left this true, so it is cleared before it takes the
        // push's outcome. Capturing it by reference works because the push is awaited within this
        // frame.
        syncSucceed = false;
        Routine push = ForcePush([&syncSucceed](bool ok) { syncSucceed = ok; });
        co_await push;
        if (onResult) onResult(syncSucceed);
        co_return;
    }
    log::Info("TrySilentPush: Local != CloudSaving, display choices.");

    OnlineUi& ui = *ports_.ui;
    // The flags passed in come from strict comparisons, so at most one side is marked green, and
    // equal values leave both plain.
    const auto timeText = [&ui](std::int64_t ms, bool later) {
        const std::string text = FormatUpdateTime(ms);
        return later ? "<color=green>" + text + ui.Text("dialog_body_later_save") + "</color>" : text;
    };
    const auto playText = [&ui](double seconds, bool more) {
        const std::string text = ui::ToLongStringRepr(seconds);
        return more ? "<color=green>" + text + ui.Text("dialog_body_more_play_save") + "</color>" : text;
    };
    SaveConflictTexts texts{
        .updateTimeCloud = timeText(cloud.updateTimeMs, cloud.updateTimeMs > localDbMeta.updateTimeMs),
        .playTimeCloud = playText(cloudTotalPlayTime, cloudTotalPlayTime > localTotalPlayTime),
        .deviceModelCloud = cloud.deviceModel,
        .deviceIdCloud = ShortDeviceId(cloud.deviceId),
        .updateTimeLocal = timeText(localDbMeta.updateTimeMs, localDbMeta.updateTimeMs > cloud.updateTimeMs),
        .playTimeLocal = playText(localTotalPlayTime, localTotalPlayTime > cloudTotalPlayTime),
        .deviceModelLocal = localDbMeta.deviceModel,
        .deviceIdLocal = ShortDeviceId(localDbMeta.deviceId)};
    // Only the local button changes this, so a dialog that ends without calling onLocal is treated
    // as the cloud choice.
    bool isPush = false;
    std::function<void()> onLocal = [&isPush] { isPush = true; };
    std::function<void()> onCloud = [] {};
    Routine dialog = ports_.conflictDialog
                         ? ports_.conflictDialog(texts, onLocal, onCloud)
                         : ui::Dialogs::SaveConflict(texts.updateTimeCloud, texts.playTimeCloud, texts.deviceModelCloud,
                                                     texts.deviceIdCloud, texts.updateTimeLocal, texts.playTimeLocal,
                                                     texts.deviceModelLocal, texts.deviceIdLocal, onLocal, onCloud);
    co_await dialog;
    if (isPush) {
        log::Info("TrySilentPush: Force push selected.");
        // ForcePush seals whatever file is live, which is still the cloud copy at this point;
        // without the recovery it would upload the cloud's own data again.
        db.RecoverFromBackup(db.DbBackupPath());
        Routine push = ForcePush([&syncSucceed](bool ok) { syncSucceed = ok; });
        co_await push;
    } else {
        log::Info("TrySilentPush: Stash & pull selected.");
        // Puts the kit's copy in place once more, replacing anything written to the open database
        // while the dialog was showing. Like ForcePush, it calls its callback on every path, so
        // syncSucceed no longer holds the earlier synchronisation's result.
        Routine pull = UpdateDbWithLocalCopy([&syncSucceed](bool ok) { syncSucceed = ok; });
        co_await pull;
    }
    if (onResult) onResult(syncSucceed);
}

}  // namespace zv
