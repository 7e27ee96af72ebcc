// The cloud copy of the old local save and the platform sign-in: the blob's cipher, pushing and pulling, the silent
// reconciliation and its conflict dialog, a copy that does not decipher, and the important-action lock they share.
#include <gtest/gtest.h>

#include <fstream>

#include "base/clock.h"
#include "core/save/db_lifetime.h"
#include "core/save/db_version_storage.h"
#include "core/save/legacy_db.h"
#include "core/save/save_state.h"
#include "engine/platform/device_info.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "online/client_fixture.h"
#include "online/host/busy_overlay.h"
#include "online/host/important_action_lock.h"
#include "online/signin/cloud_saving.h"
#include "online/signin/platform_user.h"
#include "server/backend_fixture.h"

namespace zv::online_testing {
namespace {

namespace fs = std::filesystem;

// A cloud save whose synchronisations succeed or fail as told, and report in the next frame.
class TestCloud final : public CloudSaveKit {
public:
    bool available = true;
    bool succeed = true;
    int syncs = 0;
    [[nodiscard]] bool IsAvailable() const override { return available; }
    // Only marks the request; the outcome comes from a later Poll, and calls made before that Poll
    // merge into one synchronisation.
    void Synchronize() override { pending = true; }
    // An absent key gives nullopt, which differs from a stored value of zero bytes.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& key) const override {
        const auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void StoreBytes(const std::string& key, std::vector<std::uint8_t> value) override { values[key] = std::move(value); }
    void StoreString(const std::string& key, const std::string& value) override {
        values[key] = std::vector<std::uint8_t>(value.begin(), value.end());
    }
    void Poll() override {
        if (!pending) return;
        // While held, the request stays pending, so letting go completes that same request. This
        // is how a test gets two synchronisations to overlap.
        if (hold) return;
        // Cleared before the callback runs, so a synchronisation requested from inside the
        // callback is kept for the next Poll.
        pending = false;
        // Failed synchronisations count too.
        ++syncs;
        if (onSynchronizeComplete) onSynchronizeComplete(succeed);
    }
    std::map<std::string, std::vector<std::uint8_t>> values;
    bool pending = false;
    bool hold = false;
};

// Wires the service and its component to a real database file in a fresh folder, a cloud under the
// test's control and a dialog that answers itself. Tests set up a situation with Stamp and
// UploadAsIs, drive one routine with Run, then read the outcome from Version, the files and the
// recorded dialogs.
class CloudSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshFolder("cloud");
        fs::create_directories(folder);
        device.uniqueIdentifier = "device-0000-1111-ab12";
        device.model = "Desk PC";
        // The database's version record is stamped through these ports, so tests can compare it
        // with `device` and `calendar` exactly.
        save.ports.device = &device;
        save.ports.calendar = &calendar;
        db = std::make_unique<DbLifetime>(folder, save);
        db->Open();
        // The legacy identifier goes into the cipher key. UploadAsIs uses the same identifier and
        // filler; with a different pair the service could not open what it uploads.
        player.LocalPlayer = LocalPlayerRecord{.Id = "p1", .DisplayName = "Mira", .LegacyIdentifier = "legacy-p1"};
        service = std::make_unique<CloudSaving>(CloudSavingPorts{
            .db = db.get(), .save = &save, .player = &player, .ui = &ui,
            .secrets = {.keyFiller = "Q7I2K0J5G9P7E0V8K9A1N3P3D2A2P3LP", .dbKeyPrefix = "ZVLEGACYSAVE1"},
            .conflictDialog = [this](SaveConflictTexts texts, std::function<void()> onLocal, std::function<void()> onCloud) {
                // Keeps the texts for the test and answers at once. The cloud side is chosen
                // unless `chooseLocal` is set.
                conflicts.push_back(texts);
                (chooseLocal ? onLocal : onCloud)();
                return Dismissed();
            }});
        Object& object = world.CreateObject("Cloud");
        component = &object.AddComponent<GameNetworkCloudSaving>(*service, cloud, lock, ui);
        world.Step(0.0);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so the world would outlive the service, cloud
        // and lock that the component works with. The component is therefore removed here, while
        // they still exist.
        world.Destroy(component->GetObject());
        world.Step(0.0);
        // The database lets go of its file before the folder is deleted.
        db.reset();
        fs::remove_all(folder);
    }
    // Gives up after 200 frames, about 3.3 simulated seconds, and returns false if the routine is
    // still running, so a stuck routine fails the test instead of hanging it. The calendar does
    // not move with these frames; a test advances it itself.
    bool Run(Routine routine) {
        RoutineHandle handle = component->StartRoutine(std::move(routine));
        for (int i = 0; i < 200 && handle.Running(); ++i) world.Step(1.0 / 60);
        return !handle.Running();
    }
    // Rewrites the version record as if the named device had saved at that time, which is how
    // tests make a copy look foreign, old or recognisable.
    void Stamp(std::int64_t ms, std::string id, std::string model) {
        DbVersionStorage(db->Db(), save.ports).UpdateRecord({ms, std::move(id), std::move(model)});
    }
    DbVersionRecord Version() { return DbVersionStorage(db->Db(), save.ports).GetCurrent(); }
    // Puts the live file's current state into the cloud under this player's key, as another device would have.
    void UploadAsIs() {
        // Closed around the read, so the file holds the latest stamp when it is enciphered.
        db->Close();
        cloud.values["db"] = Secret::EncryptFromFileToBytes(db->DbPath(), Secret::GetAesKey(
                                                                             "Q7I2K0J5G9P7E0V8K9A1N3P3D2A2P3LP",
                                                                             "legacy-p1"));
        db->Open();
    }

