/*
 * Adapts the engine's WebSocket client to the battle socket interface. Connect creates the client
 * that the other methods forward to; before it, or after Dispose, they do nothing and report
 * closed, unsent or no events.
 */
#include "modes/battle/engine_battle_socket.h"

namespace zv::battle {

void EngineBattleSocket::Connect(const std::string& url, std::vector<std::pair<std::string, std::string>> headers) {
    client_ = std::make_unique<net::WebSocketClient>();
    net::WsOptions options;
    options.url = url;
    options.headers = std::move(headers);
    options.maxMessageBytes = kMaxBattleMessageBytes;
    options.caFile = trustedCertificate_;
    client_->Connect(std::move(options));
}

bool EngineBattleSocket::IsOpen() const { return client_ && client_->IsOpen(); }

bool EngineBattleSocket::SendText(std::string text) {
    if (!IsOpen()) return false;
    // True means that the text was handed to the client, not that it arrived.
    client_->SendText(std::move(text));
    return true;
}

void EngineBattleSocket::Close(int code, std::string reason) {
    // The client is kept after closing, so Poll can still be called on it until Dispose.
    if (client_) client_->Close(code, std::move(reason));
}

void EngineBattleSocket::Dispose() { client_.reset(); }

std::vector<net::WsEvent> EngineBattleSocket::Poll() { return client_ ? client_->Poll() : std::vector<net::WsEvent>{}; }

}  // namespace zv::battle
