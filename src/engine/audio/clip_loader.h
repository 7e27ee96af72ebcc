// Decodes sound files on a worker thread of its own, in the order asked, so the game thread never decodes.
// The game thread polls a request; a request nobody holds any longer is skipped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/audio/audio_decoder.h"

namespace zv::audio {

class ClipRequest {
public:
    [[nodiscard]] bool Done() const { return done_.load(std::memory_order_acquire); }
    // The clip or the error once Done(), else nothing.
    [[nodiscard]] const DecodeResult* Result() const { return Done() ? &*result_ : nullptr; }
    // Blocks until done: for tools and loading steps that have nothing else to do.
    const DecodeResult& Wait();

private:
    friend class ClipLoader;
    void Finish(DecodeResult result);

    std::optional<DecodeResult> result_;
    std::atomic<bool> done_{false};
    std::mutex lock_;
    std::condition_variable finished_;
};

class ClipLoader {
public:
    ClipLoader();
    ~ClipLoader();  // finishes the file being decoded; what still waits is dropped
    ClipLoader(const ClipLoader&) = delete;
    ClipLoader& operator=(const ClipLoader&) = delete;

    [[nodiscard]] std::shared_ptr<ClipRequest> Load(std::shared_ptr<const std::vector<std::byte>> bytes,
                                                    std::string name);
    [[nodiscard]] std::shared_ptr<ClipRequest> LoadFile(std::filesystem::path path);

private:
    struct Job {
        std::weak_ptr<ClipRequest> request;
        std::shared_ptr<const std::vector<std::byte>> bytes;
        std::string name;
        std::filesystem::path path;
    };
    std::shared_ptr<ClipRequest> Enqueue(Job job, std::shared_ptr<ClipRequest> request);
    void Run();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace zv::audio