    ManualClock clock;
    World world{clock};
    fs::path folder;
    DeviceInfo device;
    ManualCalendar calendar{1'700'000'000'000};
    SaveState save;
    std::unique_ptr<DbLifetime> db;
    PlatformUser player;
    RecordingUi ui;
    ProcessingAnimationController overlay;
    ImportantActionLock lock{overlay};
    TestCloud cloud;
    std::unique_ptr<CloudSaving> service;
    // Owned by its object in the world and valid until TearDown destroys that object.
    GameNetworkCloudSaving* component = nullptr;
    std::vector<SaveConflictTexts> conflicts;
    bool chooseLocal = false;
};

TEST(CloudSecret, KeyTakesTheIdentifiersTailAndBlobsRoundTrip) {
    const std::string filler = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    // A short identifier replaces the start of the filler: "xyz" takes the place of "ABC" and the
    // other 29 characters stay, which makes 32.
    const auto shortKey = Secret::GetAesKey(filler, "xyz");
    EXPECT_EQ(std::string(shortKey.begin(), shortKey.end()), "xyzDEFGHIJKLMNOPQRSTUVWXYZ012345");
    // At 40 characters this is longer than the key, so its first 8 are dropped and the last 32 are
    // used; nothing of the filler remains.
    const std::string longId = "0123456789abcdefghijklmnopqrstuvwxyzLAST";
    const auto longKey = Secret::GetAesKey(filler, longId);
    EXPECT_EQ(std::string(longKey.begin(), longKey.end()), longId.substr(longId.size() - 32));
    EXPECT_EQ(Secret::GetDbPassword("PREFIX", "id"), "PREFIXid");

    const fs::path folder = FreshFolder("secret");
    fs::create_directories(folder);
    const fs::path plain = folder / "plain.bin";
    // The explicit length of 21 is needed because a string built from the bare literal would end
    // at the zero after 9 characters. The empty file is the other edge case.
    for (const std::string& content : {std::string(), std::string("save data\0with a zero", 21)}) {
        { std::ofstream(plain, std::ios::binary) << content; }
        const auto blob = Secret::EncryptFromFileToBytes(plain, shortKey);
        // The cipher works in whole blocks of 16 bytes, so the 21 bytes cannot come out at their
        // own length.
        EXPECT_EQ(blob.size() % 16, 0u);
        ASSERT_TRUE(Secret::DecryptFromBytesToFile(blob, folder / "out.bin", shortKey));
        std::ifstream in(folder / "out.bin", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
        // Another player's key does not open it, and leaves no file behind.
        EXPECT_FALSE(Secret::DecryptFromBytesToFile(blob, folder / "other.bin", longKey));
        EXPECT_FALSE(fs::exists(folder / "other.bin"));
    }
    fs::remove_all(folder);
}

TEST(CloudSecret, KeyMaterialComesFromTheSettings) {
    // Without the settings there is no key material at all, rather than material with empty parts.
    EXPECT_FALSE(CloudSaveSecrets::FromSettings(Settings{}));
    // A filler of 5 characters is refused even though the prefix is present; the one of 32 below
    // is accepted.
    EXPECT_FALSE(CloudSaveSecrets::FromSettings(
        Settings(nlohmann::ordered_json{{"cloudSaveKeyFiller", "short"}, {"legacyDbKeyPrefix", "ZVLEGACYSAVE1"}})));
    const auto secrets = CloudSaveSecrets::FromSettings(Settings(nlohmann::ordered_json{
        {"cloudSaveKeyFiller", "Q7I2K0J5G9P7E0V8K9A1N3P3D2A2P3LP"}, {"legacyDbKeyPrefix", "ZVLEGACYSAVE1"}}));
    ASSERT_TRUE(secrets);
    EXPECT_EQ(secrets->dbKeyPrefix, "ZVLEGACYSAVE1");
}

TEST_F(CloudSaveTest, PushThenPullBringsTheCloudCopyBack) {
    bool pushed = false;
    ASSERT_TRUE(Run(service->ForcePush([&](bool ok) { pushed = ok; })));
    EXPECT_TRUE(pushed);
    EXPECT_EQ(cloud.syncs, 1);
    EXPECT_FALSE(lock.IsLocked());
    const DbVersionRecord uploaded = Version();
    EXPECT_EQ(uploaded.deviceId, device.uniqueIdentifier);
    // Overwrites the local record with a foreign one, so the equality at the end can hold only if
    // the pull really replaced the database.
    Stamp(5, "somewhere-else", "Other");
    bool pulled = false;
    ASSERT_TRUE(Run(service->UpdateDbWithLocalCopy([&](bool ok) { pulled = ok; })));
    EXPECT_TRUE(pulled);
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(Version(), uploaded);
}

TEST_F(CloudSaveTest, CopyFromThisDeviceEarlierIsPushedWithoutADialog) {
    bool pushed = false;
    ASSERT_TRUE(Run(service->ForcePush([&](bool ok) { pushed = ok; })));
    // One minute later, so the stamp of the second push differs from that of the first.
    calendar.Advance(60'000);
    bool result = false;
    // Passing true skips the synchronisation that would otherwise come first. The count below is
    // thus one for ForcePush and one for this push.
    ASSERT_TRUE(Run(service->TrySilentPush([&](bool ok) { result = ok; }, true)));
    EXPECT_TRUE(result);
    EXPECT_TRUE(conflicts.empty());
    EXPECT_EQ(cloud.syncs, 2);  // only the push's own synchronisation
    EXPECT_EQ(Version().updateTimeMs, calendar.UnixMilliseconds());
}

TEST_F(CloudSaveTest, CopyFromAnotherDeviceAsksAndTheCloudChoiceKeepsTheLocalAsBackup) {
    // The cloud copy is made first, as another device's save of one hour ago. The local record is
    // then set to this device, two hours ago, so the two disagree on the device.
    Stamp(calendar.UnixMilliseconds() - 3'600'000, "phone-9999-zz77", "Pocket");
    UploadAsIs();
    Stamp(calendar.UnixMilliseconds() - 7'200'000, device.uniqueIdentifier, device.model);
    bool result = false;
    ASSERT_TRUE(Run(service->TrySilentPush([&](bool ok) { result = ok; }, true)));
    ASSERT_EQ(conflicts.size(), 1u);
    const SaveConflictTexts& t = conflicts[0];
    // The dialog shows only the last four characters of a device id: "phone-9999-zz77" becomes
    // "zz77".
    EXPECT_EQ(t.deviceIdCloud, "zz77");
    EXPECT_EQ(t.deviceIdLocal, "ab12");
    EXPECT_EQ(t.deviceModelCloud, "Pocket");
    EXPECT_EQ(t.playTimeCloud, t.playTimeLocal);  // equal: neither is green
    EXPECT_EQ(t.playTimeCloud.find("<color"), std::string::npos);
    // The stored records say two hours ago for the local side and one hour for the cloud, yet the
    // local side gets the later mark, because its time is taken as the present.
    EXPECT_EQ(t.updateTimeLocal.find("<color=green>"), 0u);  // the local stamp is now
    EXPECT_NE(t.updateTimeLocal.find("[dialog_body_later_save]"), std::string::npos);
    EXPECT_TRUE(result);
    // The cloud choice makes the other device's record the live one, while the replaced local file
    // stays as the backup.
    EXPECT_EQ(Version().deviceId, "phone-9999-zz77");
    EXPECT_TRUE(fs::exists(db->DbBackupPath()));

    // The local choice puts the former file back and pushes it.
    chooseLocal = true;
    Stamp(calendar.UnixMilliseconds() - 3'600'000, "phone-9999-zz77", "Pocket");
    UploadAsIs();
    // The id is this device's but the model is wrong on purpose: the id then proves that the local
    // file came back, and the corrected model that the push stamped it again.
    Stamp(1, device.uniqueIdentifier, "Other model");
    ASSERT_TRUE(Run(service->TrySilentPush([&](bool ok) { result = ok; }, true)));
    EXPECT_TRUE(result);
    EXPECT_EQ(Version().deviceId, device.uniqueIdentifier);
    EXPECT_EQ(Version().deviceModel, device.model);  // stamped again by the push
}

TEST_F(CloudSaveTest, UndecipherableCloudCopyKeepsTheLocalFileAndReportsFalse) {
    // The time 42 marks the local file; finding it again later shows that the file was not
    // replaced.
    Stamp(42, "mine", "Desk PC");
    // 48 bytes are three whole cipher blocks, so the length alone does not give the copy away and
    // it has to fail in deciphering.
    cloud.values["db"] = std::vector<std::uint8_t>(48, 0x5A);
    // Starts as true, so the false checked below can come only from the callback.
    bool result = true;
    ASSERT_TRUE(Run(service->TrySilentPush([&](bool ok) { result = ok; }, true)));
    EXPECT_FALSE(result);
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(Version().updateTimeMs, 42);
    // A failed attempt must not leave its staged file behind.
    EXPECT_FALSE(fs::exists(db->DbStagePath()));
    result = true;
    ASSERT_TRUE(Run(service->UpdateDbWithLocalCopy([&](bool ok) { result = ok; })));
    EXPECT_FALSE(result);
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(Version().updateTimeMs, 42);
    // Closed before, closed after.
    db->Close();
    // A pull returns the database to the state it found, even when it fails: open in the run
    // above, closed in this one.
    ASSERT_TRUE(Run(service->UpdateDbWithLocalCopy([&](bool ok) { result = ok; })));
    EXPECT_FALSE(db->IsOpen());
    db->Open();
}

TEST_F(CloudSaveTest, FailedSynchronisationAsksToRetryAndTouchesNoFile) {
    Stamp(42, "mine", "Desk PC");
    cloud.succeed = false;
    // The first answer asks for a retry and the second declines, which gives two synchronisations
    // and two questions.
    ui.answers = {true, false};
    bool result = true;
    // With false the routine synchronises before it compares anything, so a failure ends it before
    // any file is touched.
    ASSERT_TRUE(Run(service->TrySilentPush([&](bool ok) { result = ok; }, false)));
    EXPECT_FALSE(result);
    EXPECT_EQ(cloud.syncs, 2);
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(ui.questions[0].title, "[dialog_title_sync_failed]");
    EXPECT_EQ(Version().updateTimeMs, 42);
    // A backup is made when the local file is about to be replaced; having none shows that the
    // routine never got that far.
    EXPECT_FALSE(fs::exists(db->DbBackupPath()));
}

TEST_F(CloudSaveTest, SecondSynchronisationWhileOneRunsIsRefusedAndTheFirstStillReleases) {
    // Keeps the first synchronisation waiting with the lock taken while the second one is tried.
    cloud.hold = true;
    std::vector<int> codes;
    RoutineHandle first = component->StartRoutine(component->Synchronize([&](int code) { codes.push_back(code); }));
    world.Step(1.0 / 60);
    EXPECT_TRUE(lock.IsLocked());
    ASSERT_TRUE(Run(component->Synchronize([&](int code) { codes.push_back(code); })));
    EXPECT_EQ(codes, std::vector<int>{GameNetworkCloudSaving::kLockBusy});
    // The refused call never owned the lock, so it must not release it on its way out; otherwise a
    // third could start beside the first.
    EXPECT_TRUE(lock.IsLocked());
    cloud.hold = false;
    for (int i = 0; i < 5; ++i) world.Step(1.0 / 60);
    EXPECT_FALSE(first.Running());
    // The refusal is reported first because it ends at once, and the held call reports success
    // only after it is let go.
    EXPECT_EQ(codes, (std::vector<int>{GameNetworkCloudSaving::kLockBusy, GameNetworkCloudSaving::kSuccess}));
    EXPECT_FALSE(lock.IsLocked());
    // With the cloud unavailable the call still ends and reports a code of its own, so callers can
    // tell this from a busy lock.
    cloud.available = false;
    codes.clear();
    ASSERT_TRUE(Run(component->Synchronize([&](int code) { codes.push_back(code); })));
    EXPECT_EQ(codes, std::vector<int>{GameNetworkCloudSaving::kNotAvailable});
}

TEST_F(CloudSaveTest, QuotaViolationShowsItsNotice) {
    cloud.onSavedDataChange(int(CloudSaveKit::SavedDataChangeReason::QuotaViolation));
    // The handler takes a plain integer, so a value it has no notice for can arrive. It must be
    // ignored: two calls leave one notice.
    cloud.onSavedDataChange(99);
    world.Step(1.0 / 60);
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0].title, "[dialog_title_cloud_quota_violation]");
}

