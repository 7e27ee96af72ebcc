/*
 * Fetches a versioned catalog, downloads the packs it lists, checks them and cleans them up. A
 * file is written to the staging folder and moved to the runtime folder once its length matches.
 * LoadCatalog must succeed first: the download fails without a catalog, and verification and
 * garbage collection take their pack names from it. The public calls start routines on one
 * persistent worker and report through callbacks. Names that come from the catalog pass through
 * one path check before they touch the disk.
 */
#include "online/packs/post_download_secure_assetry.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <fstream>
#include <set>

#include "base/clock.h"
#include "base/durable_file.h"
#include "base/log.h"
#include "base/text_format.h"
#include "engine/net/http_client.h"
#include "engine/routine/workers.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "online/backend/backend_api.h"
#include "online/host/operation_host.h"
#include "online/packs/concurrent_downloader.h"
#include "online/request/online_ui.h"
#include "online/wire/crc32.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

// This is 1,048,576 bytes, so a pack of 3.5 MiB is summed in four reads and is never held in
// memory whole.
constexpr std::size_t kReadChunk = 1 << 20;

// Version 12 gives catalog_D12.json. Loading and cleanup both build the name here, so cleanup
// spares the file that loading made.
std::string CatalogFileName(int version) { return fmt::format("catalog_D{0}.json", version); }

// Whether `path` names something strictly below `root`; both normalised.
bool IsUnder(fs::path root, const fs::path& path) {
    // A root with a trailing separator ends in an empty element that would match nothing, so
    // "data/" is cut to "data".
    if (!root.has_filename()) root = root.parent_path();
    auto r = root.begin();
    auto p = path.begin();
    // Compares whole elements rather than characters, so /a/packs2 does not count as being under
    // /a/packs.
    for (; r != root.end(); ++r, ++p) {
        if (p == path.end() || *p != *r) return false;
    }
    // Something must be left over after the root, so the root itself is refused.
    return p != path.end();
}

// The CRC-32 of a whole file, read in pieces; none when it cannot be read.
std::optional<std::uint32_t> FileCrc(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string buffer(kReadChunk, '\0');
    std::uint32_t crc = 0;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short, so gcount tells how many bytes are real. Passing
        // the previous sum in makes the pieces add up to the sum of the whole file.
        crc = wire::Crc32(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())), crc);
    }
    // End of file also sets the fail bit, so just the bad bit is taken as a read error.
    if (in.bad()) return std::nullopt;
    return crc;
}

// Keeps the screen awake while it lives.
class AwakeHold {
public:
    explicit AwakeHold(std::function<void(bool)> set) : set_(std::move(set)) {
        if (set_) set_(true);
    }
    // A copy would report the end of the hold when the first of the two was destroyed.
    AwakeHold(const AwakeHold&) = delete;
    AwakeHold& operator=(const AwakeHold&) = delete;
    ~AwakeHold() {
        if (set_) set_(false);
    }

private:
    std::function<void(bool)> set_;
};


}  // namespace

// Turns a relative name into a path below the root, or none. With root packs, "/a/b.bin" gives
// packs/a/b.bin, while "../x" and an empty name give none. The path is tested twice, first as text
// and then with links resolved, and the unresolved form is returned.
std::optional<fs::path> PostDownloadSecureAssetry::Inside(const fs::path& root, const std::string& relative) {
    std::string tidy = relative;
    // Backslashes are turned first so that leading ones are stripped too. A leading slash has to
    // go because joining an absolute path would replace the root.
    std::replace(tidy.begin(), tidy.end(), '\\', '/');
    while (!tidy.empty() && tidy.front() == '/') tidy.erase(0, 1);
    if (tidy.empty() || tidy.find('\0') != std::string::npos) return std::nullopt;
    const fs::path base = root.lexically_normal();
    // Normalising removes the dots before the test: packs/a/../../x becomes x, which is not under
    // packs.
    const fs::path full = (base / tidy).lexically_normal();
    // A name that ends in a slash names no file and is refused as well.
    if (!full.has_filename() || !IsUnder(base, full)) return std::nullopt;
    // A link inside the folder must not lead out of it either.
    std::error_code error;
    // The weak form resolves as much of the path as exists, so a pack that is not downloaded yet
    // can pass.
    const fs::path realBase = fs::weakly_canonical(base, error);
    // Skipped after a first error, because a successful second call would clear it.
    const fs::path realFull = error ? fs::path() : fs::weakly_canonical(full, error);
    if (error || !IsUnder(realBase, realFull)) return std::nullopt;
    return full;
}

