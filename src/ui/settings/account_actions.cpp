// The account and support actions of the settings screen: gift codes, the error report, sign-out, outside pages.
#include "base/log.h"
#include "base/clock.h"
#include "core/logs/bug_reporter.h"
#include "core/logs/local_time.h"
#include "core/logs/user_log.h"
#include "core/save/db_lifetime.h"
#include "core/scenes/scene_man.h"
#include "engine/platform/open_address.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/common_dialog.h"
#include "ui/dialogs/dialogs.h"
#include "ui/settings/settings_builder.h"
#include "ui/settings/settings_ports.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace zv::ui {

namespace {

constexpr size_t kShortestGiftCode = 6;  // UTF-16 units
constexpr double kReportTimeout = 600.0;  // the report service sets none; a stuck upload still ends
constexpr size_t kShortestSecret = 6;     // shorter values are no secrets worth hiding, and too common to mask

// Shared between the waiting routine and the HTTP callback, so a reply that comes after the
// routine is gone still has somewhere to write. `done` is set after `result`, so a waiter that
// sees it finds the result in place.
struct PendingReply {
    bool done = false;
    net::HttpResult result;
};

bool Succeeded(const net::HttpResult& result) {
    return result.outcome == net::HttpOutcome::Response && result.status >= 200 && result.status < 300;
}

std::string FailureText(const net::HttpResult& result) {
    if (result.outcome == net::HttpOutcome::Response) return fmt::format("HTTP {} {}", result.status, result.reason);
    return result.error.empty() ? std::string("no reply") : result.error;
}

// The length limit counts UTF-16 units while the text is UTF-8: the lead byte gives a character's
// length, and a four-byte character takes two units. "ab" and one emoji make 1 + 1 + 2 = 4, too
// short for a gift code; three emoji make 6 and pass. The text must be valid UTF-8, as
// continuation bytes are not checked.
size_t Utf16Units(const std::string& text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Works on bytes, so a character outside ASCII becomes one escape per UTF-8 byte: "é/b" gives
// "%C3%A9%2Fb". The unsigned cast matters, since isalnum is undefined for negative values.
std::string PercentEncode(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += fmt::format("%{:02X}", u);
        }
    }
    return out;
}

// Every stored secret the archive must not carry (the session token, the publisher's access token, keys).
std::vector<std::string> SecretsToMask() {
    std::vector<std::string> secrets;
    if (const auto& token = TheSettingsPorts().sessionToken) secrets.push_back(token());
    if (const auto& more = TheReportSetup().secrets) {
        for (std::string& secret : more()) secrets.push_back(std::move(secret));
    }
    // This also drops empty values, on which Mask would never end: an empty string is found at
    // every position and moves the search on by nothing.
    std::erase_if(secrets, [](const std::string& s) { return s.size() < kShortestSecret; });
    return secrets;
}

void Mask(std::string& bytes, const std::vector<std::string>& secrets) {
    // Same length, so that a database file stays a database file.
    for (const std::string& secret : secrets) {
        for (size_t at = bytes.find(secret); at != std::string::npos; at = bytes.find(secret, at + secret.size())) {
            std::fill(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + secret.size()), '*');
        }
    }
}

// nullopt means that the file did not open; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// What one report takes along: the database files (update-backup, staging, backup, main), then the error logs.
std::vector<std::filesystem::path> ReportFiles(bool silent) {
    const ReportSetup& setup = TheReportSetup();
    std::vector<std::filesystem::path> files;
    for (const logs::DatedLogFile& log : logs::BugReporter::GetAllErrorLogFilePath(setup.cacheFolder)) {
        files.push_back(log.path);
    }
    const DbLifetime* db = DbLifetime::Instance();
    const std::filesystem::path data = setup.dataFolder;
    const std::filesystem::path main = db ? db->DbPath() : data / "zorvane.db";
    const std::filesystem::path backup = db ? db->DbBackupPath() : data / "zorvane-backup.db";
    const std::filesystem::path stage = db ? db->DbStagePath() : data / "zorvane-stage.db";
    const std::filesystem::path update = db ? db->DBForDbUpdateBackupPath() : data / "zorvane-update-backup.db";
    std::error_code ec;
    if (silent) {
        files.insert(files.begin(), data / "zorvane.db");
    } else if (std::filesystem::exists(main, ec)) {
        files.insert(files.begin(), main);
    }
    // Each insertion goes to the front, so the order turns round: backup, stage and update put
    // before [main, logs] give [update, stage, backup, main, logs]. Those that do not exist are
    // left out, because ZipFiles throws on a file it cannot read.
    for (const auto& path : {backup, stage, update}) {
        if (std::filesystem::exists(path, ec)) files.insert(files.begin(), path);
    }
    return files;
}