TEST(LocalCloudSave, SynchronisationCarriesValuesToAnotherDeviceOfTheSameFolder) {
    const fs::path folder = FreshFolder("localcloud");
    LocalCloudSave first(folder / "a");
    std::vector<bool> done;
    first.onSynchronizeComplete = [&](bool ok) { done.push_back(ok); };
    first.StoreBytes("db", {1, 2, 3});
    first.StoreBytes("../escape", {9});  // refused: keys name no path
    first.Synchronize();
    // The completion callback is expected from Poll, so each synchronisation here is followed by
    // one.
    first.Poll();
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_FALSE(fs::exists(folder / "a" / "escape"));
    // A second device sharing the cloud folder fetches the value it lacks.
    fs::create_directories(folder / "b");
    // The link makes the two devices share only the cloud part. Their local copies stay in
    // separate folders, which is why the second reads nothing until it has synchronised.
    fs::create_directory_symlink(folder / "a" / "cloud", folder / "b" / "cloud");
    LocalCloudSave second(folder / "b");
    EXPECT_FALSE(second.ReadBytes("db"));
    second.Synchronize();
    second.Poll();
    EXPECT_EQ(second.ReadBytes("db"), (std::vector<std::uint8_t>{1, 2, 3}));
    // The local copy survives a restart.
    LocalCloudSave again(folder / "b");
    // Nothing was synchronised on this instance, so the bytes can come only from what the second
    // one wrote to its folder.
    EXPECT_EQ(again.ReadBytes("db"), (std::vector<std::uint8_t>{1, 2, 3}));
    fs::remove_all(folder);
}