PostDownloadSecureAssetry::PostDownloadSecureAssetry(Services services, const fs::path& dataFolder,
                                                     const fs::path& cacheFolder)
    : services_(std::move(services)), runtimePath_((dataFolder / "assetpacks").lexically_normal()),
      stagingPath_((cacheFolder / "assetpacks0").lexically_normal()) {
    std::error_code ignored;
    fs::create_directories(runtimePath_, ignored);
    fs::create_directories(stagingPath_, ignored);
    Object& object = services_.world->CreateObject("PostDownloadSecureAssetry");
    services_.world->KeepAcrossLoads(object);
    worker_ = &object.AddComponent<PWorker>();
    downloader_ = std::make_unique<ConcurrentDownloader>(*worker_, *services_.http, *services_.realClock,
                                                         MAX_CONCURRENT_DOWNLOADS);
}

PostDownloadSecureAssetry::~PostDownloadSecureAssetry() {
    // The routines on the worker use the downloader and this object: they stop first.
    if (worker_) services_.world->Destroy(worker_->GetObject());
}

std::string PostDownloadSecureAssetry::Text(const std::string& key) const { return services_.ui->Text(key); }

// Waits for the routine that the callback returns, so steps after a failure, such as removing a
// bad catalog file, run once the message has ended. An empty callback ends this quietly.
Routine PostDownloadSecureAssetry::Fail(ErrorCallbackDelegate onError, std::string message) {
    if (!onError) co_return;
    Routine shown = onError(std::move(message));
    co_await shown;
}

RoutineHandle PostDownloadSecureAssetry::LoadCatalog(std::function<void()> onSuccess, ErrorCallbackDelegate onError,
                                                     ProgressCallbackDelegate onProgress) {
    return worker_->StartRoutine(LoadCatalogRoutine(std::move(onSuccess), std::move(onError), std::move(onProgress)));
}

