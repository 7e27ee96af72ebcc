// Test doubles for the logs: a worker and a network that run only when the test says so, and a scratch folder.
#pragma once

#include "base/durable_file.h"
#include "base/log.h"
#include "core/logs/log_ports.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zv::logs::testing {

class ManualRunner final : public AsyncRunner {
public:
    void Run(std::function<void()> work, std::function<void()> done) override {
        jobs.emplace_back(std::move(work), std::move(done));
    }
    // Runs the oldest job's work and then its completion, as a later frame would.
    bool Step() {
        if (jobs.empty()) return false;
        auto [work, done] = std::move(jobs.front());
        jobs.pop_front();
        work();
        done();
        return true;
    }
    std::deque<std::pair<std::function<void()>, std::function<void()>>> jobs;
};

class ManualHttp final : public HttpPoster {
public:
    struct Sent {
        std::string url, contentType, body;
        std::function<void(HttpReply)> onReply;
    };
    void Post(const std::string& url, const std::string& contentType, std::string body,
              std::function<void(HttpReply)> onReply) override {
        sent.push_back({url, contentType, std::move(body), std::move(onReply)});
    }
    void Answer(std::size_t i, HttpReply reply) { sent.at(i).onReply(std::move(reply)); }
    std::vector<Sent> sent;
};

class ScratchFolder {
public:
    ScratchFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               (std::string("zv-logs-") + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    [[nodiscard]] std::string Read(const std::string& name) const {
        return ReadWholeFile(path / name).value_or("<missing>");
    }
    std::filesystem::path path;
};

// 2024-03-07 10:20:30 UTC in milliseconds.
inline constexpr std::int64_t kMarch7 = 1709806830000;

}  // namespace zv::logs::testing
