// The wiring of one run behind the front screens, made once after the app services: the online client talking to
// the in-process backend (or the settings' "serverUrl"), the save's ports, the progress rules with their ports
// (styles, save sync, celebrations, user headers), the skins, the battle session's season calls, the catalogues
// read from the installed content, the persistent scene manager and cross-scene state, and the stand-ins for the
// platform services (cloud save, analytics, store page). Every part is registered as a world service;
// `FrontServices` gathers what the title, the menu and the album carousel use.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace zv {

class Host;
struct AppServices;

struct FrontWiring;
// Deleter kept out of line so the header needs none of the parts.
struct FrontWiringDeleter {
    void operator()(FrontWiring* wiring) const;
};
using FrontWiringPtr = std::unique_ptr<FrontWiring, FrontWiringDeleter>;

// Fails with a readable reason when the online client cannot be made (the request key is no key).
std::optional<std::string> WireFront(Host& host, AppServices& services, FrontWiringPtr& out);

}  // namespace zv
