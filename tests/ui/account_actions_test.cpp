// The settings screen's account and support actions against a real backend in this process: gift codes through
// the game's backend client, and the error report through the report routes.
#include "online/client_fixture.h"

#include "base/log.h"
#include "core/save/db_lifetime.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/common_dialog.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dialogs_layout.h"
#include "ui/settings/settings_builder.h"
#include "ui/settings/settings_ports.h"

#include <zip.h>

#include <fstream>

namespace zv::ui {
namespace {

using online_testing::OnlineTest;

// The session token the ports hand out. The report test plants it in the files to be sent and then
// looks for it in the archive.
constexpr const char* kSecret = "SECRET-SESSION-0123456789";

// Collects the log lines written while it lives, errors apart from everything else. The sink
// captures this, so the object must not be moved or copied. The handle is declared after the
// vectors, so they exist before the first record comes and the handle is destroyed before they
// are.
struct Logged {
    std::vector<std::string> info, errors;
    log::SinkHandle sink = log::AddSink([this](const log::Record& record) {
        (record.level == log::Level::Error ? errors : info).emplace_back(record.text);
    });
    // Matches a whole line, not a part of one, and looks only at lines that were not errors.
    [[nodiscard]] bool Has(const std::string& line) const {
        return std::find(info.begin(), info.end(), line) != info.end();
    }
};

// Reads each entry whole into memory under its name. An archive that cannot be opened gives an
// empty map, which a caller notices as a wrong number of entries.
std::map<std::string, std::string> ZipEntries(const std::filesystem::path& path) {
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        // The buffer gets the unpacked size from the entry's record, so one read takes it all,
        // zero bytes included.
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        entries[stat.name] = bytes;
    }
    zip_close(archive);
    return entries;
}

// Joins the online fixture's backend and client to a loaded dialogs scene and to the global
// settings ports, so that the tests can run SettingsBuilder's routines directly and read the
// answer from the dialogs.
struct AccountTest : OnlineTest {
    Dialogs* dialogs = nullptr;

    void SetUp() override {
        // Must come first: it provides the client and backend that the rest of the setup points
        // into.
        OnlineTest::SetUp();
        // Shows each text key in brackets, so a test can read from a label which key was chosen,
        // with no language data loaded.
        SetTextLookup([](std::string_view key) { return "[" + std::string(key) + "]"; });
        World& world = client_->world;
        world.Scenes().Define("Dialogs", BuildDialogsScene);
        world.Scenes().Load("Dialogs", LoadMode::Single);
        // The scene needs a frame to come alive before Instance() can be asked for its dialogs.
        client_->Frame();
        dialogs = Dialogs::Instance();
        SettingsPorts& ports = TheSettingsPorts();
        // The port lambdas keep this raw pointer, so they must not outlive the client; TearDown
        // empties them first.
        BackendAPI* api = &client_->api;
        ports.giftCode = [api](std::string code, std::function<void(int)> done) { return api->GiftCode(code, done); };
        ports.publisherGiftCode = [api](std::string code, std::function<void(PublisherGiftReply)> done) {
            return api->GetQolmGiftCode(code, [done](std::optional<wire::IQolmGiftResp> reply) {
                // Without a reply, done is not called at all, so a caller must not count on it to
                // learn of a failed request.
                if (reply) done({reply->status, reply->msg});
            });
        };
        ports.refreshUserInfo = [api] { return api->RefreshUserInfoRoutine(); };
        ports.sessionToken = [] { return std::string(kSecret); };

        ReportSetup& report = TheReportSetup();
        report.baseUrl = backend_->Url();
        report.cacheFolder = device_ / "cache";
        report.dataFolder = device_ / "data";
        report.uid = "device-1";
        report.model = "PC";
        report.sys = "Linux";
        report.http = &client_->http;
        // A second secret beside the session token; the archive must hold neither.
        report.secrets = [] { return std::vector<std::string>{"0123456789abcdef0123456789abcdef"}; };
        std::filesystem::create_directories(report.cacheFolder);
        std::filesystem::create_directories(report.dataFolder);
    }
    // The ports and the report setup are globals with pointers into the client, so they are
    // emptied before the base class takes the client down.
    void TearDown() override {
        TheSettingsPorts() = {};
        TheReportSetup() = {};
        SetTextLookup(nullptr);
        OnlineTest::TearDown();
    }
    // Frames of game time (dialogs close after a delay of their own), bounded in real time.
    template <class Done>
    bool TimedFramesUntil(Done done) {
        // The real-time bound turns a transfer that never finishes into a failed assertion, not a
        // hang. The condition is asked once more at the end, so one met by the last frame still
        // counts.
        const auto until = std::chrono::steady_clock::now() + server::testing::kTransferBound;
        while (!done() && std::chrono::steady_clock::now() < until) {
            client_->Frame();
            std::this_thread::yield();
        }
        return done();
    }
    std::string ConfirmTitle() const { return dialogs->confirm.title->Text(); }
    std::string ConfirmBody() const { return dialogs->confirm.body->Text(); }
    void CloseConfirm() {
        dialogs->confirm.buttons[0].button->Press();
        // Sixty frames outlast the closing delay, so the box is hidden and the queue free before
        // the next request.
        for (int i = 0; i < 60; ++i) client_->Frame();
    }
    // Archives still lying in the cache folder. A report, whether it succeeds or fails, must leave
    // this list empty.
    std::vector<std::filesystem::path> CachedArchives() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(device_ / "cache")) {
            if (entry.path().extension() == ".zip") found.push_back(entry.path());
        }
        return found;
    }
    void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
};

