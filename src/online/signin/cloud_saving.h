// The cloud copy of the old local save: the file, gzip-compressed and AES-256-CBC enciphered under a key made from
// the signed-in platform player, kept under "db" in the platform's cloud key-value save; bringing it back; and
// reconciling the two copies, asking the player only when the version records cannot decide.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace zv {

class Calendar;
class DbLifetime;
class ImportantActionLock;
class OnlineUi;
class PlatformUser;
class Settings;
struct DeviceInfo;
struct SaveState;

// The key material. Both values are settings ("cloudSaveKeyFiller", "legacyDbKeyPrefix"): 32 and 13 ASCII
// characters.
struct CloudSaveSecrets {
    std::string keyFiller;
    std::string dbKeyPrefix;
    // Both from the settings; none when either is missing or not of its length (the cloud save then stays off).
    [[nodiscard]] static std::optional<CloudSaveSecrets> FromSettings(const Settings& settings);
};

class Secret {
public:
    static constexpr const char* Iv = "8064219375102486";
    using Key = std::array<std::uint8_t, 32>;

    // The filler's bytes with the last min(32, length) bytes of the identifier copied over their start.
    [[nodiscard]] static Key GetAesKey(const std::string& keyFiller, const std::string& legacyIdentifier);
    // gzip of the whole file, enciphered; nothing before the cipher text. Throws std::runtime_error when the file
    // cannot be read.
    [[nodiscard]] static std::vector<std::uint8_t> EncryptFromFileToBytes(const std::filesystem::path& filename,
                                                                         const Key& key);
    // Writes the plain file of a blob. False, with the target removed, when the blob does not decipher or its
    // gzip stream is not whole.
    static bool DecryptFromBytesToFile(const std::vector<std::uint8_t>& encryptedBytes,
                                       const std::filesystem::path& decompressedFileName, const Key& key);
    [[nodiscard]] static std::string GetDbPassword(const std::string& dbKeyPrefix, const std::string& legacyIdentifier);
};

// The device-services kit's cloud key-value save.
class CloudSaveKit {
public:
    enum class SavedDataChangeReason : int { ServerChange = 0, InitialSync = 1, QuotaViolation = 2, AccountChange = 3 };
    virtual ~CloudSaveKit() = default;
    [[nodiscard]] virtual bool IsAvailable() const = 0;
    // Starts at once; onSynchronizeComplete follows later.
    virtual void Synchronize() = 0;
    [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& key) const = 0;
    virtual void StoreBytes(const std::string& key, std::vector<std::uint8_t> value) = 0;
    virtual void StoreString(const std::string& key, const std::string& value) = 0;
    // Delivers pending events; called every frame by the component.
    virtual void Poll() {}

    std::function<void(bool success)> onSynchronizeComplete;
    std::function<void(const std::string& user, const std::string& error)> onUserChange;
    std::function<void(int reason)> onSavedDataChange;
};

// This machine's cloud save: the local copy in FOLDER/local, the "cloud" in FOLDER/cloud; a synchronisation
// uploads every local value and fetches those the device lacks, and reports in the next frame.
class LocalCloudSave final : public CloudSaveKit {
public:
    explicit LocalCloudSave(std::filesystem::path folder);
    [[nodiscard]] bool IsAvailable() const override;
    void Synchronize() override;
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& key) const override;
    void StoreBytes(const std::string& key, std::vector<std::uint8_t> value) override;
    void StoreString(const std::string& key, const std::string& value) override;
    void Poll() override;

private:
    [[nodiscard]] bool RunSynchronisation();
    [[nodiscard]] static bool SafeKey(const std::string& key);

    std::filesystem::path folder_;
    std::map<std::string, std::vector<std::uint8_t>> local_;
    bool pending_ = false;
    bool reportedInitial_ = false;
};

class GameNetworkCloudSaving;

// The save-conflict dialog's eight texts, in the order the dialog shows them.
struct SaveConflictTexts {
    std::string updateTimeCloud, playTimeCloud, deviceModelCloud, deviceIdCloud;
    std::string updateTimeLocal, playTimeLocal, deviceModelLocal, deviceIdLocal;
};
using SaveConflictDialog =
    std::function<Routine(SaveConflictTexts texts, std::function<void()> onLocal, std::function<void()> onCloud)>;

struct CloudSavingPorts {
    DbLifetime* db = nullptr;
    SaveState* save = nullptr;  // the play time, and the calendar and device of the version record
    PlatformUser* player = nullptr;
    OnlineUi* ui = nullptr;
    CloudSaveSecrets secrets;
    SaveConflictDialog conflictDialog;  // none: the game's dialog host
};

class CloudSaving {
public:
    static constexpr const char* CloudDbKey = "db";
    explicit CloudSaving(CloudSavingPorts ports) : ports_(std::move(ports)) {}

    GameNetworkCloudSaving* Instance = nullptr;  // set when the component starts
    bool _isLocalDbChanged = false;

    Routine Synchronize(std::function<void(bool)> onResult);
    Routine ForcePush(std::function<void(bool)> result);
    Routine UpdateDbWithLocalCopy(std::function<void(bool)> result);
    Routine TrySilentPush(std::function<void(bool)> onResult, bool isJustSynchronized);
    void MarkLocalDbChange();
    void Set(const std::string& key, const std::string& value);

    // "{0:yyyy-MM-dd HH:mm:ss}" of a local wall-clock time in milliseconds.
    [[nodiscard]] static std::string FormatUpdateTime(std::int64_t localMilliseconds);
    // The last four characters, or the whole identifier when shorter.
    [[nodiscard]] static std::string ShortDeviceId(const std::string& id);

private:
    struct Meta {
        std::int64_t updateTimeMs = 0;
        std::string deviceId, deviceModel;
    };
    [[nodiscard]] Secret::Key Key() const;
    [[nodiscard]] Meta Now() const;
    [[nodiscard]] double TotalPlaySeconds() const;
    // Deciphers the cloud copy into the stage file and moves it over the live file. False, with the live file
    // untouched, when there is no copy or it does not decipher.
    [[nodiscard]] bool ReplaceWithCloudCopy();
    Routine SynchronizeWithRetries(bool* succeeded);

    CloudSavingPorts ports_;
};

class GameNetworkCloudSaving : public Component {
public:
    static constexpr int kSuccess = -1;
    static constexpr int kLockBusy = 0;
    static constexpr int kNotAvailable = 1;
    static constexpr int kFailed = 2;

    GameNetworkCloudSaving(CloudSaving& service, CloudSaveKit& kit, ImportantActionLock& lock, OnlineUi& ui)
        : service_(&service), kit_(&kit), lock_(&lock), ui_(&ui) {}

    Routine Synchronize(std::function<void(int)> onResult);
    void OnSynchronizeComplete(bool success);
    void OnUserChange(const std::string& user, const std::string& error);
    void OnSavedDataChange(int reason);
    [[nodiscard]] CloudSaveKit& Kit() const { return *kit_; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void Update() override;

private:
    CloudSaving* service_;
    CloudSaveKit* kit_;
    ImportantActionLock* lock_;
    OnlineUi* ui_;
    std::function<void()> unlock_;
    std::function<void(int)> onSynchronizeResult_;
};

}  // namespace zv