// Asks for the current version, fetches that catalog unless it is on disk, and parses it. The
// members change only after a good parse, so a failure leaves an earlier catalog in use.
Routine PostDownloadSecureAssetry::LoadCatalogRoutine(std::function<void()> onSuccess, ErrorCallbackDelegate onError,
                                                      ProgressCallbackDelegate onProgress) {
    const auto progress = [&](int done, int total) {
        if (onProgress) onProgress(done, total);
    };
    progress(0, 3);
    std::optional<wire::HotUpdateCatalogRes> reply;
    Routine ask = services_.api->GetDynamicCatalogVersion([&](std::optional<wire::HotUpdateCatalogRes> r) { reply = std::move(r); });
    co_await ask;
    // The reply stays empty both when the callback brings none and when it is not called, so one
    // test covers both.
    if (!reply) {
        Routine failed = Fail(onError, Text("dialog_body_catalog_version_failed"));
        co_await failed;
        co_return;
    }
    const int version = reply->version;
    const std::string name = CatalogFileName(version);
    const fs::path file = runtimePath_ / name;
    progress(1, 3);
    // The version is part of the file name, so a file found here is taken as that version and not
    // fetched again.
    if (!fs::exists(file)) {
        // Shared with the download's callbacks, which may outlive a stopped routine.
        struct Outcome {
            bool done = false;
            std::optional<std::string> error;
        };
        auto outcome = std::make_shared<Outcome>();
        // DownloadFile reports an error before it reports done, so the error text is in place when
        // the wait ends. Success needs no callback here, as the presence of the file decides.
        DownloadFile(
            name, reply->url.catalog, [outcome] { outcome->done = true; }, [] {},
            [outcome](std::string e) { outcome->error = std::move(e); });
        while (!outcome->done) co_await NextFrame{};
        if (!fs::exists(file)) {
            std::string message = Text("dialog_body_download_catalog_failed");
            if (outcome->error && !outcome->error->empty()) message += ":\n" + *outcome->error;
            Routine failed = Fail(onError, std::move(message));
            co_await failed;
            co_return;
        }
    }
    progress(2, 3);
    auto loading = RunOnWorker([file]() -> std::optional<Catalog> {
        const auto bytes = ReadWholeFile(file);
        if (!bytes) return std::nullopt;
        Catalog parsed;
        // Parse gives a true value when it fails, so this test is not inverted.
        if (Catalog::Parse(*bytes, parsed)) return std::nullopt;
        return parsed;
    });
    progress(3, 3);
    std::optional<Catalog> loaded = co_await loading;
    if (!loaded) {
        Routine failed = Fail(onError, Text("dialog_body_load_catalog_failed"));
        co_await failed;
        std::error_code ignored;
        // Left in place, a file that does not parse would pass the presence test at the next load
        // and never be fetched again.
        fs::remove(file, ignored);
        co_return;
    }
    catalog_ = std::move(loaded);
    // Set together with the catalog, since cleanup builds the name of the catalog file to keep
    // from it.
    latestCatalogVersion_ = version;
    if (onSuccess) onSuccess();
}

RoutineHandle PostDownloadSecureAssetry::DownloadDynamicDataPacks(std::vector<std::string> labels,
                                                                  std::function<void()> onSuccess,
                                                                  ErrorCallbackDelegate onError,
                                                                  ProgressCallbackDelegate onProgress) {
    return worker_->StartRoutine(
        DownloadRoutine(std::move(labels), std::move(onSuccess), std::move(onError), std::move(onProgress)));
}