// --- The platform sign-in ----------------------------------------------------------------------------------

class TestServices final : public GameServicesKit {
public:
    // Only counts the attempt. The outcome comes when a test calls Answer, which lets it look at
    // the state in between.
    void SignIn() override { ++signIns; }
    void SignOut() override { signedOut = true; }
    void Poll() override {
        if (signedOut && onSignedOut) {
            // Reset before the callback, so one sign-out is reported once. If no callback is
            // attached yet, the flag stays set and the report waits for a later Poll.
            signedOut = false;
            onSignedOut();
        }
    }
    void Answer(AuthStatus status, std::optional<LocalPlayerRecord> record, std::optional<std::string> error) {
        onAuthStatus(status, std::move(record), std::move(error));
    }
    int signIns = 0;
    bool signedOut = false;
};

// Runs the platform sign-in against services that answer on command. The player record lives in
// `slot`, apart from the component, so tests start its routines through the component and read the
// result from the slot.
class PlatformUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        Object& object = world.CreateObject("Platform");
        component = &object.AddComponent<GameNetworkPlatformUser>(slot, services, lock);
        world.Step(0.0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 60);
    }
    ManualClock clock;
    World world{clock};
    PlatformUser slot;
    TestServices services;
    ProcessingAnimationController overlay;
    ImportantActionLock lock{overlay};
    RecordingUi ui;
    GameNetworkPlatformUser* component = nullptr;
};

