#include "journeys/child_process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace zv::journeys {

void LineWriter::Line(const std::string& text) const {
    const std::string line = text + "\n";
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

ChildProcess ChildProcess::Fork(const std::function<int(const LineWriter&)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("no fork");
    if (pid == 0) {
        ::close(fds[0]);
        int code = 1;
        try {
            code = body(LineWriter(fds[1]));
        } catch (const std::exception& e) {
            LineWriter(fds[1]).Line(std::string("error ") + e.what());
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(fds[1]);
    return ChildProcess(pid, fds[0]);
}

ChildProcess ChildProcess::Exec(const std::filesystem::path& program, const std::vector<std::string>& args) {
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("no fork");
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    return ChildProcess(pid, fds[0]);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), fd_(other.fd_), buffer_(std::move(other.buffer_)) {
    other.pid_ = -1;
    other.fd_ = -1;
}

ChildProcess::~ChildProcess() {
    Kill();
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (true) {
        if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        if (fd_ < 0) return std::nullopt;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n <= 0) {
            ::close(fd_);
            fd_ = -1;
            continue;
        }
        buffer_.append(chunk, size_t(n));
    }
}

std::optional<std::string> ChildProcess::ReadUntil(const std::string& prefix, std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(until - std::chrono::steady_clock::now());
        auto line = ReadLine(std::max(left, std::chrono::seconds(1)));
        if (!line) return std::nullopt;
        if (line->starts_with(prefix)) return line;
        std::fprintf(stderr, "[child %d] %s\n", int(pid_), line->c_str());
    }
    return std::nullopt;
}

void ChildProcess::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::optional<int> ChildProcess::Wait(std::chrono::seconds bound) {
    if (pid_ <= 0) return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::optional(128 + WTERMSIG(status));
        }
        ::usleep(20000);
    }
    Kill();
    return std::nullopt;
}

}  // namespace zv::journeys