// Gathers the packs of the labels, drops those already on disk, asks the player, has the rest
// signed, and then queues one download for each and waits for them. A label without packs fails
// the call before any download starts.
Routine PostDownloadSecureAssetry::DownloadRoutine(std::vector<std::string> labels, std::function<void()> onSuccess,
                                                   ErrorCallbackDelegate onError,
                                                   ProgressCallbackDelegate onProgress) {
    // Lives in the routine's frame, so each early return below also ends the hold.
    AwakeHold awake(services_.screenSleep);
    const auto progress = [&](int done, int total) {
        if (onProgress) onProgress(done, total);
    };
    if (!catalog_) {
        Routine failed = Fail(onError, FormatText(Text("dialog_body_load_label_failed"), labels.empty() ? "" : labels[0]));
        co_await failed;
        co_return;
    }
    // The packs of every label and, breadth first, their dependencies.
    std::deque<std::string> queue;
    std::vector<std::string> found;
    std::set<std::string> seen;
    for (const auto& label : labels) {
        const auto packs = catalog_->PacksWithLabel(label);
        if (packs.empty()) {
            Routine failed = Fail(onError, FormatText(Text("dialog_body_load_label_failed"), label));
            co_await failed;
            co_return;
        }
        for (const auto& pack : packs) queue.push_back(pack);
    }
    while (!queue.empty()) {
        std::string pack = std::move(queue.front());
        queue.pop_front();
        // A pack can be queued more than once before its first turn. Skipping it here also ends
        // cycles: if A needs B and B needs A, the result is A, B.
        if (!seen.insert(pack).second) continue;
        found.push_back(pack);
        if (auto it = catalog_->Packs().find(pack); it != catalog_->Packs().end())
            for (const auto& dependency : it->second.dependencies)
                if (!seen.contains(dependency)) queue.push_back(dependency);
    }

    std::vector<std::string> toDownload;
    std::vector<std::string> refused;
    std::uint64_t total = 0;
    std::string lines;
    for (const auto& pack : found) {
        const auto local = Inside(runtimePath_, pack);
        // Both folders are tested because the download writes to staging first. A refused pack
        // does not stop the others, but the call then ends in onError.
        if (!local || !Inside(stagingPath_, pack)) {
            refused.push_back(pack);
            lines += fmt::format("Refused: {0} leads outside the download folder\n", pack);
            continue;
        }
        const auto it = catalog_->Packs().find(pack);
        // A dependency that the catalog does not list adds 0 to the total but is still downloaded.
        const std::uint64_t size = it == catalog_->Packs().end() ? 0 : it->second.size;
        // Presence alone decides here; the content is compared by VerifyAll.
        if (fs::exists(*local)) {
            lines += fmt::format("Already Downloaded: {0} {1:.1f} KB\n", pack, double(fs::file_size(*local)) / 1024);
        } else {
            lines += fmt::format("To Download: {0} {1:.1f} KB\n", pack, double(size) / 1024);
            toDownload.push_back(pack);
            total += size;
        }
    }
    log::Info("{}", lines);

    std::vector<std::pair<std::string, std::string>> addresses;
    // With nothing to fetch there is no question and no signing, and the routine runs on to its
    // result.
    if (!toDownload.empty()) {
        const double megabytes = double(total) / 1024 / 1024;
        // Totals under 1 MiB are shown in KB: 524,288 bytes read "512.00 KB" and 3,145,728 bytes
        // read "3.00 MB".
        const std::string sizeText =
            megabytes < 1 ? fmt::format("{0:.2f} KB", double(total) / 1024) : fmt::format("{0:.2f} MB", megabytes);
        bool yes = false;
        Routine ask = services_.ui->AskYesNo(
            Text("dialog_title_hint"), FormatText(Text("dialog_body_download_confirm"), toDownload.size(), sizeText),
            "", "", &yes);
        co_await ask;
        // A refusal by the player is also reported through onError, so the caller still hears that
        // the call has ended.
        if (!yes) {
            Routine failed = Fail(onError, Text("dialog_body_download_cancel"));
            co_await failed;
            co_return;
        }
        std::vector<std::string> request;
        // The slash belongs to the name sent for signing, and the addresses are looked up below in
        // the same form.
        for (const auto& path : toDownload) request.push_back("/" + path);
        bool signedOk = false;
        Routine sign = services_.api->SignAssetsToDownload(request, [&](auto map) {
            addresses = std::move(map);
            // A separate flag, because an empty map can be a reply too; files without an address
            // are then reported one by one.
            signedOk = true;
        });
        co_await sign;
        if (!signedOk) {
            Routine failed = Fail(onError, Text("dialog_body_get_url_error"));
            co_await failed;
            co_return;
        }
    }

    downloader_->ResetActiveRequests();
    // Shared with the per-file callbacks, which the downloader may run after this routine was stopped.
    struct Tally {
        int n = 0;
        int done = 0;
        int successes = 0;
        std::vector<std::string> errors;
        ProgressCallbackDelegate progress;
        void AddError(std::string text) {
            // Equal texts are kept once, so twenty files that fail alike give one line, and new
            // texts are dropped once the list is full.
            if (errors.size() < kMaxErrorTexts && std::find(errors.begin(), errors.end(), text) == errors.end())
                errors.push_back(std::move(text));
        }
        void Done() {
            if (progress) progress(done + 1, n);
            // Failed files count as done too. The wait below ends on this number, and its distance
            // from successes tells whether something failed.
            ++done;
        }
    };
    auto tally = std::make_shared<Tally>();
    tally->n = static_cast<int>(toDownload.size());
    tally->progress = onProgress;
    progress(0, tally->n);
    for (const auto& path : toDownload) {
        std::string address;
        for (const auto& [key, value] : addresses)
            if (key == "/" + path) address = value;
        if (address.empty()) {
            tally->AddError("no address for " + path);
            // Must be counted even though nothing was queued, or the wait below would not end.
            tally->Done();
            continue;
        }
        DownloadFile(
            path, address, [tally] { tally->Done(); }, [tally] { ++tally->successes; },
            [tally](std::string text) { tally->AddError(std::move(text)); });
    }
    // The wait looks at the tally at fixed periods. With no files both numbers are 0 and it is
    // passed at once.
    while (tally->done < tally->n) {
        co_await RealSeconds{kProgressPeriod};
        progress(tally->done, tally->n);
    }
    for (const auto& pack : refused) tally->AddError(pack + " lies outside the download folder");
    // Refused packs were not part of the tally, so they are tested on their own.
    if (tally->successes != tally->done || !refused.empty()) {
        std::string message;
        for (const auto& e : tally->errors) message += (message.empty() ? "" : "\n") + e;
        Routine failed = Fail(onError, std::move(message));
        co_await failed;
        co_return;
    }
    if (onSuccess) onSuccess();
}

