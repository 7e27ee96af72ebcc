// The services one run of the game shares across its scenes: folders, settings, preferences, device facts, the
// HTTP client and, when the settings name no server, the local backend inside this process.
#pragma once

#include "app/front_wiring.h"
#include "base/signal.h"
#include "engine/platform/device_info.h"
#include "engine/platform/folders.h"
#include "engine/platform/settings.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class Host;
class Preferences;
namespace net {
class HttpClient;
}
namespace server {
class Backend;
}
namespace logs {
class LogServices;
}
namespace i18n {
class Localisation;
class TextResources;
}

struct AppServices {
    Folders folders;
    Settings settings;
    DeviceInfo device;
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<net::HttpClient> http;
    std::shared_ptr<server::Backend> backend;  // only when this process serves itself
    std::shared_ptr<logs::LogServices> logs;    // the daily error log and the behaviour log
    std::shared_ptr<i18n::TextResources> builtInTexts;
    std::shared_ptr<i18n::Localisation> localisation;
    std::string serverUrl;
    std::string requestKey;
    double lastPreferenceSave = 0.0;
    std::vector<Connection> hooks;  // frame hooks that end with the services
    // The online client, the rules' ports, the skins and the front screens' services (front_wiring.h). Declared
    // last so that it ends first, before the client and the preferences it talks through.
    FrontWiringPtr front;

    ~AppServices();
};

// Where the game's own files sit: `assets/` and the built content, found beside the program (build/bin/..).
struct ProgramFolders {
    std::filesystem::path assets;
    std::filesystem::path content;
    static ProgramFolders Find(const Settings& settings);
};

// Makes the services and registers each as a service of the host's world. Starts the local backend unless
// the settings give a "serverUrl"; returns an error text when it cannot.
std::optional<std::string> StartServices(Host& host, const Folders& folders, const Settings& settings,
                                         std::shared_ptr<AppServices>& out);

}  // namespace zv
