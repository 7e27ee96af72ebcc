// The developer test scenes' operations against a headless world: the track buttons and the simulated play, the
// download that stops sending, the save and preference changes, the cloud copy of the old save, the gameplay
// monitor, the extra audio players, the spectrum timing, the pack screen's texts and the rescue look-up.
#include <gtest/gtest.h>

#include "app/developer/app_aids.h"
#include "app/developer/developer_log.h"
#include "app/developer/developer_services.h"
#include "app/developer/test_content_scenes.h"
#include "app/developer/test_save_scenes.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/db_lifetime.h"
#include "core/save/save_state.h"
#include "core/services/app_helpers.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/host/host.h"
#include "engine/net/http_client.h"
#include "engine/platform/preferences.h"
#include "engine/platform/device_info.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "online/signin/cloud_saving.h"
#include "online/signin/platform_user.h"
#include "ui/common/spectrum.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

namespace zv {
namespace {

namespace fs = std::filesystem;
// One step of the manual clock, in seconds. It is the default of Headless::Frame; a test that
// needs game time to crawl passes its own smaller step instead.
constexpr double kFrame = 1.0 / 60.0;

// The process id keeps two runs of the test binary at the same time out of each other's files. Ids
// are reused, so whatever an earlier run left under the same name is removed before the empty
// folder is made. Callers delete the folder themselves when they are done.
fs::path Fresh(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("zv-devtools-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A world without graphics whose time moves only when Frame is called, by exactly the step given.
// It carries its own log panel, so a test can check what the scenes print even if they bring no
// panel of their own.
class Headless {
public:
    Headless() {
        HostOptions options;
        options.graphics = false;
        options.offscreen = true;
        options.manualClock = true;
        std::string error;
        host = Host::Create(options, error);
        // Thrown rather than asserted, because gtest's fatal assertions cannot be used in a
        // constructor.
        if (!host) throw std::runtime_error(error);
        Object& panel = World().CreateObject("Log");
        // `log` is a plain pointer to this panel's component. The track tests load a new scene,
        // and a panel that went with the old one would leave the pointer dangling.
        World().KeepAcrossLoads(panel);
        log = &panel.AddComponent<DeveloperLog>();
        Frame();
    }
    zv::World& World() { return host->GetWorld(); }
    void Frame(double dt = kFrame) { host->Frame(dt); }
    // Steps frames until the condition holds or the limit is spent. The short sleep gives sockets
    // and worker threads real time, which the manual clock does not provide: the default 600
    // frames are 10 seconds of game time but at least 1.2 seconds of wall time.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so that a condition met by the very last frame still counts. The
        // condition is therefore called repeatedly and must not change anything.
        return done();
    }
    // In this world's own log or in the panel of the scene now shown.
    [[nodiscard]] bool Logged(const std::string& line) const {
        // Instance() may be null or the same panel as `log`; null is skipped, and searching one
        // panel twice changes nothing. A line must match whole, not as a part of a longer one.
        for (const DeveloperLog* panel : {log, DeveloperLog::Instance()}) {
            if (panel && std::find(panel->lines.begin(), panel->lines.end(), line) != panel->lines.end()) return true;
        }
        return false;
    }
    // This world's own panel only, as one text to print when an expectation fails.
    [[nodiscard]] std::string Lines() const {
        std::string all;
        for (const std::string& l : log->lines) all += l + "\n";
        return all;
    }
    // Owns the world that `log` points into, so the pointer is good only as long as the host
    // lives.
    std::unique_ptr<Host> host;
    DeveloperLog* log = nullptr;
};

// The order of the charts matters: the scene's button stands for the last one, which is why the
// tests look for addresses ending in "/invaded".
SongMeta::Item Track(std::string address, std::string title) {
    SongMeta::Item item;
    item.address = std::move(address);
    item.title = std::move(title);
    item.charts = {{.difficulty = EDifficulty::Detected}, {.difficulty = EDifficulty::Invaded}};
    return item;
}

// --- TestTracks -----------------------------------------------------------------------------------------------------

TEST(TestTracks, OneButtonPerTrackUpToFiveWithTheLastChartsBestRecord) {
    // None, fewer than the limit, exactly the limit and more than it: the expected button counts
    // are 0, 3, 5 and 5.
    for (const int count : {0, 3, 5, 8}) {
        SCOPED_TRACE(count);
        std::vector<SongMeta::Item> items;
        for (int i = 0; i < count; ++i) items.push_back(Track("t/" + std::to_string(i), "Track " + std::to_string(i)));
        // Declared before the world and so destroyed after it; the scene can use the catalogue for
        // as long as it exists.
        SongMeta songs(std::move(items), true);
        auto stored = std::make_shared<BestScoreItem>();
        // The record belongs to the second track's last chart. Its four numbers appear in the
        // label in the order score, decrypted, received, lost, while the first track, having no
        // record, shows zeros.
        stored->chartAddress = "t/1/invaded";
        stored->score = 990000;
        stored->decrypted = 400;
        stored->received = 12;
        stored->lost = 3;
        // The save is shared by the whole process, so records from earlier rounds and tests are
        // dropped here. This has to come before Store, or it would wipe the record just prepared.
        TheSave().bestScores = {};
        DbLifetime::Service().BestScore().Store(stored);

        Headless world;
        world.World().Scenes().Define("TestTracks", BuildTestTracks);
        world.World().Scenes().Load("TestTracks");
        world.Frame();
        world.Frame();
        auto* tracks = world.World().Scenes().Find("TestTracks")->FindRoot("Canvas")->GetComponent<TestTracks>();
        ASSERT_NE(tracks, nullptr);
        // Fatal on purpose: the checks below index into the entries.
        ASSERT_EQ(tracks->entries.size(), std::size_t(std::min(count, 5)));
        // Entry 1 exists only from two tracks up, so the round with no tracks stops at the size
        // check.
        if (count > 1) {
            EXPECT_EQ(tracks->entries[0].label->Text(), "Track 0 (0/0/0/0)");
            EXPECT_EQ(tracks->entries[1].label->Text(), "Track 1 (990000/400/12/3)");
            EXPECT_EQ(tracks->entries[1].chartAddress, "t/1/invaded");
        }
    }
}

TEST(TestTracks, SimulatedPlayRaisesTheScoreAddsPlayTimeAndRelabels) {
    SongMeta songs({Track("t/a", "Alpha")}, true);
    // Starts from no record at all, which the exact score of 2 below depends on.
    TheSave().bestScores = {};
    Headless world;
    world.World().Scenes().Define("TestTracks", BuildTestTracks);
    world.World().Scenes().Load("TestTracks");
    world.Frame();
    world.Frame();
    auto* tracks = world.World().Scenes().Find("TestTracks")->FindRoot("Canvas")->GetComponent<TestTracks>();
    ASSERT_EQ(tracks->entries.size(), 1u);
    // Play time also lives in the process-wide save, so the later value is compared with this one
    // and not with zero.
    const double before = DbLifetime::Service().Playtime().Get("t/a/invaded").count();
    tracks->SimulatePlay(0);
    tracks->SimulatePlay(0);
    // Each simulated play stores the best score plus one: from no record to 1, then to 2. The
    // other three numbers in the label stay 0.
    EXPECT_EQ(DbLifetime::Service().BestScore().QueryHighScore("t/a/invaded")->score, 2);
    EXPECT_EQ(tracks->entries[0].label->Text(), "Alpha (2/0/0/0)");
    EXPECT_GE(DbLifetime::Service().Playtime().Get("t/a/invaded").count(), before);
    EXPECT_TRUE(world.Logged("isSilentPushSucceed: False"));  // no cloud save in this world
    tracks->SimulatePlay(5);                                  // no such button: nothing
    EXPECT_EQ(DbLifetime::Service().BestScore().QueryHighScore("t/a/invaded")->score, 2);
}

// --- TestTimeout ----------------------------------------------------------------------------------------------------

// A loopback server that answers one request with a head promising `promised` bytes, sends `sent` of them, waits
// `stall`, then sends the rest.
class StallingServer {
public:
    // Listens before the thread starts, so a client may connect as soon as the constructor
    // returns. `sent` must not be longer than `promised`, since the remainder is computed as an
    // unsigned difference.
    StallingServer(std::string sent, std::size_t promised, std::chrono::milliseconds stall) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at zero, which lets the system pick a free one; getsockname reads back
        // which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread_ = std::thread([this, sent = std::move(sent), promised, stall] {
            const int peer = ::accept(listener_, nullptr, nullptr);
            // Accept also fails when the destructor shuts the listener down before any client
            // came; the thread then simply ends.
            if (peer < 0) return;
            char buffer[4096];
            (void)::recv(peer, buffer, sizeof buffer, 0);
            // The promised length is what keeps the client waiting after the first part, since it
            // cannot take the body as complete before that many bytes arrive.
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(promised) + "\r\n\r\n";
            (void)::send(peer, head.data(), head.size(), MSG_NOSIGNAL);
            (void)::send(peer, sent.data(), sent.size(), MSG_NOSIGNAL);
            // Waits in slices of 5 ms rather than in one sleep, so that the destructor can cut a
            // long stall short.
            for (auto waited = std::chrono::milliseconds(0); waited < stall && !stop_; waited += std::chrono::milliseconds(5)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // With "abc" and 10 promised this is seven more bytes; with "hello" and 5 it is empty
            // and nothing further is sent.
            const std::string rest(promised - sent.size(), 'z');
            (void)::send(peer, rest.data(), rest.size(), MSG_NOSIGNAL);
            ::close(peer);
        });
    }
    // The flag ends a stall in progress, and the shutdown wakes an accept still waiting for a
    // client. Both come before the join, which would otherwise sit out the stall or wait for a
    // connection that never comes.
    ~StallingServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    // In host byte order and set before the constructor returns, ready to be put into a URL.
    int port = 0;

private:
    int listener_ = -1;
    // Written by the test's thread and read by the server's, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// What a run left behind, copied out because the world, the component and the client are all gone
// when RunTimeout returns.
struct TimeoutRun {
    bool aborted;
    net::HttpOutcome outcome;
    std::string body;
};

TimeoutRun RunTimeout(StallingServer& server) {
    Headless world;
    // The transfer runs on real time while the component's stopwatch follows the manual clock; the
    // loop below sets the ratio between the two.
    net::HttpClient http(world.host->RealClock());
    Object& object = world.World().CreateObject("Timeout");
    auto& test = object.AddComponent<TestTimeout>();
    test.http = &http;
    test.url = "http://127.0.0.1:" + std::to_string(server.port) + "/stall";
    // The stopwatch runs on the manual clock at an eighth of real time, so a loaded machine's slow transfer is no
    // stall, while the server's two seconds of silence still are.
    for (int i = 0; i < 2000 && !test.finished; ++i) {
        // At least 8 ms of real time for each 1 ms of game time. The server's 2 seconds of silence
        // therefore span at most about 250 frames, or 0.25 seconds on the stopwatch, and the full
        // 2000 rounds give up after 16 real seconds or more.
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        // Polled before the frame, so that the component sees in this frame the bytes that have
        // already arrived.
        http.Poll();
        world.Frame(0.001);
    }
    const bool ended = test.finished;
    // Not fatal, because gtest's fatal assertions need a function returning void. The lines below
    // therefore cope with a run that never finished.
    EXPECT_TRUE(ended);
    EXPECT_TRUE(world.Logged("Body: " + (test.result ? test.result->body : std::string("?"))));
    // A missing result is reported as Failed, which neither test expects, so it cannot pass for a
    // cancelled or a complete request.
    return {test.aborted, test.result ? test.result->outcome : net::HttpOutcome::Failed,
            test.result ? test.result->body : std::string()};
}

TEST(TestTimeout, AStallBetweenBytesAbortsTheRequestAndLogsIt) {
    // Three of ten bytes, then two seconds of nothing: the request has begun to answer when it
    // falls silent.
    StallingServer server("abc", 10, std::chrono::milliseconds(2000));
    const TimeoutRun run = RunTimeout(server);
    EXPECT_TRUE(run.aborted);
    EXPECT_EQ(run.outcome, net::HttpOutcome::Cancelled);
}

TEST(TestTimeout, AReplyThatKeepsComingIsReadWhole) {
    // The whole promised body comes at once, so there is no gap to abort on.
    StallingServer server("hello", 5, std::chrono::milliseconds(0));
    const TimeoutRun run = RunTimeout(server);
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.outcome, net::HttpOutcome::Response);
    EXPECT_EQ(run.body, "hello");
}

// --- TestScript -----------------------------------------------------------------------------------------------------

TEST(TestScript, ButtonsSetTheFragmentsAndSaveThePreferencesAtOnce) {
    const fs::path folder = Fresh("script");
    Headless world;
    auto preferences = std::make_shared<Preferences>(folder / "preferences.json");
    world.World().SetService(preferences);
    auto& script = world.World().CreateObject("Script").AddComponent<TestScript>();
    script.Test0();
    // Taken once and read again after Test1: the storage reads through to the save and does not
    // hold a copy of the numbers.
    DictStorage dict = DbLifetime::Service().Dict();
    EXPECT_EQ(std::tuple(dict.FragmentCollabA(), dict.FragmentCollabB(), dict.FragmentCollabC()), std::tuple(1, 1, 1));
    script.Test1();
    EXPECT_EQ(std::tuple(dict.FragmentCollabA(), dict.FragmentCollabB(), dict.FragmentCollabC()), std::tuple(0, 0, 0));
    // Set to 1 first, so that the 0 found at the end must have been written by one of the buttons.
    preferences->SetInt("resource_check_all", 1);
    script.Test2();
    script.Test4();
    // A second reader on the same file sees only what reached the disk; asking `preferences`
    // itself would also accept a value held in memory.
    Preferences reread(folder / "preferences.json");
    EXPECT_EQ(reread.GetInt("global_title_background"), 12);
    // The fallback is 1, so a missing key would fail here; only a stored 0 passes.
    EXPECT_EQ(reread.GetInt("resource_check_all", 1), 0);
    fs::remove_all(folder);
}

// --- The old save and its cloud copy --------------------------------------------------------------------------------

class CloudScenes : public ::testing::Test {
protected:
    // Builds the services in the order they depend on each other: ports and preferences, the data
    // folder, the services, the cloud, then the player.
    void SetUp() override {
        folder = Fresh("cloud");
        device.uniqueIdentifier = "dev-1234";
        device.model = "Desk";
        // The save's ports are process-wide plain pointers to members of this fixture, which is
        // why TearDown has to clear them.
        TheSave().ports.device = &device;
        TheSave().ports.calendar = &calendar;
        preferences = std::make_shared<Preferences>(folder / "preferences.json");
        http = std::make_unique<net::HttpClient>(world.host->RealClock());
        DeveloperSetup setup{.folders = Folders::Under(folder),
                             .settings = Settings(nlohmann::ordered_json{
                                 {"cloudSaveKeyFiller", "Q7M2X9K4T1B8V6N3R5H0Z2C7L9D4F1WJ"},
                                 {"legacyDbKeyPrefix", "ZVLEGACYSAVE1"}}),
                             .preferences = preferences.get(), .http = http.get(),
                             .serverUrl = "http://127.0.0.1:9", .requestKey = std::string(32, 'a')};
        fs::create_directories(setup.folders.data);
        services = &DeveloperServices::Make(world.World(), setup);
        world.Frame();
        // An empty optional means that no error was reported. A failure here is fatal in SetUp,
        // and gtest then skips the test's body.
        ASSERT_EQ(services->StartCloud(), std::nullopt);
        world.Frame();
        // The local player is filled in directly, without any sign-in.
        services->Player()->LocalPlayer = LocalPlayerRecord{.Id = "p", .DisplayName = "P", .LegacyIdentifier = "legacy-p"};
    }
    // The order matters: the database is closed before its folder is deleted, and the services go,
    // with a frame for the removal to take effect, while the device and calendar they may use are
    // still set.
    void TearDown() override {
        services->Db().Close();
        world.World().Destroy(services->GetObject());
        world.Frame();
        TheSave().ports.device = nullptr;
        TheSave().ports.calendar = nullptr;
        fs::remove_all(folder);
    }
    // Returns whether the callback came within the frame limit; how the sync itself went is in
    // `success`. That is written only by the callback, so callers set it to false beforehand.
    bool Sync(bool& success) {
        bool done = false;
        Object& object = world.World().CreateObject("Sync");
        // Serves here as the component that the routine runs on.
        auto& title = object.AddComponent<TestMain>();
        world.Frame();
        title.StartRoutine(TestTitle::CloudSavingSync([&](bool ok) { success = ok; done = true; }));
        return world.FramesUntil([&] { return done; });
    }