// Fetches one file into staging and moves it to the runtime folder if it is complete. The caller
// gets onError or onSuccess first and onDone after it, on each path, and both callers wait on
// onDone. For a refused name they run before this method returns.
void PostDownloadSecureAssetry::DownloadFile(const std::string& relative, const std::string& address,
                                             std::function<void()> onDone, std::function<void()> onSuccess,
                                             std::function<void(std::string)> onError) {
    const auto local = Inside(runtimePath_, relative);
    const auto staging = Inside(stagingPath_, relative);
    if (!local || !staging) {
        onError(relative + " lies outside the download folder");
        onDone();
        return;
    }
    std::error_code ignored;
    // A name such as a/b.bin needs the folder a in both trees.
    fs::create_directories(local->parent_path(), ignored);
    fs::create_directories(staging->parent_path(), ignored);
    net::HttpRequest request;
    request.url = address;
    request.timeoutSeconds = kDownloadTimeout;
    request.downloadTo = *staging;
    // Asks for the bytes uncompressed; otherwise Content-Length could give the packed size and
    // differ from the size of the file.
    request.headers.emplace_back("Accept-Encoding", "identity");
    // The texts are looked up now and copied into the callback, which therefore uses no member of
    // this object.
    const std::string ui = Text("dialog_body_server_return_error_file_size");
    const std::string sizeError = Text("dialog_body_load_file_size_error");
    downloader_->EnqueueRequest(std::move(request), [=, local = *local, staging = *staging](const net::HttpResult& r) {
        std::error_code error;
        if (r.outcome != net::HttpOutcome::Response || r.status < 200 || r.status > 299) {
            // The signed address grants access to the file: the log names the file only.
            const std::string text = r.outcome == net::HttpOutcome::Response
                                         ? fmt::format("HTTP {} {}", r.status, r.reason)
                                         : r.error;
            log::Warning("Failed to download\n{}", relative);
            log::Warning("Failed to download\n{}", text);
            onError(text);
        } else {
            const auto lengthText = r.Header("Content-Length");
            // Stays -1 when the length is missing or unreadable, which counts as a failed
            // download.
            std::int64_t expected = -1;
            if (lengthText) {
                try {
                    std::size_t used = 0;
                    expected = std::stoll(*lengthText, &used);
                    // The conversion stops at the first character that is no digit: "12x" gives 12
                    // with 2 of 3 characters used, and is rejected.
                    if (used != lengthText->size()) expected = -1;
                } catch (const std::exception&) {
                    expected = -1;
                }
            }
            // A cut-off transfer can still carry a good status. With 1000 bytes announced and 640
            // on disk, the file is not moved.
            const auto actual = fs::file_size(staging, error);
            if (expected < 0) {
                onError(FormatText(ui, lengthText.value_or("")));
            } else if (error || static_cast<std::int64_t>(actual) != expected) {
                onError(FormatText(sizeError, error ? 0 : actual, expected));
            } else {
                fs::remove(local, error);
                // A successful rename clears whatever the removal left in the error, so the test
                // below speaks of the move alone.
                fs::rename(staging, local, error);
                if (error) onError("cannot move " + relative + ": " + error.message());
                else onSuccess();
            }
        }
        onDone();
        // Removes what a failed transfer left behind; after a good move there is nothing here to
        // remove.
        fs::remove(staging, error);
    });
}

