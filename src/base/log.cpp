/*
 * Sends each line to standard error, if echo is on, and then to the sinks in the order they were
 * added. One mutex guards the sinks, the id counter and the echo flag, and it stays held while
 * sinks run, so a sink must not write to the log or add or remove sinks itself.
 */
#include "base/log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace zv::log {
namespace {

struct Hub {
    std::mutex lock;
    std::vector<std::pair<int, Sink>> sinks;
    // Starts at 1 because 0 marks a handle that holds no sink.
    int nextId = 1;
    bool echo = true;
};

Hub& TheHub() {
    static Hub* hub = new Hub;  // never destroyed: lines may be written during static destruction
    return *hub;
}

}  // namespace

SinkHandle& SinkHandle::operator=(SinkHandle&& other) noexcept {
    if (this != &other) {
        // Takes over the sink held so far, which is removed when `old` leaves this scope.
        SinkHandle old(std::move(*this));
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

SinkHandle::~SinkHandle() {
    if (id_ == 0) return;
    Hub& hub = TheHub();
    std::lock_guard guard(hub.lock);
    std::erase_if(hub.sinks, [this](const auto& entry) { return entry.first == id_; });
}

SinkHandle AddSink(Sink sink) {
    Hub& hub = TheHub();
    std::lock_guard guard(hub.lock);
    const int id = hub.nextId++;
    hub.sinks.emplace_back(id, std::move(sink));
    return SinkHandle(id);
}

void SetEchoToStderr(bool on) {
    Hub& hub = TheHub();
    std::lock_guard guard(hub.lock);
    hub.echo = on;
}

std::string_view LevelName(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

void Write(Level level, std::string_view text, std::string_view place) {
    Hub& hub = TheHub();
    std::lock_guard guard(hub.lock);
    if (hub.echo) {
        if (place.empty()) {
            // The views need not end in a zero byte, hence the explicit lengths; LevelName returns
            // literals, which do.
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level).data(), int(text.size()), text.data());
        } else {
            std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level).data(), int(place.size()), place.data(),
                         int(text.size()), text.data());
        }
    }
    const Record record{level, text, place};
    for (auto& [id, sink] : hub.sinks) sink(record);
}

}  // namespace zv::log