TEST_F(AccountTest, AGiftCodeIsRedeemedOnceAndEachAnswerHasItsDialog) {
    ASSERT_TRUE(client_->SignIn());
    Logged log;
    struct Case {
        const char* code;
        const char* result;
        const char* title;
        const char* body;
    };
    // The cases build on each other: the first redeems the code, and the same code in lower case
    // then gets 5, which shows that case does not matter and that a second use is refused. An
    // unknown code gets 1.
    const Case cases[] = {{"ZORVANE-ALL", "GiftRES: 0", "[dialog_title_hint]", "[dialog_body_gift_res_ok]"},
                          {"zorvane-all", "GiftRES: 5", "[dialog_title_error]", "[dialog_body_gift_res_refuse]"},
                          {"NOSUCHCODE", "GiftRES: 1", "[dialog_title_error]", "[dialog_body_gift_res_fail]"}};
    for (const Case& c : cases) {
        // Set to 1 before each code, so the 0.25 checked below can only come from this run's
        // second argument.
        client_->world.MutableTime().timeScale = 1.0f;
        ASSERT_TRUE(client_->RunToEnd(SettingsBuilder::GiftCode(c.code, 0.25f)));
        EXPECT_TRUE(log.Has(c.result)) << c.code;
        EXPECT_EQ(client_->world.Time().timeScale, 0.25f);
        // The routine has ended, but its dialog is shown by the queue on the next frame.
        client_->Frame();
        EXPECT_EQ(ConfirmTitle(), c.title) << c.code;
        EXPECT_EQ(ConfirmBody(), c.body) << c.code;
        CloseConfirm();
    }
    EXPECT_GT(DictStorage(client_->save).DataParticle(), 100);  // the refresh after the code brought the reward
}

TEST_F(AccountTest, GiftCodeResultsMapToTheirTexts) {
    EXPECT_STREQ(SettingsBuilder::GiftResultTexts(2).second, "dialog_body_gift_res_fail");
    EXPECT_STREQ(SettingsBuilder::GiftResultTexts(3).second, "dialog_body_gift_res_max");
    EXPECT_STREQ(SettingsBuilder::GiftResultTexts(4).second, "dialog_body_gift_res_old");
    // Numbers without a text of their own, negative ones too, fall back to the unknown error.
    EXPECT_STREQ(SettingsBuilder::GiftResultTexts(6).second, "dialog_body_gift_res_unknow_error");
    EXPECT_STREQ(SettingsBuilder::GiftResultTexts(-1).second, "dialog_body_gift_res_unknow_error");
    // The least length is six characters: five are refused, while four digits between two blanks
    // pass. Seven blanks alone are refused although they are long enough.
    EXPECT_FALSE(SettingsBuilder::GiftCodeLongEnough("12345"));
    EXPECT_TRUE(SettingsBuilder::GiftCodeLongEnough(" 1234 "));  // blanks count, the text is not trimmed
    EXPECT_FALSE(SettingsBuilder::GiftCodeLongEnough("       "));
    EXPECT_TRUE(SettingsBuilder::GiftCodeLongEnough("礼包码礼包码"));
}

