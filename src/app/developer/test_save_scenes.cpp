/*
 * Fills four developer scenes with buttons that change the save and the preferences directly and
 * report the outcome through DeveloperLog. The title scene also boots by itself: start the cloud,
 * sign in, synchronise, then reconcile the local database file with the cloud copy, each step only
 * after the one before it succeeded. DbLifetime holds the open database, so code that removes or
 * replaces its file closes it first. Asynchronous steps hand back a bool through a callback, and
 * the awaiting routine reads it once the co_await returns. DeveloperServices may be absent, so its
 * users test for null.
 */
#include "app/developer/test_save_scenes.h"

#include "app/developer/developer_log.h"
#include "app/developer/developer_scene_kit.h"
#include "app/developer/developer_services.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/song_meta.h"
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "core/save/db_lifetime.h"
#include "core/save/legacy_db.h"
#include "core/scenes/scene_man.h"
#include "engine/assets/assets.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "i18n/language_switcher.h"
#include "i18n/scene_translation.h"
#include "online/signin/cloud_saving.h"
#include "online/signin/platform_user.h"
#include "play/messenger.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/node.h"

#include <filesystem>
#include <random>

namespace zv {
namespace {

namespace fs = std::filesystem;
using namespace kit;

// Null when the world has no Preferences service; Test2 and Test4 then return without changing or
// logging anything.
Preferences* Prefs(Component& component) { return component.GetWorld().TryService<Preferences>(); }

// Save gives back a problem text on failure and nothing on success. A failure is logged but not
// passed on, so the caller's own line still follows it.
void SavePreferences(Preferences& preferences) {
    if (auto problem = preferences.Save()) DeveloperLog::Write("preferences not saved: {}", *problem);
}

// A bare owner for routines that outlive the button that started them.
class Worker : public Component {};

std::string Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

// --- TestScript ---------------------------------------------------------------------------------------------------

void TestScript::Test0() {
    // The setters write to the dictionary of the current save service. Test1 puts the same three
    // counters back to 0, so the two buttons can be pressed in turn.
    DictStorage dict = DbLifetime::Service().Dict();
    dict.SetFragmentCollabA(1);
    dict.SetFragmentCollabB(1);
    dict.SetFragmentCollabC(1);
    DeveloperLog::Line("collaboration fragments: 1 / 1 / 1");
}

void TestScript::Test1() {
    DictStorage dict = DbLifetime::Service().Dict();
    dict.SetFragmentCollabA(0);
    dict.SetFragmentCollabB(0);
    dict.SetFragmentCollabC(0);
    DeveloperLog::Line("collaboration fragments: 0 / 0 / 0");
}

void TestScript::Test2() {
    Preferences* preferences = Prefs(*this);
    if (!preferences) return;
    preferences->SetInt("global_title_background", 12);
    // Saving comes after SetInt, so the file written holds the new value.
    SavePreferences(*preferences);
    DeveloperLog::Line("global_title_background = 12");
}

void TestScript::Test4() {
    Preferences* preferences = Prefs(*this);
    if (!preferences) return;
    preferences->SetInt("resource_check_all", 0);
    SavePreferences(*preferences);
    DeveloperLog::Line("resource_check_all = 0");
}

// Starts the routine on a new object in this component's scene and passes it a Ref to that same
// object, so _load can remove its own owner when it is done.
void TestScript::LoadInvaded() {
    Object& worker = GetWorld().CreateObject("TestScriptLoader", GetObject().GetScene());
    auto& owner = worker.AddComponent<Worker>();
    owner.StartRoutine(_load(Ref<Object>(&worker), EDifficulty::Invaded));
}

// Requests both assets, waits for the chart, and waits for the music only when the chart parsed.
// Being static, it has no component to ask for the world and takes World::Current() before the
// first wait.
Routine TestScript::_load(Ref<Object> worker, EDifficulty difficulty) {
    World& world = World::Current();
    SceneMan* scenes = SceneMan::Instance();
    // The lock is set before the first wait and cleared near the end, on the one way out. Every
    // failure in between logs and falls through; an early co_return added here would leave the
    // lock on.
    if (scenes) scenes->sceneLoadLock = true;
    Assets& assets = world.Service<Assets>();
    const std::string musicKey = Paddr::Music(kTrack);
    const std::string chartKey = Paddr::Chart(kTrack, difficulty);
    // Both requests are made before the first co_await, so the music can load while the chart is
    // being read and parsed.
    ClipHandle music = assets.LoadClip(musicKey);
    BytesHandle chartAsset = assets.LoadBytes(chartKey);
    co_await chartAsset;
    bool parsed = false;
    if (chartAsset.Ready()) {
        // A copy of the text, because the asset is released on the next line, before the parser
        // reads it.
        const std::string text = *chartAsset.Get();
        chartAsset.Release();
        try {
            ParsaZorv parser;
            parser.Execute(text);
            // Reached only when Execute did not throw. The chart moves out of the parser, which
            // ends with this block, into the handle that the Messenger keeps.
            Messenger::ChartHandle = std::shared_ptr<Chart>(std::move(parser.chart));
            parsed = true;
        } catch (const std::exception& e) {
            // The error stays the parser's; the lock must not stay with it.
            DeveloperLog::Write("{}: {}", chartKey, e.what());
        }
    } else {
        DeveloperLog::Write("{}: {}", chartKey, chartAsset.Error());
    }
    if (parsed) {
        co_await music;
        if (music.Ready()) {
            Messenger::AudioHandle = music.Get();
            DeveloperLog::Write("hand-over ready: {} and {}", chartKey, musicKey);
        } else {
            DeveloperLog::Write("{}: {}", musicKey, music.Error());
        }
    }
    // The instance is asked for again because frames pass during the waits, and the scene manager
    // seen at the start may be gone by now.
    if (SceneMan* now = SceneMan::Instance()) now->sceneLoadLock = false;
    // The worker runs this very routine, so destroying it is the last statement. The Ref is tested
    // first, since the object may have gone with its scene during the waits.
    if (worker) world.Destroy(*worker);
}

// --- TestUtils ----------------------------------------------------------------------------------------------------

namespace TestUtils {

// The action is taken by value, so it lives in the coroutine's frame for the whole wait. An empty
// function is skipped and only the wait remains.
Routine Delay(std::function<void()> action, double seconds) {
    co_await Seconds{seconds};
    if (action) action();
}

// Closes the database before removing its file, so the file is not deleted while open. The
// error_code form of remove does not throw, and a missing file is no error. Nothing here opens the
// database again.
void DeleteDb() {
    DeveloperServices* services = DeveloperServices::Instance();
    if (!services) return;
    DbLifetime& db = services->Db();
    db.Close();
    std::error_code error;
    fs::remove(db.DbPath(), error);
    DeveloperLog::Line("Local Db Deleted.");
}

void DeleteCloudSaving() {
    DeveloperServices* services = DeveloperServices::Instance();
    if (!services || !services->CloudKit() || !services->Cloud()) {
        DeveloperLog::Line("the cloud save is off");
        return;
    }
    // Stores an empty byte vector instead of removing the key. CloudSavingSync treats an empty
    // copy like a missing one, while FetchIfCloudSavingIsExist tests only for presence and would
    // log a length of 0 for it.
    services->CloudKit()->StoreBytes(CloudSaving::CloudDbKey, {});
    World& world = services->GetWorld();
    Object& object = world.CreateObject("CloudSavingClear");
    // Kept across scene loads so that the synchronisation can end after the user has left the
    // scene. The callback destroys the object whether the result was true or false.
    world.KeepAcrossLoads(object);
    auto& worker = object.AddComponent<Worker>();
    Object* target = &object;
    worker.StartRoutine(services->Cloud()->Synchronize([target, &world](bool) {
        DeveloperLog::Line("CloudSaving data clear.");
        world.Destroy(*target);
    }));
}

// A missing service and a missing copy both give false, and `bytes` is then cleared so that the
// caller does not go on with an earlier result.
bool FetchIfCloudSavingIsExist(std::vector<std::uint8_t>& bytes) {
    DeveloperServices* services = DeveloperServices::Instance();
    std::optional<std::vector<std::uint8_t>> copy;
    if (services && services->CloudKit()) copy = services->CloudKit()->ReadBytes(CloudSaving::CloudDbKey);
    if (!copy) {
        DeveloperLog::Line("bytesLength = NaN");
        bytes.clear();
        return false;
    }
    // The size is logged before the move, which leaves the source without its bytes.
    DeveloperLog::Write("bytesLength = {}", copy->size());
    bytes = std::move(*copy);
    return true;
}

}  // namespace TestUtils

// --- TestTitle ----------------------------------------------------------------------------------------------------

void TestTitle::Start() { StartRoutine(Boot()); }

// Sets `finished` on every way out, but `success` only from the answer of CloudSavingSync. An
// observer has to wait for `finished` before `success` means anything.
Routine TestTitle::Boot() {
    DeveloperServices* services = DeveloperServices::Ensure(GetWorld());
    if (!services) {
        DeveloperLog::Line("no app services");
        finished = true;
        co_return;
    }
    // StartCloud returns a reason when the cloud stays off and no value when the boot can go on.
    if (auto off = services->StartCloud()) {
        DeveloperLog::Write("Initialize: the cloud save is off ({})", *off);
        finished = true;
        co_return;
    }
    // Each accessor is tested before Instance is read through it, so the condition can be polled
    // while the objects do not exist yet.
    auto present = [services] {
        return services->Player() && services->Player()->Instance && services->Cloud() && services->Cloud()->Instance;
    };
    co_await Until(present);
    bool signedIn = false;
    // The callback writes to a local by reference. That local sits in Boot's frame, which stays
    // suspended until signIn ends; the same holds for `synced` and `reconciled` below.
    Routine signIn = services->Player()->Initialize(
        services->Ui(), [&signedIn](bool ok, std::optional<LocalPlayerRecord>) { signedIn = ok; });
    co_await signIn;
    DeveloperLog::Write("platform user: {}", Flag(signedIn));
    if (signedIn) {
        bool synced = false;
        Routine sync = services->Cloud()->Synchronize([&synced](bool ok) { synced = ok; });
        co_await sync;
        DeveloperLog::Write("cloud save synchronised: {}", Flag(synced));
        if (synced) {
            bool reconciled = false;
            Routine reconcile = CloudSavingSync([&reconciled](bool ok) { reconciled = ok; });
            co_await reconcile;
            success = reconciled;
            // The dialog is raised only for a failed reconciliation. A failed sign-in or
            // synchronisation just ends the boot with success = false in the log.
            if (!reconciled) {
                ui::Dialogs::ConfirmNormally("数据初始化失败", "请检查网络连接。", {});
            }
        }
    }
    DeveloperLog::Write("success = {}", Flag(success));
    finished = true;
}

// Chooses by two questions: is there a non-empty cloud copy, and is there a local file. Cloud
// only: the copy is deciphered into place. Both: a silent push. Local only: the user is asked.
// Neither: a new database is opened and pushed. The callback may be empty; otherwise each of these
// ways ends by calling it with the result.
Routine TestTitle::CloudSavingSync(std::function<void(bool)> onResult) {
    DeveloperServices* services = DeveloperServices::Instance();
    if (!services || !services->Cloud() || !services->CloudKit() || !services->Secrets() || !services->Player()) {
        if (onResult) onResult(false);
        co_return;
    }
    bool success = false;
    DbLifetime& db = services->Db();
    CloudSaving& cloud = *services->Cloud();
    const std::optional<std::vector<std::uint8_t>> copy = services->CloudKit()->ReadBytes(CloudSaving::CloudDbKey);
    // Looked up before any Open below, because opening could create the file and hide that there
    // was none.
    const bool hasLocal = fs::exists(db.DbPath());
    try {
        if (copy && !copy->empty()) {
            if (!hasLocal) {
                DeveloperLog::Line("Initialize: Local(empty) <- Cloud");
                const std::string identifier =
                    services->Player()->LocalPlayer ? services->Player()->LocalPlayer->LegacyIdentifier : std::string();
                // The key comes from the key filler and the signed-in player's LegacyIdentifier,
                // so deciphering depends on both being the ones the copy was written with.
                const Secret::Key key = Secret::GetAesKey(services->Secrets()->keyFiller, identifier);
                // Deciphers to the stage path first, so a copy that fails leaves DbPath untouched.
                // Then the order is close, rename, open: the database must not be open while its
                // file is put in place.
                if (Secret::DecryptFromBytesToFile(*copy, db.DbStagePath(), key)) {
                    db.Close();
                    fs::rename(db.DbStagePath(), db.DbPath());
                    db.Open();
                    success = true;
                } else {
                    DeveloperLog::Line("the cloud copy does not decipher");
                }
            } else {
                DeveloperLog::Line("Initialize: Local ?= Cloud");
                db.Open();
                bool pushed = false;
                // With both sides present no file is replaced here; the result of the silent push
                // becomes the result of the whole reconciliation.
                Routine push = cloud.TrySilentPush([&pushed](bool ok) { pushed = ok; }, false);
                co_await push;
                success = pushed;
            }
        } else {
            if (!hasLocal) {
                DeveloperLog::Line("Initialize: Local(new) -> Cloud(null)");
            } else {
                // Only the yes answer sets `keep`. Otherwise the local file is removed and the
                // cloud starts from a new database, so this is the branch that discards local
                // data.
                bool keep = false;
                bool answered = false;
                Routine ask = ui::Dialogs::YesOrNo(
                    "*云存档不存在", "是否用本地已有的存档作为该账户的初始云存档？（测试专用，正式版将无条件重置本地存档）",
                    [&keep, &answered] { keep = answered = true; }, [&answered] { answered = true; }, {}, {});
                co_await ask;
                if (keep) {
                    DeveloperLog::Line("Initialize: Local -> Cloud(null) (TEST ONLY)");
                } else {
                    DeveloperLog::Line("Initialize: Local(new) -> Cloud(null)");
                    db.Close();
                    // The error_code form keeps a failed removal from throwing into the catch
                    // below, so the open and the push still follow.
                    std::error_code ignored;
                    fs::remove(db.DbPath(), ignored);
                }
            }
            // Opened only after the file has been kept or removed. The version stamp is refreshed
            // before ForcePush so that the copy sent already carries it.
            db.Open();
            DbLifetime::Service().DbVersion().Refresh();
            bool pushed = false;
            Routine push = cloud.ForcePush([&pushed](bool ok) { pushed = ok; });
            co_await push;
            success = pushed;
        }
    } catch (const std::exception& e) {
        // Exceptions such as a failed fs::rename end here as a false result, so onResult is still
        // called and Boot can show its dialog.
        DeveloperLog::Write("Initialize: {}", e.what());
        success = false;
    }
    DeveloperLog::Write("Initialize: {}", Flag(success));
    DeveloperLog::Write("Db Update: {}", Flag(true));
    if (onResult) onResult(success);
}

void TestTitle::GoToMainTestScene() { developer::OpenScene(GetWorld(), "TestMain"); }

// --- TestMain -----------------------------------------------------------------------------------------------------

void TestMain::ToTestTracks() { developer::OpenScene(GetWorld(), "TestTracks"); }
void TestMain::DeleteDb() { TestUtils::DeleteDb(); }
void TestMain::DeleteCloudSaving() {
    // TestUtils takes only an existing instance, so Ensure and StartCloud come first. The reason
    // StartCloud may return is dropped, because TestUtils checks the cloud objects and logs that
    // itself.
    if (DeveloperServices* services = DeveloperServices::Ensure(GetWorld())) (void)services->StartCloud();
    TestUtils::DeleteCloudSaving();
}
void TestMain::FetchCloudSaving() {
    if (DeveloperServices* services = DeveloperServices::Ensure(GetWorld())) (void)services->StartCloud();
    std::vector<std::uint8_t> bytes;
    (void)TestUtils::FetchIfCloudSavingIsExist(bytes);
}

// --- TestTracks ---------------------------------------------------------------------------------------------------

std::string TestTracks::Caption(const std::string& title, const BestScoreItem& record) {
    // For the title "A" with score 5, decrypted 3, received 1 and lost 0 this gives "A (5/3/1/0)".
    return fmt::format("{0} ({1}/{2}/{3}/{4})", title, record.score, record.decrypted, record.received, record.lost);
}

// The result is non-null in both cases, so the callers dereference it directly. A fresh item is
// not stored here; a score enters the save only through UpdateHighScore in SimulatePlay.
BestScoreRecord TestTracks::ShownRecord(const std::string& chartAddress) {
    if (BestScoreRecord stored = DbLifetime::Service().BestScore().QueryHighScore(chartAddress)) return stored;
    auto fresh = std::make_shared<BestScoreItem>();
    fresh->chartAddress = chartAddress;
    return fresh;
}

// Walks the catalogue until five entries exist or the items run out. Tracks without charts are
// skipped and do not count: if items 0 and 2 have none, the entries are items 1, 3, 4, 5 and 6.
void TestTracks::Start() {
    SongMeta* songs = SongMeta::CommonInstance();
    if (!songs || !list) {
        DeveloperLog::Line("no track catalogue");
        return;
    }
    Node column(*list);
    const std::vector<SongMeta::Item>& items = songs->Items();
    for (std::size_t i = 0; i < items.size() && entries.size() < std::size_t(kShownTracks); ++i) {
        const SongMeta::Item& track = items[i];
        // The next line calls charts.back(), which needs at least one chart.
        if (track.charts.empty()) continue;
        Entry entry{.title = track.title, .chartAddress = Paddr::Chart(track.address, track.charts.back().difficulty)};
        // Taken before push_back, so it is the slot this entry will get. The handler keeps the
        // index and not a pointer, because a growing vector may move its entries.
        const std::size_t index = entries.size();
        ButtonNode button = column.Add(track.address, kit::Button{.raw = Caption(entry.title, *ShownRecord(entry.chartAddress)),
                                                               .size = {1100, 128}});
        button.OnClick(Watch(), [this, index] { Ask(index); });
        entry.label = button.TextLabel();
        entries.push_back(std::move(entry));
    }
}

void TestTracks::Ask(std::size_t index) {
    ui::Dialogs::YesOrNoNormally("游玩模拟", "刷新成绩吗？", [this, index] { SimulatePlay(index); }, {});
}

void TestTracks::SimulatePlay(std::size_t index) {
    if (index >= entries.size()) return;
    const Entry& entry = entries[index];
    StorageService save = DbLifetime::Service();
    // A copy, so that raising the score does not alter the record ShownRecord returned. A stored
    // 41 becomes 42 and a chart without a record goes from 0 to 1, so the simulated play beats the
    // shown score by one.
    auto play = std::make_shared<BestScoreItem>(*ShownRecord(entry.chartAddress));
    play->score += 1;
    // Static, so the generator is seeded once and later plays continue its sequence.
    static std::mt19937 random{std::random_device{}()};
    save.Playtime().NewPlay(entry.chartAddress,
                            PlaytimeStorage::Seconds(std::uniform_real_distribution<double>(0.0, 100.0)(random)));
    try {
        // A failed stamp is only logged; the score is merged all the same.
        save.DbVersion().Refresh();
    } catch (const std::exception& e) {
        DeveloperLog::Write("version stamp: {}", e.what());
    }
    (void)save.BestScore().UpdateHighScore(play);
    // Reads the record from the save again instead of using `play`, so the button shows what the
    // merge kept. It may run long after the click, once the push ends, hence the new checks of
    // index and label.
    auto relabel = [this, index](bool pushed) {
        if (index < entries.size() && entries[index].label) {
            entries[index].label->SetText(Caption(entries[index].title, *ShownRecord(entries[index].chartAddress)));
        }
        DeveloperLog::Write("isSilentPushSucceed: {}", Flag(pushed));
    };
    DeveloperServices* services = DeveloperServices::Instance();
    // Without a running cloud or an open database there is no push, but relabel is still called so
    // that the button shows the new score.
    if (!services || !services->Cloud() || !services->Cloud()->Instance || !services->Db().IsOpen()) {
        relabel(false);
        return;
    }
    StartRoutine(services->Cloud()->TrySilentPush(relabel, false));
}

// --- Scenes -------------------------------------------------------------------------------------------------------

void BuildTestScript(Scene& scene) {
    developer::Sheet sheet = developer::BeginSheet(scene, "TestScript");
    // The component is added before the buttons because every OnClick below binds to it.
    auto& script = sheet.canvas->AddComponent<TestScript>();
    Node buttons = sheet.Buttons();
    buttons.Add("Test0", kit::Button{.raw = "Fragments = 1", .size = {800, 120}}).OnClick(script, &TestScript::Test0);
    buttons.Add("Test1", kit::Button{.raw = "Fragments = 0", .size = {800, 120}}).OnClick(script, &TestScript::Test1);
    buttons.Add("Test2", kit::Button{.raw = "Title background = 12", .size = {800, 120}})
        .OnClick(script, &TestScript::Test2);
    buttons.Add("Test3", kit::Button{.raw = "Nothing", .size = {800, 120}}).OnClick(script, &TestScript::Test3);
    buttons.Add("Test4", kit::Button{.raw = "Call off full check", .size = {800, 120}})
        .OnClick(script, &TestScript::Test4);
    buttons.Add("Load", kit::Button{.raw = "Load Zavarozize · Invaded", .size = {800, 120}})
        .OnClick(script, &TestScript::LoadInvaded);
}

void BuildTestTitle(Scene& scene) {
    developer::Sheet sheet = developer::BeginSheet(scene, "TestTitle");
    auto& title = sheet.canvas->AddComponent<TestTitle>();
    Node buttons = sheet.Buttons();
    buttons.Add("GoToMain", kit::Button{.raw = "Test main", .size = {800, 120}})
        .OnClick(title, &TestTitle::GoToMainTestScene);
    // The languages, for checking the texts written with keys and the objects of one language.
    struct Choice {
        const char* name;
        i18n::ELanguage language;
    };
    for (const Choice choice : {Choice{"Language zh", i18n::ELanguage::ChineseSimplified},
                                Choice{"Language tc", i18n::ELanguage::ChineseTraditional},
                                Choice{"Language jp", i18n::ELanguage::Japanese},
                                Choice{"Language en", i18n::ELanguage::English}}) {
        // Copied for the handler, since `choice` lasts for one turn of the loop and the click
        // comes later.
        const i18n::ELanguage language = choice.language;
        buttons.Add(choice.name, kit::Button{.raw = choice.name, .size = {800, 120}}).OnClick(title.Watch(), [language] {
            if (i18n::I18nLanguageSwitcher* switcher = i18n::I18nLanguageSwitcher::Instance()) {
                switcher->SetLanguage(language);
            }
        });
    }
    Node texts = buttons.Add("Texts", kit::Box{.size = {800, 72}});
    texts.Add("Written", kit::Text{.raw = "{tap_to_start} / {hot_assetric_load_server_data}", .anchor = kit::Anchor::Fill});
    texts.Get().AddComponent<i18n::TextGroup>();
    Node names = buttons.Add("Language Names", kit::Box{.size = {800, 72}});
    auto& objects = names.Get().AddComponent<i18n::LanguageObjects>();
    // The names all fill the same box and would lie over one another if shown together. Each is
    // listed with its language code, so that LanguageObjects can tell them apart.
    for (const auto& [code, name] : {std::pair{"zh", "简体中文"}, std::pair{"tc", "繁體中文"}, std::pair{"jp", "日本語"},
                                     std::pair{"en", "English"}}) {
        Node shown = names.Add(code, kit::Text{.raw = name, .anchor = kit::Anchor::Fill});
        objects.items.push_back({code, &shown.Get()});
    }
}

void BuildTestMain(Scene& scene) {
    developer::Sheet sheet = developer::BeginSheet(scene, "TestMain");
    auto& main = sheet.canvas->AddComponent<TestMain>();
    Node buttons = sheet.Buttons();
    buttons.Add("Tracks", kit::Button{.raw = "Test tracks", .size = {800, 120}}).OnClick(main, &TestMain::ToTestTracks);
    buttons.Add("DeleteDb", kit::Button{.raw = "Delete local save", .size = {800, 120}})
        .OnClick(main, &TestMain::DeleteDb);
    buttons.Add("DeleteCloud", kit::Button{.raw = "Clear cloud copy", .size = {800, 120}})
        .OnClick(main, &TestMain::DeleteCloudSaving);
    buttons.Add("Fetch", kit::Button{.raw = "Fetch cloud copy", .size = {800, 120}})
        .OnClick(main, &TestMain::FetchCloudSaving);
}

void BuildTestTracks(Scene& scene) {
    developer::Sheet sheet = developer::BeginSheet(scene, "TestTracks");
    auto& tracks = sheet.canvas->AddComponent<TestTracks>();
    // TestTracks::Start gives up without a list, so it has to be set before Start runs. The
    // buttons are made there because their number depends on the catalogue.
    tracks.list = &sheet.Buttons().Get();
}

}  // namespace zv
