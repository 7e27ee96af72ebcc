// The content packs that come after installation: the catalog fetched by its version, the packs a set of labels
// needs downloaded through signed addresses into a staging folder and moved into the download folder only whole,
// every pack checked against the checksum document, and files the catalog no longer lists removed. No path from
// the catalog is used unless, once normalised, it lies inside the download or staging folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/catalog.h"
#include "engine/routine/routine.h"
#include "online/host/operation_host.h"

namespace zv {

class BackendAPI;
class Clock;
class ConcurrentDownloader;
class OnlineUi;
class World;
namespace net {
class HttpClient;
}

class PostDownloadSecureAssetry {
public:
    static constexpr int MAX_CONCURRENT_DOWNLOADS = 6;
    static constexpr double kDownloadTimeout = 100000.0;  // seconds; the stall rule ends a dead transfer first
    static constexpr double kProgressPeriod = 0.2;        // seconds of real time between progress reports
    static constexpr std::size_t kMaxErrorTexts = 5;
    static constexpr double kCleanupSlice = 0.049;        // seconds of file work before yielding a frame

    using ErrorCallbackDelegate = std::function<Routine(std::string message)>;
    using ProgressCallbackDelegate = std::function<void(int done, int total)>;

    struct Services {
        World* world = nullptr;
        net::HttpClient* http = nullptr;
        BackendAPI* api = nullptr;
        OnlineUi* ui = nullptr;
        const Clock* realClock = nullptr;
        std::function<void(bool keepAwake)> screenSleep;  // may be empty
    };

    // Initialize: the folders are made and the persistent worker object with its downloader.
    PostDownloadSecureAssetry(Services services, const std::filesystem::path& dataFolder,
                              const std::filesystem::path& cacheFolder);
    ~PostDownloadSecureAssetry();

    RoutineHandle LoadCatalog(std::function<void()> onSuccess, ErrorCallbackDelegate onError,
                              ProgressCallbackDelegate onProgress);
    RoutineHandle DownloadDynamicDataPacks(std::vector<std::string> labels, std::function<void()> onSuccess,
                                           ErrorCallbackDelegate onError, ProgressCallbackDelegate onProgress);
    RoutineHandle VerifyAll(std::function<void()> onSuccess, std::function<void()> onFoundBroken,
                            ErrorCallbackDelegate onError, ProgressCallbackDelegate onProgress);
    RoutineHandle GarbageCollect(std::function<void()> onFinish);
    RoutineHandle DeleteAllData(std::function<void()> onFinish);

    [[nodiscard]] const std::optional<Catalog>& LoadedCatalog() const { return catalog_; }
    [[nodiscard]] int LatestCatalogVersion() const { return latestCatalogVersion_; }
    [[nodiscard]] const std::filesystem::path& RuntimePath() const { return runtimePath_; }
    [[nodiscard]] const std::filesystem::path& StagingPath() const { return stagingPath_; }
    [[nodiscard]] ConcurrentDownloader& Downloader() { return *downloader_; }

    // The file for a relative path under `root`, or none when it would lie outside it.
    [[nodiscard]] static std::optional<std::filesystem::path> Inside(const std::filesystem::path& root,
                                                                     const std::string& relative);

private:
    Routine LoadCatalogRoutine(std::function<void()> onSuccess, ErrorCallbackDelegate onError,
                               ProgressCallbackDelegate onProgress);
    Routine DownloadRoutine(std::vector<std::string> labels, std::function<void()> onSuccess,
                            ErrorCallbackDelegate onError, ProgressCallbackDelegate onProgress);
    Routine VerifyRoutine(std::function<void()> onSuccess, std::function<void()> onFoundBroken,
                          ErrorCallbackDelegate onError, ProgressCallbackDelegate onProgress);
    Routine CleanupRoutine(bool force, std::function<void()> onFinish);
    // One file through the downloader; onError gets a text.
    void DownloadFile(const std::string& relative, const std::string& address, std::function<void()> onDone,
                      std::function<void()> onSuccess, std::function<void(std::string)> onError);
    Routine Fail(ErrorCallbackDelegate onError, std::string message);
    [[nodiscard]] std::string Text(const std::string& key) const;

    Services services_;
    std::filesystem::path runtimePath_;
    std::filesystem::path stagingPath_;
    Ref<PWorker> worker_;
    std::unique_ptr<ConcurrentDownloader> downloader_;
    std::optional<Catalog> catalog_;
    int latestCatalogVersion_ = -1;
};

}  // namespace zv