struct Archive {
    std::string token;
    std::filesystem::path path;
    std::string bytes;
    std::optional<std::string> error;
};

// Steps that must not be interleaved with other code: the database is closed, the files zipped, and the database
// opened again, within one call. A failure reopens what was open all the same.
Archive MakeArchive(bool silent) {
    Archive archive;
    DbLifetime* db = DbLifetime::Instance();
    // Remembered so that a database that was already closed is not opened by a report.
    const bool wasOpen = db && db->IsOpen();
    if (wasOpen) db->Close();
    archive.token = SettingsBuilder::NewReportToken();
    archive.path = TheReportSetup().cacheFolder / (archive.token + ".zip");
    try {
        SettingsBuilder::ZipFiles(ReportFiles(silent), archive.path);
    } catch (const std::exception& error) {
        // The failure is kept as a value, so the code below still reopens the database before
        // Exchange reports the error.
        archive.error = error.what();
    }
    if (wasOpen) {
        try {
            db->Open();
        } catch (const std::exception& error) {
            log::Error("Push: the database did not open again: {}", error.what());
        }
    }
    if (!archive.error) {
        if (auto bytes = ReadFile(archive.path)) {
            archive.bytes = std::move(*bytes);
        } else {
            archive.error = "the report archive cannot be read";
        }
    }
    return archive;
}

// The error_code form does not throw, and a file that was never made is no error, so the failure
// paths can call this too.
void DeleteArchive(const Archive& archive) {
    std::error_code ec;
    std::filesystem::remove(archive.path, ec);
}

// An empty or outdated Ref shows nothing, which is how a silent report stays off the screen.
void ShowError(const Ref<ZorvaneCommonDialog>& box, const std::string& error) {
    if (ZorvaneCommonDialog* shown = box.TryGet()) {
        shown->ShowText(UiText("dialog_title_error") + UiText("colon_with_blank") + error);
    }
}

// The report's exchange: the record, then the archive under the id the service gave. Writes to the box only while
// it is still there; deletes the archive however it ends.
Routine Exchange(Ref<ZorvaneCommonDialog> box, bool silent) {
    const ReportSetup& setup = TheReportSetup();
    Archive archive = MakeArchive(silent);
    if (archive.error || !setup.http) {
        const std::string error = archive.error.value_or("no HTTP client");
        log::Error("Push: {}", error);
        ShowError(box, error);
        DeleteArchive(archive);
        co_return;
    }
    SettingsBuilder::Serial serial;
    serial.uid = setup.uid;
    const auto& player = TheSettingsPorts().platformPlayerId;
    const std::optional<std::string> pid = player ? player() : std::nullopt;
    serial.pid = pid.value_or("-");
    serial.model = setup.model;
    serial.sys = setup.sys;
    serial.createTime = SettingsBuilder::LocalMillisecondsNow();
    const std::string body = serial.ToJson();

    auto post = std::make_shared<PendingReply>();
    PendingReply* posted = post.get();
    setup.http->Send({.method = "POST", .url = setup.baseUrl + "/api/report/info", .body = body,
                      .timeoutSeconds = kReportTimeout},
                     [post](net::HttpResult result) {
                         post->result = std::move(result);
                         post->done = true;
                     });
    co_await Until([posted] { return posted->done; });
    std::optional<std::string> segment;
    std::string failure;
    // The branches check the status, then the JSON, then the id. The last condition also assigns
    // the outer `segment`, using `reply` from the condition before it, so `segment` is set only
    // when all three checks pass.
    if (!Succeeded(post->result)) {
        failure = FailureText(post->result);
    } else if (auto reply = SettingsBuilder::ReturnSerial::Parse(post->result.body); !reply) {
        failure = "the report service's reply cannot be read";
    } else if (segment = SettingsBuilder::ReportIdSegment(reply->bug_id); !segment) {
        failure = "the report service gave no report id";
    }
    if (!segment) {
        log::Error("Push: {}\n{}", failure, body);
        ShowError(box, failure);
        DeleteArchive(archive);
        co_return;
    }
    const std::string bugId = *segment;  // only letters, digits and - _ . ~ come back unencoded

    auto put = std::make_shared<PendingReply>();
    PendingReply* putting = put.get();
    setup.http->Send({.method = "PUT", .url = setup.baseUrl + "/api/report/upload/" + bugId + "/" + archive.token + ".zip",
                      .body = archive.bytes, .timeoutSeconds = kReportTimeout},
                     [put](net::HttpResult result) {
                         put->result = std::move(result);
                         put->done = true;
                     });
    co_await Until([putting] { return putting->done; });
    if (Succeeded(put->result)) {
        log::Info("Push: succeed");
        // A silent report has no box: its id goes to the user log and to SettingsBuilder::bugId
        // instead of the screen.
        if (silent) {
            logs::UserLog::Add("dbBroken", {logs::MoveParam(bugId)});
            SettingsBuilder::bugId = bugId;
        } else if (ZorvaneCommonDialog* shown = box.TryGet()) {
            shown->bug_id = bugId;
            shown->SetTitle(UiText("debug_token"))
                .ShowText(bugId + "\n" + UiText("debug_please_attach_the_screenshot_to_the_feedback"))
                .ShowCopyButton();
        }
    } else {
        const std::string error = FailureText(put->result);
        log::Error("Push: {}", error);
        ShowError(box, error);
    }
    DeleteArchive(archive);
}

