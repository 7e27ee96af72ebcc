// A WebSocket client whose events arrive on the game thread: connect, send text or binary frames, close.
// The connection runs on a thread of its own; Poll() hands out what happened since the last call. Plain ws is for
// loopback hosts only; any other host uses wss with the certificate verified.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zv::net {

struct WsOpened {};
struct WsMessage {
    std::string data;
    bool binary = false;
};
struct WsClosed {
    int code = 0;  // the close code, or 0 when the connection broke without one
    std::string reason;
};
struct WsError {
    std::string message;
};
using WsEvent = std::variant<WsOpened, WsMessage, WsClosed, WsError>;

struct WsOptions {
    std::string url;  // ws://host:port/path or wss://host:port/path
    std::vector<std::pair<std::string, std::string>> headers;
    size_t maxMessageBytes = size_t(4) << 20;  // a larger message ends the connection with an error
    double connectTimeoutSeconds = 10.0;
    std::string caFile;  // extra trusted certificates (tests); empty: the system's
};

class WebSocketClient {
public:
    WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;
    ~WebSocketClient();  // closes and joins its thread

    // Starts connecting; events follow through Poll(). A client connects once: make a new one to reconnect.
    void Connect(WsOptions options);
    void SendText(std::string text);
    void SendBinary(std::string bytes);
    void Close(int code = 1000, std::string reason = "");

    // The events since the last call, in order. Game thread.
    std::vector<WsEvent> Poll();
    [[nodiscard]] bool IsOpen() const;

    // Why a URL would be refused, or nothing when it may be used.
    [[nodiscard]] static std::optional<std::string> AddressProblem(const std::string& url);

    class Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace zv::net