TEST_F(PlatformUserTest, FirstAttemptSignsInWithoutADialog) {
    std::optional<std::pair<bool, std::optional<LocalPlayerRecord>>> result;
    RoutineHandle run = component->StartRoutine(slot.Initialize(ui, [&](bool ok, std::optional<LocalPlayerRecord> r) {
        result.emplace(ok, std::move(r));
    }));
    // No frame has run yet: starting the routine already carries it as far as the sign-in call, so
    // the test can answer straight away.
    EXPECT_EQ(services.signIns, 1);
    // An intermediate status: it must neither end the wait nor call back.
    services.Answer(GameServicesKit::AuthStatus::Authenticating, std::nullopt, std::nullopt);
    Frames(3);
    EXPECT_FALSE(result);  // still waiting
    services.Answer(GameServicesKit::AuthStatus::Authenticated,
                    LocalPlayerRecord{.Id = "7", .DisplayName = "Mira", .LegacyIdentifier = "L7"}, std::nullopt);
    Frames(3);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->first);
    EXPECT_EQ(result->second->DisplayName, "Mira");
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(slot.DisplayName(), "Mira");
    // A later failure keeps the record and the availability.
    RoutineHandle again = component->StartRoutine(slot.Authenticate());
    // The failure brings no record, and the checks below make sure that this does not wipe the one
    // obtained earlier.
    services.Answer(GameServicesKit::AuthStatus::NotAvailable, std::nullopt, std::string("offline"));
    Frames(3);
    EXPECT_TRUE(slot.IsAvailable);
    EXPECT_EQ(slot.LocalPlayer->Id, "7");
}