RoutineHandle StartPersistent(Routine routine) {
    // The report is started on the scene manager, or else on the dialog host, and not on the
    // settings screen, so that it does not depend on that screen. With neither present the routine
    // is dropped and an empty handle returned.
    if (SceneMan* manager = SceneMan::Instance()) return manager->StartRoutine(std::move(routine));
    if (Dialogs* host = Dialogs::Instance()) return host->StartRoutine(std::move(routine));
    log::Error("no persistent object to run the report on");
    return {};
}

void SetTimeScale(float scale) {
    if (World* world = World::TryCurrent()) world->MutableTime().timeScale = scale;
}

// Without a world the scale reads as normal and SetTimeScale does nothing, so saving and restoring
// it needs no check by the caller.
float TimeScale() {
    World* world = World::TryCurrent();
    return world ? world->Time().timeScale : 1.0f;
}

}  // namespace

// Created on first use and kept until the program ends, so Exchange may hold a reference across
// its waits. A change made to the setup meanwhile is seen by a running report.
ReportSetup& TheReportSetup() {
    static ReportSetup setup;
    return setup;
}

std::string SettingsBuilder::Serial::ToJson() const {
    // ordered_json writes the fields in the order they are set here. dump throws on text that is
    // not valid UTF-8, so the fields must hold valid text.
    nlohmann::ordered_json doc;
    doc["uid"] = uid;
    doc["pid"] = pid;
    doc["model"] = model;
    doc["sys"] = sys;
    doc["createTime"] = createTime;
    doc["content"] = content;
    return doc.dump();
}

std::optional<SettingsBuilder::ReturnSerial> SettingsBuilder::ReturnSerial::Parse(const std::string& text) {
    // With exceptions off, broken JSON comes back as a discarded value. Fields that are missing or
    // not strings are passed over, not refused: {"bug_id": 7} still parses, but its id is not
    // taken.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    ReturnSerial reply;
    if (auto it = doc.find("bug_id"); it != doc.end() && it->is_string()) reply.bug_id = it->get<std::string>();
    if (auto it = doc.find("msg"); it != doc.end() && it->is_string()) reply.msg = it->get<std::string>();
    return reply;
}

std::optional<std::string> SettingsBuilder::ReportIdSegment(const std::optional<std::string>& id) {
    // PercentEncode keeps dots, so "." and ".." would come through unchanged and act as path steps
    // in the upload address; they are refused along with a missing or empty id.
    if (!id || id->empty() || *id == "." || *id == "..") return std::nullopt;
    return PercentEncode(*id);
}

// Makes 32 hex digits with dashes after the 8th, 12th, 16th and 20th, 36 characters in all, in the
// form of a random UUID. The token names the archive both in the cache folder and in the upload
// address.
std::string SettingsBuilder::NewReportToken() {
    static std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string token;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) token += '-';
        int value = nibble(random);
        if (i == 12) value = 4;                       // version 4
        // Keeps the two low bits and sets the upper two to 10: a drawn 6 (0110) gives 8 | 2 = 10,
        // written "a". This digit is therefore 8, 9, a or b.
        if (i == 16) value = 8 | (value & 3);         // the variant
        token += "0123456789abcdef"[value];
    }
    return token;
}

std::string SettingsBuilder::LocalMillisecondsNow() {
    static SystemCalendar calendar;
    return std::to_string(logs::LocalMilliseconds(calendar));
}