RoutineHandle PostDownloadSecureAssetry::VerifyAll(std::function<void()> onSuccess, std::function<void()> onFoundBroken,
                                                   ErrorCallbackDelegate onError, ProgressCallbackDelegate onProgress) {
    return worker_->StartRoutine(
        VerifyRoutine(std::move(onSuccess), std::move(onFoundBroken), std::move(onError), std::move(onProgress)));
}

// Compares each listed pack on disk with the CRC-32 from the checksum file and ends in success,
// broken or error. A missing or differing pack counts as broken, while one without a usable
// checksum is just logged.
Routine PostDownloadSecureAssetry::VerifyRoutine(std::function<void()> onSuccess, std::function<void()> onFoundBroken,
                                                 ErrorCallbackDelegate onError, ProgressCallbackDelegate onProgress) {
    std::optional<std::string> checksumUrl;
    RoutineHandle version = services_.api->Run(services_.api->GetDynamicCatalogVersion(
        [&checksumUrl](std::optional<wire::HotUpdateCatalogRes> r) {
            if (r && !r->url.checksum.empty()) checksumUrl = r->url.checksum;
        }));
    // Holds copies of the names and paths, so a catalog replaced during the waits below does not
    // disturb the loop.
    std::vector<std::pair<std::string, fs::path>> list;
    if (catalog_) {
        for (const auto& [pack, info] : catalog_->Packs())
            if (auto local = Inside(runtimePath_, pack)) list.emplace_back(pack, *local);
    }
    // The address may be read only from here on, because the request runs while the list is being
    // built.
    co_await version;
    if (!checksumUrl) {
        Routine failed = Fail(onError, Text("dialog_body_get_check_info_failed"));
        co_await failed;
        co_return;
    }
    const int m = static_cast<int>(list.size());
    if (onProgress) onProgress(0, m);
    net::HttpRequest get;
    get.url = *checksumUrl;
    // Shared with the callback, so a late reply does not write into a routine that was stopped.
    auto result = std::make_shared<std::optional<net::HttpResult>>();
    services_.http->Send(get, [result](net::HttpResult r) { *result = std::move(r); });
    while (!*result) co_await NextFrame{};
    const auto& r = **result;
    // With exceptions off, malformed text gives a discarded value, which is no object and so fails
    // the test below.
    const auto document = nlohmann::json::parse(r.body, nullptr, false);
    if (r.outcome != net::HttpOutcome::Response || r.status != 200 || !document.is_object()) {
        Routine failed = Fail(onError, Text("dialog_body_cannot_load_check_file"));
        co_await failed;
        co_return;
    }
    if (onProgress) onProgress(1, m);
    bool success = true;
    for (int i = 0; i < m; ++i) {
        const auto& [pack, local] = list[static_cast<std::size_t>(i)];
        // Checksums are keyed by the bare file name, so a/b.bin is looked up as b.bin.
        const std::string key = local.filename().string();
        const auto expected = document.find(key);
        const bool present = fs::exists(local);
        // The type test guards the conversions below; a text or a negative number goes to the
        // logged case instead.
        if (present && expected != document.end() && expected->is_number_unsigned()) {
            auto reading = RunOnWorker([path = local] { return FileCrc(path); });
            const std::optional<std::uint32_t> crc = co_await reading;
            // Being unreadable does not prove damage, so the file stays and the whole check stops
            // with an error.
            if (!crc) {
                log::Warning("{} Unreadable", pack);
                Routine failed = Fail(onError, Text("dialog_body_cannot_read_or_write_failed"));
                co_await failed;
                co_return;
            }
            if (*crc != expected->get<std::uint32_t>()) {
                log::Warning("{0} Corrupted: {1} != {2}", pack, *crc, expected->get<std::uint32_t>());
                success = false;
                std::error_code ignored;
                // Once removed, the pack is seen as missing by the next download and fetched
                // again.
                fs::remove(local, ignored);
            }
        } else if (present) {
            log::Warning("Unreachable: Checksum of {} Not Found, catalog outdated?", pack);
        } else {
            success = false;
            log::Warning("{} Not Found", pack);
        }
        if (onProgress) onProgress(i + 1, m);
    }
    if (success) {
        if (onSuccess) onSuccess();
    } else if (onFoundBroken) {
        onFoundBroken();
    }
}

