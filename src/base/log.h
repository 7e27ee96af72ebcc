// The process-wide log: three levels, a place for each line, and sinks that any thread may write through.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace zv::log {

enum class Level { Info, Warning, Error };

struct Record {
    Level level;
    std::string_view text;
    std::string_view place;  // where it was written: a component, routine or file; may be empty
};

using Sink = std::function<void(const Record&)>;

// Removes its sink when destroyed. Sinks are called on the writing thread, under the log's lock.
class SinkHandle {
public:
    SinkHandle() = default;
    explicit SinkHandle(int id) : id_(id) {}
    SinkHandle(SinkHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    SinkHandle& operator=(SinkHandle&& other) noexcept;
    SinkHandle(const SinkHandle&) = delete;
    SinkHandle& operator=(const SinkHandle&) = delete;
    ~SinkHandle();

private:
    int id_ = 0;
};

[[nodiscard]] SinkHandle AddSink(Sink sink);

// Standard error gets every line unless turned off (tests and tools that print JSON turn it off).
void SetEchoToStderr(bool on);

void Write(Level level, std::string_view text, std::string_view place = {});

std::string_view LevelName(Level level);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace zv::log
