// What the logs need of the engine and the network until those are wired in: a worker to run slow work on, and an
// HTTP upload. Both call back on the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zv::logs {

class AsyncRunner {
public:
    virtual ~AsyncRunner() = default;
    // Runs `work` off the main thread, then `done` on the main thread in a later frame.
    virtual void Run(std::function<void()> work, std::function<void()> done) = 0;
};

struct HttpReply {
    std::optional<int> status;  // none: the request failed before any answer
    std::string body;
    std::string error;  // the network failure, when there is no status
};

class HttpPoster {
public:
    virtual ~HttpPoster() = default;
    // One POST; `onReply` runs on the main thread.
    virtual void Post(const std::string& url, const std::string& contentType, std::string body,
                      std::function<void(HttpReply)> onReply) = 0;
};

}  // namespace zv::logs