TEST_F(AccountTest, APublisherGiftCodeTellsItsStatusWhateverItsCase) {
    ASSERT_TRUE(client_->SignIn());
    ASSERT_TRUE(client_->RunToEnd(SettingsBuilder::QolmGiftCode("FIRSTLIGHT", 1.0f)));
    client_->Frame();
    EXPECT_EQ(ConfirmTitle(), "提示信息");
    EXPECT_EQ(ConfirmBody(), "礼包码兑换成功！");
    CloseConfirm();
    // The port is looked up when the routine runs, so replacing it here sends the next code to a
    // fixed refusal without asking the backend. The failure dialog must show the message given
    // here word for word.
    TheSettingsPorts().publisherGiftCode = [](std::string, std::function<void(PublisherGiftReply)> done) -> Routine {
        done({"refused", "用过了"});
        // The co_return makes this lambda a coroutine, as the port has to return a Routine. It
        // captures nothing, so nothing can dangle once the lambda is gone.
        co_return;
    };
    ASSERT_TRUE(client_->RunToEnd(SettingsBuilder::QolmGiftCode("X", 1.0f)));
    client_->Frame();
    EXPECT_EQ(ConfirmTitle(), "礼包码验证失败");
    EXPECT_EQ(ConfirmBody(), "用过了");
}

TEST_F(AccountTest, TheSilentReportFilesTheLogsAndDatabasesWithoutSecrets) {
    const ReportSetup& setup = TheReportSetup();
    // The log holds both secrets and the main database one of them, since both kinds of file go
    // into the archive.
    Write(setup.cacheFolder / "error.2026-12-29.log", std::string("session ") + kSecret + " and key 0123456789abcdef0123456789abcdef\n");
    Write(setup.dataFolder / "zorvane.db", std::string("main db ") + kSecret);
    Write(setup.dataFolder / "zorvane-backup.db", "backup db");
    Logged log;
    // The id is static and could still hold a value from an earlier report, which would make the
    // check below pass for nothing.
    SettingsBuilder::bugId.clear();
    ASSERT_TRUE(client_->RunToEnd(SettingsBuilder::PushSilently()));
    ASSERT_TRUE(log.Has("Push: succeed")) << (log.errors.empty() ? "" : log.errors.back());
    ASSERT_FALSE(SettingsBuilder::bugId.empty());
    // The backend stores the archive under the id it answered with, so this path exists only if
    // both sides agree on the id.
    const auto stored = data_ / "reports" / (SettingsBuilder::bugId + ".zip");
    ASSERT_TRUE(std::filesystem::exists(stored));
    const auto entries = ZipEntries(stored);
    // One log and two databases, and nothing else from the two folders.
    ASSERT_EQ(entries.size(), 3u);
    for (const auto& [name, bytes] : entries) {
        EXPECT_EQ(bytes.find(kSecret), std::string::npos) << name;
        EXPECT_EQ(bytes.find("0123456789abcdef0123456789abcdef"), std::string::npos) << name;
    }
    // The secret is overwritten by as many bytes as it had, not cut out: a database finds its
    // pages by offset, so a shorter file would be unreadable.
    EXPECT_EQ(entries.at("zorvane.db").size(), std::string("main db ").size() + std::string(kSecret).size());
    EXPECT_TRUE(CachedArchives().empty());
}

TEST_F(AccountTest, AReportWhoseReplyCannotBeReadFailsAndLeavesNothingBehind) {
    // An open database lets the test check that a failed report leaves it open.
    DbLifetime db(device_ / "data");
    db.Open();
    Write(TheReportSetup().cacheFolder / "error.2026-12-29.log", "a line\n");
    // In turn: no JSON, JSON without an id, an id that would climb out of its folder, and an empty
    // id.
    const char* replies[] = {"not json at all", R"({"msg":"filed"})", R"({"bug_id":".."})", R"({"bug_id":""})"};
    for (const char* body : replies) {
        server::HttpReply reply;
        reply.body = body;
        Answer("/api/report/info", reply);
        Logged log;
        // The routine reaches its end even when the report fails; the failure shows only in the
        // log.
        ASSERT_TRUE(client_->RunToEnd(SettingsBuilder::PushSilently()));
        EXPECT_FALSE(log.Has("Push: succeed")) << body;
        EXPECT_FALSE(log.errors.empty()) << body;
        EXPECT_TRUE(CachedArchives().empty()) << body;
        EXPECT_TRUE(db.IsOpen()) << body;
    }
    // With no main database the silent report cannot make its archive: the error is reported, the database
    // that was open is open again.
    db.Close();
    std::filesystem::remove(device_ / "data" / "zorvane.db");
    db.Open();
    // On Linux an open file can lose its name while its handle goes on working, so the database
    // still counts as open but there is no file to archive.
    std::filesystem::remove(device_ / "data" / "zorvane.db");
    // The backend answers by itself again, so the failure below comes from the missing database
    // and not from a prepared reply.
    backend_->SetFaultSeam(nullptr);
    Logged log;
    ASSERT_TRUE(client_->RunToEnd(SettingsBuilder::PushSilently()));
    EXPECT_FALSE(log.Has("Push: succeed"));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(CachedArchives().empty());
}

