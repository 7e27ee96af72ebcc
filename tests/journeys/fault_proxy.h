// A plain-HTTP proxy between the game and its backend that counts every request and lets one of them go wrong:
// refused, cut off before the backend sees it, cut off after the backend has answered, or with the game's process
// killed the moment the backend has answered. Everything else passes unchanged.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zv::journeys {

enum class FaultKind {
    None,
    Refused,    // a 503 from the proxy; the backend never sees the request
    CutBefore,  // the connection closes with the request unsent
    CutAfter,   // the backend handles it; the connection closes before its answer
    KillAfter,  // the backend handles it; `onKill` runs, then the connection closes
};

struct Fault {
    int request = 0;  // 1 for the first request through the proxy
    FaultKind kind = FaultKind::None;
};

class FaultProxy {
public:
    // Listens on a free loopback port in front of the backend at 127.0.0.1:`upstreamPort`; connections wait in
    // the queue until Start. No thread runs before it, so the test may fork in between.
    FaultProxy(std::uint16_t upstreamPort, Fault fault, std::function<void()> onKill = {});
    void Start();
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    [[nodiscard]] std::string Url() const;
    // "N METHOD target" of every request seen, in arrival order.
    [[nodiscard]] std::vector<std::string> Seen() const;
    // Whether the fault has happened.
    [[nodiscard]] bool Struck() const { return struck_; }
    // From now on, the next request whose target contains `target` goes wrong in the way of `kind`, once.
    void Arm(std::string target, FaultKind kind);

    struct Impl;

private:
    std::atomic<bool> struck_{false};
    std::unique_ptr<Impl> impl_;
};

}  // namespace zv::journeys
