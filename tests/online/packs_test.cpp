// Content packs against the backend's catalog and signed files: download with progress through staging,
// verification, cut-off downloads, clean-up, and the whole first run of a new account across a restart.
#include "online/client_fixture.h"

#include "base/durable_file.h"
#include "base/log.h"
#include "core/save/dict_storage.h"
#include "online/packs/concurrent_downloader.h"
#include "online/packs/post_download_secure_assetry.h"
#include "online/wire/crc32.h"

namespace zv::online_testing {
namespace {

namespace fs = std::filesystem;

// Carried by track_a alone. The other two packs are reached through a dependency or through the
// label Extra.
constexpr const char* kLabel = "PostDownloadPack";

// Publishes three packs that cover the ways of being selected: track_a by label, shared_b as its
// dependency without a label of its own, and unlabelled_c under another label. A test starts
// signed in, with an assetry that has loaded nothing yet.
class PacksTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        packs_ = OptionsFor(data_).packsDir;
        // The packs are written before the catalog is built, because Pack reads the sizes and
        // checksums recorded here. The other way round, the catalog would list size 0 and a null
        // checksum.
        WritePack("packs/track_a.zvpk", std::string(300'000, 'a'));
        WritePack("packs/shared_b.zvpk", std::string(4'000, 'b'));
        WritePack("packs/unlabelled_c.zvpk", std::string(100, 'c'));
        Json catalog{{"version", 3},
                     {"packs",
                      {{"packs/track_a.zvpk", Pack("track_a.zvpk", {kLabel}, {"packs/shared_b.zvpk"})},
                       {"packs/shared_b.zvpk", Pack("shared_b.zvpk", {}, {})},
                       {"packs/unlabelled_c.zvpk", Pack("unlabelled_c.zvpk", {"Extra"}, {})}}},
                     {"assets", {{"s/a/music", {{"pack", "packs/track_a.zvpk"}, {"offset", 0}, {"size", 10}}}}}};
        // WriteFileDurably gives a result that tests true on failure, so ASSERT_FALSE is the check
        // for success.
        ASSERT_FALSE(WriteFileDurably(packs_ / "catalog.json", catalog.dump()));
        ASSERT_FALSE(WriteFileDurably(packs_ / "checksums.json", checksums_.dump()));
        // The index the content build writes beside them, which the backend publishes.
        ASSERT_FALSE(WriteFileDurably(packs_ / "content.json",
                                      Json{{"version", 3}, {"catalog", "catalog.json"}, {"checksum", "checksums.json"}}.dump()));
        ASSERT_TRUE(client_->SignIn());
        MakeAssetry();
    }
    void TearDown() override {
        // The assetry keeps raw pointers into client_, so it has to go before the base class tears
        // the client down.
        assetry_.reset();
        OnlineTest::TearDown();
    }
    // Sizes and checksums are filed under the bare file name, the same key Pack uses, so the
    // folder plays no part. Two packs of the same name in different folders would overwrite each
    // other's entries.
    void WritePack(const std::string& path, const std::string& bytes) {
        ASSERT_FALSE(WriteFileDurably(packs_ / path, bytes));
        sizes_[fs::path(path).filename().string()] = bytes.size();
        checksums_[fs::path(path).filename().string()] = wire::Crc32(bytes);
    }
    Json Pack(const std::string& name, std::vector<std::string> labels, std::vector<std::string> dependencies) {
        return Json{{"size", sizes_[name]}, {"crc32", checksums_[name]}, {"labels", labels},
                    {"dependencies", dependencies}};
    }
    // The services are pointers into the present client_, so a new client needs a new assetry. The
    // data and cache folders stay the same, which lets a later assetry find packs fetched by an
    // earlier one.
    void MakeAssetry() {
        assetry_ = std::make_unique<PostDownloadSecureAssetry>(
            PostDownloadSecureAssetry::Services{.world = &client_->world, .http = &client_->http, .api = &client_->api,
                                                .ui = &client_->ui, .realClock = &client_->clock},
            device_ / "data", device_ / "cache");
    }

    // Runs a step of the assetry to its end, recording its progress and errors.
    struct Run {
        // Both flags stay false when a step ends through its error callback or never calls back,
        // so a test can tell that apart from a verdict.
        bool succeeded = false;
        bool broken = false;
        std::vector<std::string> errors;
        std::vector<std::pair<int, int>> progress;
    };
    // The delegate refers to the caller's Run, which must therefore live until the routine has
    // ended. Finish waits for that before the Run is returned.
    PostDownloadSecureAssetry::ErrorCallbackDelegate Errors(Run& run) {
        return [&run](std::string message) {
            run.errors.push_back(std::move(message));
            return Dismissed();
        };
    }
    PostDownloadSecureAssetry::ProgressCallbackDelegate Progress(Run& run) {
        return [&run](int done, int total) { run.progress.emplace_back(done, total); };
    }
    // The predicate does work of its own: it may move the clock by 50 ms at each check. Holding
    // the clock still during a transfer keeps simulated time from running out a request that the
    // backend is about to answer.
    bool Finish(RoutineHandle handle) {
        return client_->FramesUntil([&] {
            // Real seconds pass for the progress waits, but never while a reply is on its way.
            if (client_->http.InFlight() == 0) client_->Frame(0.05);
            return !handle.Running();
        });
    }
    // Runs the two steps in their required order, catalog first. If the catalog fails, its own
    // record is returned and nothing is downloaded.
    Run LoadAndDownload(std::vector<std::string> labels = {kLabel}) {
        Run run;
        EXPECT_TRUE(Finish(assetry_->LoadCatalog([&] { run.succeeded = true; }, Errors(run), Progress(run))));
        if (!run.succeeded) return run;
        // Forgets the catalog's progress and success, so that the returned record speaks of the
        // download alone. The new callbacks refer to this same object.
        run = Run{};
        EXPECT_TRUE(Finish(assetry_->DownloadDynamicDataPacks(labels, [&] { run.succeeded = true; }, Errors(run),
                                                              Progress(run))));
        return run;
    }
    // A verification can end by succeeding, by finding packs broken or missing, or with an error;
    // the record keeps these apart.
    Run Verify() {
        Run run;
        EXPECT_TRUE(Finish(assetry_->VerifyAll([&] { run.succeeded = true; }, [&] { run.broken = true; },
                                               Errors(run), Progress(run))));
        return run;
    }

    fs::path packs_;
    // Maps file name to CRC-32. It feeds both the catalog entries and checksums.json, so the two
    // agree.
    Json checksums_ = Json::object();
    std::map<std::string, std::size_t> sizes_;
    std::unique_ptr<PostDownloadSecureAssetry> assetry_;
};

// Asking for one label brings two packs, track_a and the shared_b it depends on, hence progress
// from (0, 2) to (2, 2).
TEST_F(PacksTest, DownloadsALabelWithItsDependenciesThroughStagingWithProgress) {
    client_->ui.answers = {true};
    const Run run = LoadAndDownload();
    ASSERT_TRUE(run.succeeded) << (run.errors.empty() ? "" : run.errors[0]);
    ASSERT_EQ(client_->ui.questions.size(), 1u);
    EXPECT_EQ(client_->ui.questions[0].title, "[dialog_title_hint]");
    ASSERT_FALSE(run.progress.empty());
    EXPECT_EQ(run.progress.front(), std::make_pair(0, 2));
    EXPECT_EQ(run.progress.back(), std::make_pair(2, 2));
    const fs::path runtime = assetry_->RuntimePath();
    EXPECT_EQ(fs::file_size(runtime / "packs/track_a.zvpk"), 300'000u);
    EXPECT_TRUE(fs::exists(runtime / "packs/shared_b.zvpk"));
    // Nothing that was asked for carries the label Extra or depends on this pack, so it must not
    // be fetched.
    EXPECT_FALSE(fs::exists(runtime / "packs/unlabelled_c.zvpk"));
    // Finished files have left staging for the runtime folder. One still here would mean a pack
    // was copied or abandoned halfway.
    EXPECT_TRUE(fs::is_empty(assetry_->StagingPath() / "packs"));
    EXPECT_TRUE(Verify().broken);  // the catalog lists a pack of another label

    // A second run finds everything: no question, one report of (0, 0).
    client_->ui.questions.clear();
    const Run again = LoadAndDownload();
    EXPECT_TRUE(again.succeeded);
    EXPECT_TRUE(client_->ui.questions.empty());
    EXPECT_EQ(again.progress, (std::vector<std::pair<int, int>>{{0, 0}}));
}

// Cuts one transfer short and lets the other through: the good pack is kept, the cut one appears
// in neither folder, and the run as a whole fails with a single error.
TEST_F(PacksTest, ACutOffDownloadIsNeverUsedAndItsSignedAddressIsNotLogged) {
    std::vector<std::string> lines;
    // Log records may come from other threads than the test's, so the collected lines are guarded.
    std::mutex lock;
    auto sink = log::AddSink([&](const log::Record& r) {
        std::lock_guard guard(lock);
        lines.emplace_back(r.text);
    });
    backend_->SetFaultSeam([](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        // An empty reply from the seam hands the request back to the backend, so the catalog, the
        // signing and shared_b work as usual.
        if (!r.target.starts_with("/packs/packs/track_a")) return std::nullopt;
        server::HttpReply cut;
        cut.body = std::string(300'000, 'a');
        cut.contentType = "application/octet-stream";
        // The body holds the full 300,000 bytes but the transfer ends after 1,000, so the client
        // sees a break and not a short file.
        cut.cutOffAfter = 1000;
        return cut;
    });
    client_->ui.answers = {true};
    const Run run = LoadAndDownload();
    EXPECT_FALSE(run.succeeded);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_FALSE(fs::exists(assetry_->RuntimePath() / "packs/track_a.zvpk"));
    EXPECT_TRUE(fs::exists(assetry_->RuntimePath() / "packs/shared_b.zvpk"));
    EXPECT_FALSE(fs::exists(assetry_->StagingPath() / "packs/track_a.zvpk"));
    std::lock_guard guard(lock);
    for (const auto& line : lines) EXPECT_EQ(line.find("sig="), std::string::npos) << line;
}

// Saying no is reported through the error callback, with the cancel text as its sole message, and
// nothing is fetched.
TEST_F(PacksTest, DecliningEndsWithTheCancelText) {
    client_->ui.answers = {false};
    const Run run = LoadAndDownload();
    EXPECT_FALSE(run.succeeded);
    EXPECT_EQ(run.errors, std::vector<std::string>{"[dialog_body_download_cancel]"});
    EXPECT_FALSE(fs::exists(assetry_->RuntimePath() / "packs/track_a.zvpk"));
}

TEST_F(PacksTest, VerificationDeletesADamagedPackAndReportsAMissingOne) {
    client_->ui.answers = {true};
    ASSERT_TRUE(LoadAndDownload().succeeded);
    const fs::path damaged = assetry_->RuntimePath() / "packs/track_a.zvpk";
    // The replacement has the same 300,000 bytes as the real pack, so a comparison of sizes would
    // miss it and the checksum has to find it.
    ASSERT_FALSE(WriteFileDurably(damaged, std::string(300'000, 'x')));
    const Run run = Verify();
    EXPECT_TRUE(run.broken);
    // This is what proves the damage was found: broken alone would be set by the missing pack of
    // the other label too.
    EXPECT_FALSE(fs::exists(damaged));
    // Progress counts the three packs in the catalog, the missing one included.
    EXPECT_EQ(run.progress.back(), std::make_pair(3, 3));

    // The next download fetches it again.
    client_->ui.answers = {true};
    EXPECT_TRUE(LoadAndDownload().succeeded);
    EXPECT_TRUE(Verify().broken);  // the pack of the other label was never downloaded
}

// Clean-up goes by the catalog: a file it does not list is deleted and a listed pack stays.
// DeleteAllData removes listed packs as well, and takes a null callback.
TEST_F(PacksTest, CleanUpKeepsWhatTheCatalogListsAndForceDeletesAll) {
    client_->ui.answers = {true};
    ASSERT_TRUE(LoadAndDownload().succeeded);
    const fs::path stray = assetry_->RuntimePath() / "old/stray.zvpk";
    ASSERT_FALSE(WriteFileDurably(stray, "old"));
    bool finished = false;
    ASSERT_TRUE(Finish(assetry_->GarbageCollect([&] { finished = true; })));
    EXPECT_TRUE(finished);
    EXPECT_FALSE(fs::exists(stray));
    EXPECT_TRUE(fs::exists(assetry_->RuntimePath() / "packs/track_a.zvpk"));
    // The stored catalog is not itself a listed pack, yet clean-up must spare the copy of the
    // latest version.
    EXPECT_TRUE(fs::exists(assetry_->RuntimePath() /
                           ("catalog_D" + std::to_string(assetry_->LatestCatalogVersion()) + ".json")));
    ASSERT_TRUE(Finish(assetry_->DeleteAllData(nullptr)));
    EXPECT_FALSE(fs::exists(assetry_->RuntimePath() / "packs/track_a.zvpk"));
}

// Catalog paths become file paths, so one that climbs out of the root must give no result.
TEST(PackPathTest, NothingOutsideTheFolder) {
    const fs::path root = fs::temp_directory_path() / "zv-pack-root";
    // Paths are judged after their dots are resolved: packs/../a.zvpk is a.zvpk and stays inside,
    // while packs/../../a.zvpk leaves the root. A leading slash counts from the root, and a
    // backslash separates folders like a slash. The empty path and the single dot name the root
    // itself and no file.
    const std::pair<const char*, bool> cases[] = {
        {"packs/a.zvpk", true},   {"/packs/a.zvpk", true},       {"packs\\a.zvpk", true},
        {"../a.zvpk", false},     {"packs/../../a.zvpk", false}, {"packs/..\\..\\a", false},
        {"", false},              {"packs/../a.zvpk", true},     {".", false},
    };
    for (const auto& [relative, inside] : cases)
        EXPECT_EQ(PostDownloadSecureAssetry::Inside(root, relative).has_value(), inside) << relative;
}

// A new account signs in, downloads and verifies its packs, plays and syncs; after the backend and the game
// start again, its name, save, wallet, styles and best scores are all there.
TEST_F(PacksTest, NewAccountFirstRunSurvivesARestart) {
    client_->ui.answers = {true};
    // Both labels together cover the whole catalog, which is why verification succeeds here and
    // not in the tests that fetch one label.
    ASSERT_TRUE(LoadAndDownload({kLabel, "Extra"}).succeeded);
    ASSERT_TRUE(Verify().succeeded);
    ASSERT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
    ASSERT_FALSE(client_->api.InitialisationFailed);

    // Left empty until the callback runs, so a callback that never comes fails the comparison with
    // 0.
    std::optional<int> nameCode;
    ASSERT_TRUE(client_->RunToEnd(client_->api.SetUsernameRoutine("Wanderer", [&](int c) { nameCode = c; })));
    ASSERT_EQ(nameCode, 0);
    std::optional<int> gift;
    ASSERT_TRUE(client_->RunToEnd(client_->api.GiftCode("ZORVANE-ALL", [&](int c) { gift = c; })));
    ASSERT_EQ(gift, 0);
    ASSERT_TRUE(client_->RunToEnd(client_->api.RefreshUserInfoRoutine()));
    // Read after the refresh, so that it holds the balance with the gift included. The unlock
    // below takes 100 of it, which the last checks rely on.
    const int dp = DictStorage(client_->save).DataParticle();
    ASSERT_GT(dp, 100);
    ASSERT_TRUE(client_->RunToEnd(client_->api.UnlockStyle(StyleKind::Background, "BGEverlastingRain", true)));

    BestScoreItem play;
    play.chartAddress = "s/a/massive";
    play.decrypted = 40;
    play.decryptedEarly = 10;
    play.decryptedLate = 5;
    play.received = 3;
    play.score = 987654;
    play.flags = BestScoreItem::FLAG_CLR;
    bool uploaded = false;
    ASSERT_TRUE(client_->RunToEnd(client_->api.ScoreUploadRoutine(play, [&](bool ok) { uploaded = ok; })));
    ASSERT_TRUE(uploaded);

    // A value put into the local save alone; the sync has to carry it to the backend for it to
    // return after the restart.
    client_->save.kvdb.Upsert("/story/progress", 3.5);
    bool synced = false;
    ASSERT_TRUE(client_->RunToEnd(client_->api.SyncRoutine([&] { synced = true; }, false, 0, -100, false)));
    ASSERT_TRUE(synced);

    // Both ends start again.
    assetry_.reset();
    // The client goes before the backend it talks to, and comes back after it, since signing in
    // needs a backend that answers.
    client_.reset();
    backend_.reset();
    StartBackend();
    client_ = MakeClient();
    ASSERT_TRUE(client_->SignIn());
    MakeAssetry();
    // Leaves no yes waiting, as a pack found on disk must not lead to a question.
    client_->ui.answers.clear();
    const Run packs = LoadAndDownload({kLabel, "Extra"});
    EXPECT_TRUE(packs.succeeded);
    EXPECT_TRUE(Verify().succeeded);
    EXPECT_TRUE(client_->ui.questions.empty());  // nothing to fetch again
    // This client is a new object, so the values checked below cannot be left over in the old
    // one's memory.
    ASSERT_TRUE(client_->RunToEnd(client_->api.FusedInitializeRoutine()));
    EXPECT_FALSE(client_->api.InitialisationFailed);
    EXPECT_EQ(client_->api.Username, "Wanderer");
    EXPECT_EQ(DictStorage(client_->save).DataParticle(), dp - 100);
    // The default is SaveNull, so a lost key compares unequal to 3.5 and fails.
    EXPECT_EQ(client_->save.kvdb.Query<SaveValue>("/story/progress", SaveNull{}), SaveValue(3.5));
    EXPECT_TRUE(client_->api.StyleOwnSet.contains({StyleKind::Background, "BGEverlastingRain"}));
    const auto best = BestScoreStorage(client_->save.bestScores).QueryHighScore("s/a/massive");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->score, 987654);
    EXPECT_EQ(best->decrypted, 40);
    EXPECT_EQ(best->decryptedEarly, 15);  // early and late come back together, as early
}

}  // namespace
}  // namespace zv::online_testing