RoutineHandle PostDownloadSecureAssetry::GarbageCollect(std::function<void()> onFinish) {
    return worker_->StartRoutine(CleanupRoutine(false, std::move(onFinish)));
}
// Also removes the catalog file on disk, while the catalog in memory stays as it was.
RoutineHandle PostDownloadSecureAssetry::DeleteAllData(std::function<void()> onFinish) {
    return worker_->StartRoutine(CleanupRoutine(true, std::move(onFinish)));
}

// Empties staging, then clears the runtime folder, entirely when forced and otherwise down to the
// names to keep. The work is cut into time slices so that many files do not hold up one frame.
Routine PostDownloadSecureAssetry::CleanupRoutine(bool force, std::function<void()> onFinish) {
    std::string text = "PDSA Cleanup:\n";
    const Clock& clock = *services_.realClock;
    double sliceStart = clock.Seconds();
    // Lists the files before any is removed, so the walk does not run over a folder that is
    // changing. Folders are not listed and stay. A missing root gives an empty list.
    const auto collect = [](const fs::path& root) {
        std::vector<fs::path> files;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error))
            if (it->is_regular_file(error) || it->is_symlink(error)) files.push_back(it->path());
        return files;
    };
    // Both modes empty staging, so this should run while no transfer is writing there.
    for (const auto& file : collect(stagingPath_)) {
        std::error_code ignored;
        fs::remove(file, ignored);
        text += "Cleaned Staging: " + file.string() + "\n";
        if (clock.Seconds() - sliceStart > kCleanupSlice) {
            co_await NextFrame{};
            // Restarted after the wait, so the time between frames does not count towards the next
            // slice.
            sliceStart = clock.Seconds();
        }
    }
    // Holds bare file names without folders. Without a loaded catalog no pack name gets in, so an
    // unforced cleanup belongs after LoadCatalog.
    std::set<std::string> keep;
    if (!force && catalog_)
        for (const auto& [pack, info] : catalog_->Packs()) keep.insert(fs::path(pack).filename().string());
    // With version 12 loaded, catalog_D12.json stays and an older catalog_D11.json is removed.
    keep.insert(CatalogFileName(latestCatalogVersion_));
    for (const auto& file : collect(runtimePath_)) {
        std::error_code ignored;
        if (force) {
            fs::remove(file, ignored);
            text += "Force Cleaned Download: " + file.string() + "\n";
        } else if (!keep.contains(file.filename().string())) {
            fs::remove(file, ignored);
            text += "Cleaned Download: " + file.string() + "\n";
        }
        if (clock.Seconds() - sliceStart > kCleanupSlice) {
            co_await NextFrame{};
            sliceStart = clock.Seconds();
        }
    }
    log::Info("{}", text);
    if (onFinish) onFinish();
}

}  // namespace zv
