// Developer aids of the application: a look-up of the text records of a rescue host named by a setting, the
// screen that exercises the content-pack download, and the gameplay monitor on a sheet of its own.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zv {

class Label;
class Scene;

class LookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Lookuper : public Component {
public:
    static constexpr const char* kHostSetting = "rescueHost";
    static constexpr const char* kDefaultHost = "rescue.zorvane.invalid";
    static constexpr double kTimeoutSeconds = 5.0;

    std::string host = kDefaultHost;

    // Resolves the host's TXT records (class IN) with a stub resolver, blocking the calling thread, and writes
    // each record's text to the log. Throws LookupError when the look-up fails.
    std::vector<std::string> FindRescue() const;
    // The same for any host; `nameServer` ("127.0.0.1:5353") in place of the system's resolvers when given.
    static std::vector<std::string> LookUpText(const std::string& host, const std::string& nameServer = {},
                                               double timeoutSeconds = kTimeoutSeconds);
};

class UglyDownloaderUI : public Component {
public:
    static constexpr const char* kPack = "PostDownloadPack1";

    Label* everythingText = nullptr;
    [[nodiscard]] std::string Shown() const;

    // The catalogue's progress stages; others leave the text.
    void CatalogueStage(int stage);

protected:
    void Start() override;

private:
    Routine Run();
    void SetText(std::string text);
    std::string shown_;
};

void BuildLookuper(Scene& scene);
void BuildUglyDownloader(Scene& scene);
void BuildDebugMonitorSheet(Scene& scene);

}  // namespace zv
