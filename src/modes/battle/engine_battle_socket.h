// The battle socket over the engine's WebSocket client: a new client for every connection, messages read whole
// up to a generous limit. A battle server with a certificate of its own is trusted by that certificate alone.
#pragma once

#include <memory>
#include <string>

#include "modes/battle/battle_ports.h"

namespace zv::battle {

// Far above any battle message; a larger one ends the connection with an error.
inline constexpr std::size_t kMaxBattleMessageBytes = 256u << 10;

class EngineBattleSocket final : public BattleSocket {
public:
    // `trustedCertificate`: a PEM file trusted in place of the system's certificates; empty: the system's.
    explicit EngineBattleSocket(std::string trustedCertificate = {}) : trustedCertificate_(std::move(trustedCertificate)) {}
    void Connect(const std::string& url, std::vector<std::pair<std::string, std::string>> headers) override;
    [[nodiscard]] bool IsOpen() const override;
    bool SendText(std::string text) override;
    void Close(int code, std::string reason) override;
    void Dispose() override;
    [[nodiscard]] std::vector<net::WsEvent> Poll() override;

private:
    std::string trustedCertificate_;
    std::unique_ptr<net::WebSocketClient> client_;
};

}  // namespace zv::battle