    // Declared first, so it exists before the members below and outlives them; SetUp takes the
    // client's clock from its host.
    Headless world;
    fs::path folder;
    DeviceInfo device;
    // A fixed time, so nothing here depends on the date of the machine.
    ManualCalendar calendar{1'700'000'000'000};
    std::shared_ptr<Preferences> preferences;
    std::unique_ptr<net::HttpClient> http;
    // Owned by an object in the world, not by the fixture; TearDown destroys that object.
    DeveloperServices* services = nullptr;
};

TEST_F(CloudScenes, ANewSaveIsPushedAndALostLocalFileComesBackFromTheCloud) {
    std::vector<std::uint8_t> bytes;
    // Before any sync there is no cloud copy: the fetch reports false and logs NaN in place of a
    // length.
    EXPECT_FALSE(TestUtils::FetchIfCloudSavingIsExist(bytes));
    EXPECT_TRUE(world.Logged("bytesLength = NaN"));

    bool success = false;
    // First direction: a new local save and nothing in the cloud, so the local one is pushed.
    ASSERT_TRUE(Sync(success));
    EXPECT_TRUE(success);
    EXPECT_TRUE(world.Logged("Initialize: Local(new) -> Cloud(null)")) << world.Lines();
    EXPECT_TRUE(world.Logged("Initialize: True"));
    ASSERT_TRUE(TestUtils::FetchIfCloudSavingIsExist(bytes));
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(fs::exists(services->Db().DbPath()));

    // Only the local file goes. The cloud copy stays, and the next sync has to bring the save back
    // from it.
    TestUtils::DeleteDb();
    EXPECT_TRUE(world.Logged("Local Db Deleted."));
    EXPECT_FALSE(fs::exists(services->Db().DbPath()));
    // Reset, or the first sync's true would hide a second one that failed.
    success = false;
    ASSERT_TRUE(Sync(success));
    EXPECT_TRUE(success);
    EXPECT_TRUE(world.Logged("Initialize: Local(empty) <- Cloud"));
    EXPECT_TRUE(fs::exists(services->Db().DbPath()));
    EXPECT_TRUE(services->Db().IsOpen());
    // The identifier is the one SetUp gave the device, read from the database reopened after the
    // restore.
    EXPECT_EQ(services->Db().Db()->FirstVersion()->deviceId, "dev-1234");
}

TEST_F(CloudScenes, ClearingTheCloudCopyStoresNothingAndEndsItsWorker) {
    bool success = false;
    ASSERT_TRUE(Sync(success));
    TestUtils::DeleteCloudSaving();
    // Clearing finishes over later frames, so its log line is awaited before the copy is read.
    ASSERT_TRUE(world.FramesUntil([&] { return world.Logged("CloudSaving data clear."); }));
    // Starts with one byte, so that finding it empty shows the fetch replaced the contents. The
    // fetch returns true with length 0: an emptied copy still exists, unlike the missing one that
    // gives false and NaN.
    std::vector<std::uint8_t> bytes{1};
    EXPECT_TRUE(TestUtils::FetchIfCloudSavingIsExist(bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(world.Logged("bytesLength = 0"));
    world.Frame();
    EXPECT_EQ(world.World().Scenes().Active()->FindRoot("CloudSavingClear"), nullptr);
}

// --- DebugMonitor ---------------------------------------------------------------------------------------------------

DebugMonitor::Item MakeItem(Object& parent, int index) {
    // The item the monitor asks for once per source. The label sits on the item itself, the image
    // and its rectangle on a child; no width is set here, so an untouched bar keeps its default of
    // 100.
    Object& item = parent.AddChild("Item" + std::to_string(index));
    Object& bar = item.AddChild("Bar");
    return {.value = &item.AddComponent<Label>(), .bar = &bar.AddComponent<Image>(),
            .barRect = &bar.AddComponent<RectTransform>()};
}

TEST(DebugMonitor, GoneWithoutThePreferenceElseOneItemPerSourceWithValueAndBar) {
    // Texts show the value times 1000. The first two are exact in binary, so 62.5 and 187.5 are
    // true halves and test the rounding: one goes down to 62, the other up to 188, both even.
    std::vector<float> table{0.0625f, 0.1875f, 2.0f, -0.25f};
    // The monitor reads this local table through a static pointer, so the pointer must be cleared
    // before the test returns.
    DebugMonitor::nativeSourceUntilSafeMs = &table;
    {
        // No preferences service in this world, so the monitor takes its whole object away; the
        // Ref turns false once that has happened.
        Headless world;
        Object& object = world.World().CreateObject("Monitor");
        object.AddComponent<DebugMonitor>().itemTemplate = MakeItem;
        const Ref<Object> watched(&object);
        world.Frame();
        world.Frame();
        EXPECT_FALSE(watched);
    }
    Headless world;
    auto preferences = std::make_shared<Preferences>();
    // Any monitor that is to stay needs this set before its first frame.
    preferences->SetInt("debug_gameplay_monitor_on", 1);
    world.World().SetService(preferences);
    Object& object = world.World().CreateObject("Monitor");
    auto& monitor = object.AddComponent<DebugMonitor>();
    monitor.itemTemplate = MakeItem;
    world.Frame();
    world.Frame();
    ASSERT_EQ(monitor.objs.size(), 4u);
    EXPECT_EQ(DebugMonitor::instance(), &monitor);
    EXPECT_EQ(monitor.objs[0].value->Text(), "62");  // 62.5 to even
    EXPECT_EQ(monitor.objs[1].value->Text(), "188");  // 187.5 to even
    EXPECT_EQ(monitor.objs[2].value->Text(), "2000");
    EXPECT_EQ(monitor.objs[3].value->Text(), "-250");
    // The width is 250 plus 250 times the value, here 265.625. The fraction stops at 1, so the
    // value 2.0 gives 500 and not 750, though its text still says 2000.
    EXPECT_FLOAT_EQ(monitor.objs[0].barRect->sizeDelta.x, 250.0f + 250.0f * 0.0625f);
    EXPECT_FLOAT_EQ(monitor.objs[2].barRect->sizeDelta.x, 500.0f);
    EXPECT_FLOAT_EQ(monitor.objs[2].bar->color.r, 1.0f);
    EXPECT_FLOAT_EQ(monitor.objs[2].bar->color.a, 0.5f);
    EXPECT_FLOAT_EQ(monitor.objs[3].barRect->sizeDelta.x, 100.0f);  // a negative value leaves the bar
    // Changed in place after the monitor has started: the next frame shows 500, so the table is
    // read anew and not copied at the start.
    table[0] = 0.5f;
    world.Frame();
    EXPECT_EQ(monitor.objs[0].value->Text(), "500");
    DebugMonitor::nativeSourceUntilSafeMs = nullptr;
}

// --- AudioManager ---------------------------------------------------------------------------------------------------

TEST(AudioManager, PlayersAreIndependentAndASecondManagerRemovesItself) {
    Headless world;
    Object& first = world.World().CreateObject("Audio");
    auto& manager = first.AddComponent<AudioManager>();
    world.Frame();
    ASSERT_EQ(AudioManager::Instance(), &manager);
    std::string idA, idB;
    AudioManager::AudioPlayer a, b;
    // Both arguments are outputs: the new player and the id under which the manager keeps it.
    AudioManager::AddPlayer(idA, a);
    AudioManager::AddPlayer(idB, b);
    EXPECT_NE(idA, idB);
    EXPECT_NE(a.audioSource, b.audioSource);
    // 96000 samples, far more than these few frames play, so a source found stopped was stopped by
    // destroySelf and did not run out.
    auto clip = std::make_shared<audio::AudioClip>("tone", std::vector<float>(48000 * 2, 0.1f));
    a.play(clip);
    b.play(clip);
    world.Frame();
    a.destroySelf();
    world.Frame();
    EXPECT_FALSE(a.audioSource->IsPlaying());
    EXPECT_TRUE(b.audioSource->IsPlaying());
    // Destroying a player also takes its entry out of the manager, while the other player's entry
    // stays.
    EXPECT_EQ(manager.audioPlayers.count(idA), 0u);
    EXPECT_EQ(manager.audioPlayers.count(idB), 1u);

    // The later manager removes its whole object and leaves the first as the instance, with its
    // one remaining player untouched.
    Object& second = world.World().CreateObject("Audio2");
    const Ref<Object> watched(&second);
    second.AddComponent<AudioManager>();
    world.Frame();
    EXPECT_FALSE(watched);
    EXPECT_EQ(AudioManager::Instance(), &manager);
    EXPECT_EQ(manager.audioPlayers.size(), 1u);
}

// --- Benchmark, pack screen texts, the outside testers' overlay -----------------------------------------------------

TEST(SpectrumBenchmark, TimesTheTransformAndFillsA512By1ImageWithTheSpectrum) {
    // A real input of 1024 samples gives 512 useful bins, which is the width of the image.
    constexpr int kWidth = 1024;
    std::vector<float> input(kWidth);
    // Exactly 40 whole cycles fit the window, so the energy falls into bin 40 without spreading to
    // its neighbours, and an amplitude of 1 should read as about 1 there.
    for (int i = 0; i < kWidth; ++i) input[std::size_t(i)] = float(std::sin(2 * std::numbers::pi * 40 * i / kWidth));
    ui::NaiveDft dft(kWidth);
    const zv::Test::SpectrumImage image = zv::Test::Benchmark(dft, input);
    EXPECT_EQ(image.width, 512);
    EXPECT_EQ(image.height, 1);
    ASSERT_EQ(image.pixels.size(), 512u);
    EXPECT_EQ(std::max_element(image.pixels.begin(), image.pixels.end()) - image.pixels.begin(), 40);
    EXPECT_NEAR(image.pixels[40], 1.0f, 0.01f);
    EXPECT_GT(image.microsecondsPerRun, 0.0);
}

TEST(UglyDownloaderUI, CatalogueStagesSetTheirTextsAndOthersLeaveIt) {
    Headless world;
    auto& screen = world.World().CreateObject("Screen").AddComponent<UglyDownloaderUI>();
    // The order is part of the test: 4 and -1 have no text of their own and must leave the one set
    // by stage 3, so they come after it.
    const std::pair<int, const char*> stages[] = {{0, "正在检查数据包版本..."}, {1, "正在更新数据包目录..."},
                                                  {2, "正在加载数据包目录..."}, {3, "数据包目录加载完成"},
                                                  {4, "数据包目录加载完成"}, {-1, "数据包目录加载完成"}};
    for (const auto& [stage, text] : stages) {
        screen.CatalogueStage(stage);
        EXPECT_EQ(screen.Shown(), text) << stage;
    }
}

TEST(ExternalTestCtr, WritesTheWatermarkAndTimeIntoItsTextsOrEmptiesThem) {
    Headless world;
    Object& box = world.World().CreateObject("Box");
    Label& info = box.AddChild("UserInfo").AddComponent<Label>();
    Label& time = box.AddChild("CurrentTimeText").AddComponent<Label>();
    // A label whose name the overlay does not look for; its text has to survive both the filling
    // and the emptying.
    Label& other = box.AddChild("Other").AddComponent<Label>();
    other.SetText("kept");
    // Not attached to an object here, so the test makes the calls itself: FindChild first, which
    // collects the labels that OnSceneLoaded then writes to.
    ExternalTestCtr control;
    control.container = &box;
    control.FindChild();
    ASSERT_EQ(control.infoTexts.size(), 1u);
    ASSERT_EQ(control.currentTimeTexts.size(), 1u);
    // Static, so clearing it further down both tests the emptying and keeps the mark from reaching
    // other tests.
    GlobalStaticInfo::mark = "uid 42";
    control.OnSceneLoaded();
    EXPECT_EQ(info.Text(), "uid 42");
    // The time of day differs with each run, so only the length of the format is compared, 16
    // characters.
    EXPECT_EQ(time.Text().size(), std::string("2026-12-29 02:10").size());
    GlobalStaticInfo::mark.clear();
    control.OnSceneLoaded();
    EXPECT_EQ(info.Text(), "");
    EXPECT_EQ(time.Text(), "");
    EXPECT_EQ(other.Text(), "kept");
}

// --- Lookuper -------------------------------------------------------------------------------------------------------

// A loopback name server answering every query once with the TXT records given, or with "no such name".
class TinyNameServer {
public:
    // Bound before the thread starts, so a query sent right after construction is not lost. Each
    // text must stay within 254 bytes, because its length plus one is written into a single byte.
    explicit TinyNameServer(std::vector<std::string> texts, bool exists = true) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread_ = std::thread([this, texts = std::move(texts), exists] {
            unsigned char query[512];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = ::recvfrom(socket_, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            // Less than a DNS header of 12 bytes, which also covers the error or empty read after
            // the shutdown: there is nothing to answer.
            if (n < 12) return;
            // Echoing the query keeps its id and question, by which a resolver matches the reply
            // to what it asked.
            std::string reply(reinterpret_cast<char*>(query), std::size_t(n));  // header and question
            // Marks the message as a response; the lowest bit is the recursion-desired flag.
            reply[2] = char(0x81);
            // The low four bits are the result code: 0 for success, 3 for a name that does not
            // exist.
            reply[3] = char(exists ? 0x80 : 0x83);
            // The answer count is two bytes, high byte first; the number of texts goes into the
            // low one.
            reply[6] = 0;
            reply[7] = char(exists ? texts.size() : 0);
            // No authority or additional records are announced, whatever counts the query carried.
            reply[8] = reply[9] = reply[10] = reply[11] = 0;
            for (const std::string& text : exists ? texts : std::vector<std::string>{}) {
                // 0xC0 0x0C points back to the name at offset 12, right after the header. Then
                // come type 16 (TXT), class 1, a lifetime of 60 seconds, the data length and the
                // string's own length byte. For "note two", 8 characters, the last two are 9 and
                // 8.
                const unsigned char record[] = {0xC0, 0x0C, 0, 16, 0, 1, 0, 0, 0, 60, 0, (unsigned char)(text.size() + 1),
                                                (unsigned char)text.size()};
                reply.append(reinterpret_cast<const char*>(record), sizeof record);
                reply += text;
            }
            ::sendto(socket_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        });
    }
    // A query never asked leaves the thread waiting: the shutdown wakes it, and the socket closes once it is done.
    ~TinyNameServer() {
        ::shutdown(socket_, SHUT_RDWR);
        thread_.join();
        ::close(socket_);
    }
    int port = 0;

private:
    int socket_ = -1;
    std::thread thread_;
};

TEST(Lookuper, ReadsEveryTextRecordAndRaisesAFailedLookUp) {
    {
        // Two records in one reply; both must come back, in the order sent.
        TinyNameServer server({"mirror=https://rescue.example/a", "note two"});
        const auto texts = Lookuper::LookUpText("rescue.test", "127.0.0.1:" + std::to_string(server.port), 2.0);
        EXPECT_EQ(texts, (std::vector<std::string>{"mirror=https://rescue.example/a", "note two"}));
    }
    {
        // A name that does not exist has to raise, so a caller can tell it from a name with no
        // texts.
        TinyNameServer server({}, false);
        EXPECT_THROW((void)Lookuper::LookUpText("missing.test", "127.0.0.1:" + std::to_string(server.port), 2.0),
                     LookupError);
    }
    // No server is involved: an address that cannot be parsed ends in the same error type as a
    // failed query.
    EXPECT_THROW((void)Lookuper::LookUpText("x.test", "not an address"), LookupError);
}

}  // namespace
}  // namespace zv