void SettingsBuilder::ZipFiles(const std::vector<std::filesystem::path>& paths, const std::filesystem::path& distZipPath) {
    std::error_code ec;
    // Removed first so that the exists test at the end cannot take an old archive for a new one.
    std::filesystem::remove(distZipPath, ec);
    int status = 0;
    zip_t* archive = zip_open(distZipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &status);
    if (!archive) throw std::runtime_error("the report archive cannot be made at " + distZipPath.string());
    const std::vector<std::string> secrets = SecretsToMask();
    for (const std::filesystem::path& path : paths) {
        std::optional<std::string> bytes = ReadFile(path);
        if (!bytes) {
            // zip_discard drops the archive without writing it, so an unreadable input leaves no
            // partial zip behind.
            zip_discard(archive);
            throw std::runtime_error("cannot read " + path.string());
        }
        Mask(*bytes, secrets);
        // libzip frees the copy once the archive is written.
        void* copy = std::malloc(std::max<size_t>(bytes->size(), 1));
        // The copy must come from malloc, as libzip releases it with free. It has at least one
        // byte because malloc(0) may return null; the entry still gets its true size.
        std::memcpy(copy, bytes->data(), bytes->size());
        zip_source_t* source = zip_source_buffer(archive, copy, bytes->size(), 1);
        // Entries carry the file name alone, and ZIP_FL_OVERWRITE replaces an entry of the same
        // name, so of two equally named files the later one stays. The archive owns a source once
        // it is added; after a failed add the source must be freed here.
        if (!source || zip_file_add(archive, path.filename().c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (source) zip_source_free(source);
            const std::string error = zip_strerror(archive);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + path.filename().string() + ": " + error);
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open. The error text is copied before zip_discard,
        // because it belongs to the archive that the discard frees.
        const std::string error = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("the report archive cannot be written: " + error);
    }
    if (paths.empty() && !std::filesystem::exists(distZipPath, ec)) {
        // libzip writes nothing for an archive without entries; an empty archive is its end record alone.
        std::ofstream empty(distZipPath, std::ios::binary);
        const char endRecord[22] = {'P', 'K', 5, 6};
        empty.write(endRecord, sizeof endRecord);
    }
}

void SettingsBuilder::PushManaged() { StartPersistent(Push()); }
void SettingsBuilder::PushManagedSilently() { StartPersistent(PushSilently()); }

Routine SettingsBuilder::Push() {
    bool agreed = false;
    // The callback writes to a local by reference, which holds because this routine's frame stays
    // alive while it awaits `ask`. Unless that callback runs, `agreed` stays false and nothing is
    // archived or sent.
    Routine ask = Dialogs::YesOrNo(UiText("debug_upload_data"), UiText("dialog_body_upload_data"),
                                   [&agreed] { agreed = true; }, {}, {}, {});
    co_await ask;
    if (!agreed) co_return;
    World* world = World::TryCurrent();
    if (!world) co_return;
    ZorvaneCommonDialog& box = ZorvaneCommonDialog::Create(*world);
    box.HideProgress().SetTitle(UiText("debug_upload_data")).ShowText(UiText("debug_uploading")).ShowCloseButton();
    // The box may be closed during the upload; Exchange holds it by Ref and carries on without it.
    Routine exchange = Exchange(Ref<ZorvaneCommonDialog>(&box), false);
    co_await exchange;
}

Routine SettingsBuilder::PushSilently() {
    Routine exchange = Exchange(Ref<ZorvaneCommonDialog>(), true);
    co_await exchange;
}

bool SettingsBuilder::GiftCodeLongEnough(const std::string& code) {
    return !IsBlank(code) && Utf16Units(code) >= kShortestGiftCode;
}

// Gives text keys, which GiftCode turns into texts. Codes 1 and 2 share one message, and a code
// not listed gets the general error, so a new result code still shows something.
std::pair<const char*, const char*> SettingsBuilder::GiftResultTexts(int code) {
    switch (code) {
        case 0: return {"dialog_title_hint", "dialog_body_gift_res_ok"};
        case 1:
        case 2: return {"dialog_title_error", "dialog_body_gift_res_fail"};
        case 3: return {"dialog_title_error", "dialog_body_gift_res_max"};
        case 4: return {"dialog_title_error", "dialog_body_gift_res_old"};
        case 5: return {"dialog_title_error", "dialog_body_gift_res_refuse"};
        default: return {"dialog_title_error", "dialog_body_gift_res_unknow_error"};
    }
}

Routine SettingsBuilder::GiftCode(std::string code, float savedTimeScale) {
    // Stays empty when there is no backend or the request brings no answer; then no dialog is
    // shown.
    auto result = std::make_shared<std::optional<int>>();
    if (const auto& send = TheSettingsPorts().giftCode) {
        Routine request = send(code, [result](int value) { *result = value; });
        co_await request;
    } else {
        log::Error("gift code: no backend");
    }
    if (const auto& refresh = TheSettingsPorts().refreshUserInfo) {
        Routine again = refresh();
        co_await again;
    }
    // Restored after both requests but before the early exit, so the game gets its speed back with
    // or without an answer.
    SetTimeScale(savedTimeScale);
    if (!*result) co_return;
    log::Info("GiftRES: {}", **result);
    const auto [title, body] = GiftResultTexts(**result);
    Dialogs::ConfirmNormally(UiText(title), UiText(body), {});
}

Routine SettingsBuilder::QolmGiftCode(std::string code, float savedTimeScale) {
    auto reply = std::make_shared<std::optional<PublisherGiftReply>>();
    if (const auto& send = TheSettingsPorts().publisherGiftCode) {
        Routine request = send(code, [reply](PublisherGiftReply value) { *reply = std::move(value); });
        co_await request;
    } else {
        log::Error("publisher gift code: no backend");
    }
    if (const auto& refresh = TheSettingsPorts().refreshUserInfo) {
        Routine again = refresh();
        co_await again;
    }
    SetTimeScale(savedTimeScale);
    if (!*reply) co_return;
    std::string status = (*reply)->status;
    // Makes the comparison ignore case, so "ok" counts as "OK". The lambda takes an unsigned char
    // because toupper is undefined for negative values.
    std::transform(status.begin(), status.end(), status.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (status == "OK") {
        Dialogs::ConfirmNormally("提示信息", "礼包码兑换成功！", {});
    } else {
        Dialogs::ConfirmNormally("礼包码验证失败", (*reply)->msg, {});
    }
}

void SettingsBuilder::BackendGiftCode() {
    const float saved = TimeScale();
    // Time runs at normal speed during the dialog. The old scale travels as `saved` through the
    // callback into GiftCode, which puts it back. For a code that is too short no request is made,
    // and the callback of the error dialog restores the scale instead.
    SetTimeScale(1.0f);
    Ref<SettingsBuilder> self = this;
    StartRoutine(Dialogs::Gift([self, saved](std::string text) {
        if (!GiftCodeLongEnough(text)) {
            Dialogs::ConfirmNormally(UiText("dialog_title_error"), UiText("dialog_body_gift_error"),
                                     [saved] { SetTimeScale(saved); });
            return;
        }
        if (SettingsBuilder* screen = self.TryGet()) screen->StartRoutine(GiftCode(std::move(text), saved));
    }));
}

// Asks in the same way as BackendGiftCode, but sets no minimum length for the code.
void SettingsBuilder::PublisherGiftCode() {
    const float saved = TimeScale();
    SetTimeScale(1.0f);
    Ref<SettingsBuilder> self = this;
    StartRoutine(Dialogs::Gift([self, saved](std::string text) {
        if (IsBlank(text)) return;
        if (SettingsBuilder* screen = self.TryGet()) screen->StartRoutine(QolmGiftCode(std::move(text), saved));
    }));
}

void SettingsBuilder::SignOut() {
    StartRoutine(Dialogs::YesOrNo(UiText("dialog_title_ask_logout"), UiText("dialog_body_ask_logout"), [] {
        log::Info("QOLM Logout");
        // The publisher's sign-out comes first, because quit may end the program before anything
        // after it runs.
        if (const auto& out = TheSettingsPorts().publisherSignOut) out();
        if (const auto& quit = TheSettingsPorts().quit) quit();
    }, {}, {}, {}));
}

namespace {
void Open(const std::string& address) {
    const ReportSetup& setup = TheReportSetup();
    const bool opened = setup.openAddress ? setup.openAddress(address) : OpenWebAddress(address);
    if (!opened) log::Warning("the address {} did not open", address);
}
}  // namespace

void SettingsBuilder::OpenRename() {
    const auto& token = TheSettingsPorts().sessionToken;
    // Encoded so that characters such as & or + in the token cannot break up the query.
    Open(TheReportSetup().accountSiteUrl + "/android_rename.html?session=" + PercentEncode(token ? token() : ""));
}

void SettingsBuilder::OpenPrivacy() { Open(TheReportSetup().agreementSiteUrl + "/a194.html"); }
void SettingsBuilder::OpenAgreement() { Open(TheReportSetup().agreementSiteUrl + "/a195.html"); }

}  // namespace zv::ui