TEST_F(AccountTest, AReportIdIsOnePathSegment) {
    EXPECT_EQ(SettingsBuilder::ReportIdSegment(std::string("ab12")), "ab12");
    // Slash, question mark and hash would end the segment or the path, so they are
    // percent-encoded. Dots stay as they are, which is why "." and ".." alone, which mean folders
    // in a path, are refused altogether like an empty or missing id.
    EXPECT_EQ(SettingsBuilder::ReportIdSegment(std::string("../x?y#z")), "..%2Fx%3Fy%23z");
    EXPECT_EQ(SettingsBuilder::ReportIdSegment(std::string(".")), std::nullopt);
    EXPECT_EQ(SettingsBuilder::ReportIdSegment(std::string("..")), std::nullopt);
    EXPECT_EQ(SettingsBuilder::ReportIdSegment(std::string()), std::nullopt);
    EXPECT_EQ(SettingsBuilder::ReportIdSegment(std::nullopt), std::nullopt);
    // The token has the form of a random UUID: 36 characters, the first dash at index 8 and the
    // version digit 4 at index 14.
    const std::string token = SettingsBuilder::NewReportToken();
    ASSERT_EQ(token.size(), 36u);
    EXPECT_EQ(token[8], '-');
    EXPECT_EQ(token[14], '4');
}

TEST_F(AccountTest, TheInteractiveReportRunsToItsEndWhenItsBoxIsClosedMidway) {
    Write(TheReportSetup().cacheFolder / "error.2026-12-29.log", "a line\n");
    // Run returns at once with a handle, where RunToEnd would wait for the end; here the test has
    // to press and destroy things in between.
    RoutineHandle report = client_->host.Run(SettingsBuilder::Push());
    client_->Frame();
    ASSERT_TRUE(dialogs->yesOrNo.root->ActiveSelf());
    dialogs->yesOrNo.buttons[0].button->Press();  // yes
    Logged log;
    ZorvaneCommonDialog* box = nullptr;
    ASSERT_TRUE(TimedFramesUntil([&] {
        // Dialogs keeps no pointer to this box, so it is looked for among the root objects of
        // every loaded scene.
        for (Scene* scene : client_->world.Scenes().Loaded()) {
            for (Object* root : scene->Roots()) {
                if (auto* found = root->GetComponent<ZorvaneCommonDialog>()) box = found;
            }
        }
        return box != nullptr;
    }));
    // Takes the box away while the routine is still under way. The report must go on without it,
    // send its archive and delete the file.
    client_->world.Destroy(box->GetObject());
    ASSERT_TRUE(TimedFramesUntil([&] { return !report.Running(); }));
    EXPECT_TRUE(log.Has("Push: succeed"));
    EXPECT_TRUE(CachedArchives().empty());
}

TEST_F(AccountTest, AFinishedInteractiveReportShowsItsIdToCopy) {
    RoutineHandle report = client_->host.Run(SettingsBuilder::Push());
    client_->Frame();
    dialogs->yesOrNo.buttons[0].button->Press();
    ASSERT_TRUE(TimedFramesUntil([&] { return !report.Running(); }));
    ZorvaneCommonDialog* box = nullptr;
    for (Scene* scene : client_->world.Scenes().Loaded()) {
        for (Object* root : scene->Roots()) {
            if (auto* found = root->GetComponent<ZorvaneCommonDialog>()) box = found;
        }
    }
    // The box stays after the routine has ended, since the player still has to copy the id from
    // it.
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->bug_id.empty());
    EXPECT_EQ(box->titleContent->Text(), "[debug_token]");
    EXPECT_TRUE(box->copyButton->ActiveSelf());
}

}  // namespace
}  // namespace zv::ui
