// Real child processes for the journeys: a fork of this test program that reports back one line at a time over a
// pipe, and the backend program on its own. Both can be killed without warning (SIGKILL), as a phone kills an app.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zv::journeys {

// What a forked child writes back to the test; each line is one message.
class LineWriter {
public:
    explicit LineWriter(int fd) : fd_(fd) {}
    void Line(const std::string& text) const;

private:
    int fd_;
};

class ChildProcess {
public:
    // Forks. The child runs `body` and ends with its result through _exit, so nothing of the parent's state is
    // torn down twice; it never returns here. Fork before this process starts any thread of its own.
    [[nodiscard]] static ChildProcess Fork(const std::function<int(const LineWriter&)>& body);
    // Runs a program with its arguments; its standard output is read line by line.
    [[nodiscard]] static ChildProcess Exec(const std::filesystem::path& program, const std::vector<std::string>& args);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess();  // kills a child that still runs

    // The next line, or none when the child closed its end or the bound passed.
    [[nodiscard]] std::optional<std::string> ReadLine(std::chrono::seconds bound);
    // Lines until one starts with `prefix`, which is returned; none when the child ends or the bound passes.
    [[nodiscard]] std::optional<std::string> ReadUntil(const std::string& prefix, std::chrono::seconds bound);
    void Kill();  // SIGKILL, then reaped
    // The exit code once the child ends by itself, or none when it does not within the bound (it is then killed).
    [[nodiscard]] std::optional<int> Wait(std::chrono::seconds bound);
    [[nodiscard]] pid_t Pid() const { return pid_; }

private:
    ChildProcess(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace zv::journeys
