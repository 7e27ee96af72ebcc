// The request layer of every game-backend call: the address under "/server", the client headers, the
// enciphered JSON body, a time-out of its own, the reply deciphered and read into its record, and the failure
// rules shared by the whole backend (busy overlay, session renewal, expired login, ban notices, the global error
// hook with its one-more-attempt flag, and the quiet flag). Exactly one of the three callbacks runs per request;
// none on the expired-login and ban paths.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/routine/routine.h"
#include "online/request/session_values.h"
#include "online/wire/cipher.h"
#include "online/wire/records.h"

namespace zv {

class OnlineUi;
class Preferences;
class ProcessingAnimationController;
namespace net {
class HttpClient;
}

// What the client says of itself in the headers.
struct ClientIdentity {
    std::string gameVersion;
    std::string gameBuild;
    std::function<std::string()> language;  // the translation engine's code; "en" when empty
};

class NetworkUtils {
public:
    static constexpr double kDefaultTimeout = 10.0;  // seconds
    static constexpr std::string_view kTimeoutHint = " (这通常是网络超时)";

    NetworkUtils(net::HttpClient& http, wire::RequestKey key, Preferences& preferences, OnlineUi& ui,
                 ProcessingAnimationController& overlay, ClientIdentity identity);

    // One request, made by SendKgServerEncrypted<T> (send_typed.h) for a typed reply.
    struct Request {
        std::string uriPath;              // with its leading slash
        std::optional<std::string> body;  // the JSON text; none means GET
        bool quiet = false;
        double timeout = kDefaultTimeout;
        // Reads a deciphered reply into the caller's record and gives its base; none when it cannot.
        std::function<std::optional<wire::TResBase>(std::string_view text)> read;
        std::function<void(bool hasRecord)> onResponse;
        std::function<void(int reason)> onLogicalError;
        std::function<void(std::string message)> onNetworkError;
    };
    // The request routine; nothing is sent until it runs.
    Routine Send(Request request);

    SessionValues session;                                    // MiddlewareChinaAndroid's values
    bool retry = false;                                       // set by the hook's screen to ask for another attempt
    std::function<Routine(std::string)> KgGlobalErrorHook;   // may be empty
    std::int32_t RequestIndex = 0;

    [[nodiscard]] net::HttpClient& Http() { return *http_; }
    [[nodiscard]] OnlineUi& Ui() { return *ui_; }
    [[nodiscard]] Preferences& Prefs() { return *preferences_; }
    [[nodiscard]] ProcessingAnimationController& Overlay() { return *overlay_; }

    // The name of an HTTP status as the status enumeration spells it, or its number.
    [[nodiscard]] static std::string StatusName(int status);

private:
    net::HttpClient* http_;
    wire::RequestKey key_;
    Preferences* preferences_;
    OnlineUi* ui_;
    ProcessingAnimationController* overlay_;
    ClientIdentity identity_;
};

}  // namespace zv
