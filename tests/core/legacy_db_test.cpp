/*
 * Runs rows of the old SQLite save through LegacyDb and MigrateLite2KV into a SaveState, and
 * exercises DbLifetime's opening, backup, recovery and checking of that file. The fixture's Write
 * puts raw SQL into the file at lifetime.DbPath(); a test then opens it, migrates or copies it,
 * and reads the result back through the storages of a StorageService. The service and the lifetime
 * share one SaveState, so what migration writes is visible through both. Each test has its own
 * folder, which TearDown deletes.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/clock.h"
#include "base/durable_file.h"
#include "core/save/db_lifetime.h"
#include "core/save/legacy_db.h"
#include "core/save/migrate_lite2kv.h"
#include "core/save/save_ports.h"
#include "engine/platform/device_info.h"

namespace zv {
namespace {

DeviceInfo FixedDevice() {
    DeviceInfo device;
    device.uniqueIdentifier = "dev-1";
    device.model = "Model X";
    return device;
}

// Needs a running test, because current_test_info() is null outside one; the fixture's member
// initialiser meets that. The random number keeps repeated or parallel runs of the same test
// apart.
std::filesystem::path FreshFolder() {
    auto folder = std::filesystem::temp_directory_path() /
                  ("zv_legacy_" + std::to_string(std::random_device{}()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    return folder;
}

class LegacyDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        // MarkModify stamps its version record from these ports, so they must be set before a test
        // calls it. They point at fixture members, which live as long as the test.
        save.ports.device = &device;
        save.ports.calendar = &calendar;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes documents the way the old game did, straight into the file.
    void Write(const std::string& sql) {
        { auto created = LegacyDb::Open(lifetime.DbPath()); }
        // OPEN_READWRITE without the create flag fails on an absent file, so the LegacyDb::Open
        // above must first make the file and the tables the SQL names. Its braces close that
        // connection before this one opens.
        SQLite::Database db(lifetime.DbPath().string(), SQLite::OPEN_READWRITE);
        db.exec(sql);
    }

    // Members are built in declaration order: lifetime takes folder and save, and service takes
    // the address of save, so both must stay above them.
    std::filesystem::path folder = FreshFolder();
    SaveState save;
    DeviceInfo device = FixedDevice();
    ManualCalendar calendar{1'700'000'000'000, 3600};
    DbLifetime lifetime{folder, save};
    // Has no database behind it, so the storages kept in the save work here, while DbVersion()
    // throws. Tests that need the version document go through lifetime.OwnService().
    StorageService service{&save, nullptr};
};

TEST_F(LegacyDbTest, MigratesEveryCollection) {
    service.TrackUnlock().Unlock("/s/t", 2);  // 1024 + 2 already in the save
    Write(R"sql(
        INSERT INTO dict VALUES ('dataParticle', '120'), ('navidata', '7'), ('ratio', '0.5'), ('name', '"kai"'),
                                ('flag', 'true'), ('gone', 'null');
        INSERT INTO gotReward VALUES ('r1'), ('r2');
        INSERT INTO playtime (chartAddress, playtimeSecs) VALUES ('/s/t/massive', 10), ('/s/t/massive', 20.0);
        INSERT INTO storyExplorationLinear VALUES ('c1', 30);
        INSERT INTO storyUnlock VALUES ('sec-a', 0), ('sec-b', 1);
        INSERT INTO trackUnlock VALUES ('/s/t', 5);
        INSERT INTO bestScore (chartAddress, score, decrypted, received, lost, combo, maxCombo, decryptedEarly,
            decryptedLate, receivedEarly, receivedLate, flags, playTotalTimes, totalDecryptedNoteCount,
            totalReceivedNoteCount, totalLostNoteCount)
            VALUES ('/s/t/massive', 500000, 1, 2, 3, 4, 5, 0, 0, 0, 0, 4, 9, 0, 0, 0),
                   (NULL, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    )sql");
    // Stored before the migration with a higher score than the file holds, so that a merge keeping
    // the better score would show up as 999999 below.
    auto better = std::make_shared<BestScoreItem>();
    better->chartAddress = "/s/t/massive";
    better->score = 999999;
    service.BestScore().Store(better);

    lifetime.Open();
    MigrateLite2KV::All(*lifetime.Db(), service);

    DictStorage dict = service.Dict();
    EXPECT_EQ(dict.DataParticle(), 120);
    EXPECT_EQ(dict.Navidata(), 7);
    EXPECT_EQ(dict.Query<double>("ratio", 0.0), 0.5);
    EXPECT_EQ(dict.GetString("name", ""), "kai");
    EXPECT_EQ(dict.Query<bool>("flag", false), true);
    // A JSON null still creates its key; the entry is not dropped.
    EXPECT_TRUE(save.kvdb.Stash().contains("/dict/gone"));
    EXPECT_EQ(service.GotReward().GetAll(), (std::vector<std::string>{"r1", "r2"}));
    // Two rows for the same chart add up, 10 + 20.0 = 30, and an integer and a real value are both
    // accepted.
    EXPECT_EQ(service.Playtime().Get("/s/t/massive").count(), 30.0);
    EXPECT_EQ(service.StoryExploration().QueryExplore("c1"), 30);
    // A stored 0 means unlocked but not yet viewed, and 1 means viewed as well.
    EXPECT_TRUE(service.StoryUnlock().IsUnlocked("sec-a"));
    EXPECT_FALSE(service.StoryUnlock().HasViewed("sec-a"));
    EXPECT_TRUE(service.StoryUnlock().HasViewed("sec-b"));
    // The 2 already in the save and the 5 from the file combine to 7. Replacing would leave 1024 +
    // 5.
    EXPECT_EQ(save.kvdb.Query<int32_t>("/trackunlock//s/t", 0), 1024 + 7);
    const auto migrated = service.BestScore().QueryHighScore("/s/t/massive");
    EXPECT_EQ(migrated->score, 500000);  // replaced, not merged
    EXPECT_EQ(migrated->playTotalTimes, 9);
    EXPECT_EQ(migrated->Id, 1);
    // The row whose chartAddress is NULL adds no record and does not stop the migration.
    EXPECT_EQ(service.BestScore().AllRecords(true).size(), 1u);
}

// Every case puts its bad row between two good ones. The migration must throw an error naming the
// collection, keep the first row and not reach the third, which is why exactly one entry is
// expected. The bad values are text in a number column, a number beyond 32 bits, a JSON array,
// text that is not JSON, a flag other than 0 or 1, 1e999, which SQLite reads as infinity, and a
// blob used as an id.
TEST_F(LegacyDbTest, UnreadableDocumentStopsTheStepAndKeepsWhatCameBefore) {
    struct Case {
        const char* sql;
        const char* collection;
    };
    const Case cases[] = {
        {"INSERT INTO storyExplorationLinear VALUES ('a', 1), ('b', 'lots'), ('c', 3);", "storyExplorationLinear"},
        {"INSERT INTO storyExplorationLinear VALUES ('a', 1), ('b', 9999999999), ('c', 3);", "storyExplorationLinear"},
        {"INSERT INTO dict VALUES ('a', '1'), ('b', '[1, 2]'), ('c', '3');", "dict"},
        {"INSERT INTO dict VALUES ('a', '1'), ('b', 'not json'), ('c', '3');", "dict"},
        {"INSERT INTO storyUnlock VALUES ('a', 1), ('b', 2), ('c', 1);", "storyUnlock"},
        {"INSERT INTO playtime (chartAddress, playtimeSecs) VALUES ('a', 1), ('b', 1e999), ('c', 1);", "playtime"},
        {"INSERT INTO gotReward VALUES ('a'), (x'00ff'), ('c');", "gotReward"},
    };
    for (const Case& c : cases) {
        SaveState fresh;
        const StorageService view{&fresh, nullptr};
        // Rows of the previous case would otherwise still be in the file. The first pass finds no
        // file, which remove() reports by returning false, not by throwing. The previous db has
        // already closed at the end of its pass.
        std::filesystem::remove(lifetime.DbPath());
        Write(c.sql);
        const auto db = LegacyDb::Open(lifetime.DbPath());
        try {
            MigrateLite2KV::All(*db, view);
            ADD_FAILURE() << c.sql;
        } catch (const LegacyDbError& e) {
            EXPECT_NE(std::string(e.what()).find(c.collection), std::string::npos) << e.what();
        }
        ASSERT_EQ(fresh.kvdb.Stash().size(), 1u) << c.sql;
        EXPECT_NE(fresh.kvdb.Stash().at(0).first.find("a"), std::string::npos);
    }
}

TEST_F(LegacyDbTest, VersionDocument) {
    lifetime.Open();
    DbVersionStorage version = lifetime.OwnService().DbVersion();
    const DbVersionRecord empty = version.GetCurrent();
    EXPECT_EQ(empty.updateTimeMs, DbVersionStorage::kEarliestTime);
    EXPECT_EQ(empty.deviceId, "");
    EXPECT_EQ(empty.deviceModel, "");
    // The second call must overwrite the first record. The expected time is local: the calendar's
    // milliseconds plus its offset of 3600 s, or 3'600'000 ms.
    lifetime.MarkModify();
    lifetime.MarkModify();
    EXPECT_EQ(version.GetCurrent(), (DbVersionRecord{1'700'000'000'000 + 3'600'000, "dev-1", "Model X"}));
    EXPECT_THROW((void)service.DbVersion().GetCurrent(), std::logic_error);  // no file open there
}

TEST_F(LegacyDbTest, BackupAndRecoverCopyThroughATemporaryFile) {
    Write("INSERT INTO gotReward VALUES ('kept');");
    lifetime.Open();
    const auto backup = lifetime.DbBackupPath();
    lifetime.Backup(backup);
    EXPECT_TRUE(lifetime.IsOpen());
    // Goes into the live file after the backup was taken, through a second connection while
    // lifetime holds its own. Recovery must therefore lose this row.
    Write("INSERT INTO gotReward VALUES ('later');");

    lifetime.RecoverFromBackup(backup);
    EXPECT_TRUE(std::filesystem::exists(backup));
    EXPECT_TRUE(lifetime.IsOpen());
    std::vector<std::string> ids;
    lifetime.Db()->EachGotReward([&](const std::string& id) { ids.push_back(id); });
    EXPECT_EQ(ids, std::vector<std::string>{"kept"});
    // Compared after the reopening, so opening a recovered file must not change its bytes either.
    EXPECT_EQ(ReadWholeFile(backup), ReadWholeFile(lifetime.DbPath()));
}

TEST_F(LegacyDbTest, AFailedCopyLeavesTheDestinationAsItWas) {
    Write("INSERT INTO gotReward VALUES ('only');");
    const auto before = ReadWholeFile(lifetime.DbPath());
    // The source does not exist, so the copy has to fail before the live file is touched.
    EXPECT_THROW(lifetime.RecoverFromBackup(folder / "missing.db"), LegacyDbError);
    EXPECT_EQ(ReadWholeFile(lifetime.DbPath()), before);

    std::filesystem::remove(lifetime.DbPath());
    // WriteFileDurably returns a value that tests true on failure, hence the negation. The
    // contents need not be a database: only their survival is checked.
    ASSERT_TRUE(!WriteFileDurably(lifetime.DbBackupPath(), "old backup"));
    EXPECT_THROW(lifetime.Backup(lifetime.DbBackupPath()), LegacyDbError);
    EXPECT_EQ(ReadWholeFile(lifetime.DbBackupPath()), "old backup");
}

TEST_F(LegacyDbTest, CheckReportsInsteadOfThrowing) {
    DbLifetime::CheckResult missing = lifetime.CheckDb();
    EXPECT_TRUE(missing.needRepair);
    // With no readable file there are no table names to report, so the single name "catalog"
    // stands for the whole database.
    EXPECT_EQ(missing.brokenCollectionNames, std::vector<std::string>{"catalog"});

    Write("INSERT INTO gotReward VALUES ('x');");
    lifetime.Open();
    const DbLifetime::CheckResult good = lifetime.CheckDb();
    EXPECT_FALSE(good.needRepair);
    EXPECT_TRUE(good.brokenCollectionNames.empty());
    // CheckDb closes a lifetime that was open, so a caller who wants to go on must call Open
    // again.
    EXPECT_FALSE(lifetime.IsOpen());

    ASSERT_TRUE(!WriteFileDurably(lifetime.DbPath(), std::string(4096, 'x')));
    EXPECT_EQ(lifetime.CheckDb().brokenCollectionNames, std::vector<std::string>{"catalog"});
}

TEST_F(LegacyDbTest, CheckQuotesTableNamesFromTheFile) {
    // Inside the quoted identifier the doubled quote stands for one, so the table is really named
    // odd" name; DROP TABLE dict; --. A check that pasted the name without doubling the quote
    // again would end the identifier early. The surviving dict row shows that the DROP did not
    // run.
    Write(R"sql(CREATE TABLE "odd"" name; DROP TABLE dict; --" (x INTEGER); INSERT INTO dict VALUES ('k', '1');)sql");
    EXPECT_FALSE(lifetime.CheckDb().needRepair);
    const auto db = LegacyDb::Open(lifetime.DbPath());
    int entries = 0;
    db->EachDict([&](const LegacyDictRecord&) { ++entries; });
    EXPECT_EQ(entries, 1);
}

TEST_F(LegacyDbTest, OnlyTheFirstLifetimeRegisters) {
    EXPECT_EQ(DbLifetime::Instance(), &lifetime);
    // A second lifetime on the same folder must leave the registered instance alone, and Service()
    // must go on handing out the first one's database.
    DbLifetime second(folder, save);
    EXPECT_EQ(DbLifetime::Instance(), &lifetime);
    lifetime.Open();
    EXPECT_EQ(DbLifetime::Service().db, lifetime.Db());
}

}  // namespace
}  // namespace zv