TEST_F(PlatformUserTest, DecliningTheRetryEndsWithTheLimitNoticeAndNoRecord) {
    std::optional<bool> available;
    // Declines the one retry offered, so a single failed attempt is enough to finish.
    ui.answers = {false};
    RoutineHandle run = component->StartRoutine(
        slot.Initialize(ui, [&](bool ok, std::optional<LocalPlayerRecord>) { available = ok; }));
    services.Answer(GameServicesKit::AuthStatus::NotAvailable, std::nullopt, std::string("no account"));
    Frames(5);
    ASSERT_TRUE(available);
    EXPECT_FALSE(*available);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].title, "[dialog_title_fetch_player_info_failed]");
    ASSERT_EQ(ui.notices.size(), 1u);
    // Declining ends in the same notice as using up the retries.
    EXPECT_EQ(ui.notices[0].body, "[dialog_body_retry_3_exceed]");
    // Without a player record the display name falls back to a fixed text instead of being empty.
    EXPECT_EQ(slot.DisplayName(), "TESTER");
    // Sign-out reports through its callback and frees the lock.
    std::optional<int> code;
    RoutineHandle out = component->StartRoutine(component->SignOut([&](int c, std::optional<LocalPlayerRecord>) { code = c; }));
    // The fake reports the sign-out from its Poll and not from SignOut itself, so the routine
    // needs frames to finish.
    Frames(3);
    EXPECT_EQ(code, GameNetworkPlatformUser::kSuccess);
    EXPECT_FALSE(lock.IsLocked());
}

TEST(LocalGameServices, MakesOnePlayerForTheDevice) {
    Preferences prefs;
    LocalGameServices services(prefs, std::string("Oriel"));
    std::vector<LocalPlayerRecord> seen;
    services.onAuthStatus = [&](GameServicesKit::AuthStatus status, std::optional<LocalPlayerRecord> record,
                                std::optional<std::string>) {
        // Other statuses are passed over, so the count below is of completed sign-ins. Reading the
        // record relies on a completed sign-in carrying one.
        if (status == GameServicesKit::AuthStatus::Authenticated) seen.push_back(*record);
    };
    services.SignIn();
    services.Poll();
    services.SignIn();
    services.Poll();
    ASSERT_EQ(seen.size(), 2u);
    // The second sign-in must find the player made by the first; a fresh id each time would turn
    // one device into several players.
    EXPECT_EQ(seen[0].Id, seen[1].Id);
    EXPECT_EQ(seen[0].DisplayName, "Oriel");
    EXPECT_EQ(seen[0].Id.size(), 36u);
}

}  // namespace
}  // namespace zv::online_testing
