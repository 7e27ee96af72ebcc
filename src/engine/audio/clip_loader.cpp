/*
 * Passes decoding jobs from callers to a single worker thread. Load and LoadFile queue a job and
 * return its request, which the worker finishes with a clip or an error. The loader's lock guards
 * the queue and the stop flag and is not held while decoding, so queueing never waits for a file.
 */
#include "engine/audio/clip_loader.h"

#include <utility>

namespace zv::audio {

const DecodeResult& ClipRequest::Wait() {
    std::unique_lock guard(lock_);
    finished_.wait(guard, [this] { return Done(); });
    return *result_;
}

void ClipRequest::Finish(DecodeResult result) {
    {
        std::lock_guard guard(lock_);
        result_ = std::move(result);
        // Stored after the result, with release order, so a thread that sees Done() may read the
        // result without the lock.
        done_.store(true, std::memory_order_release);
    }
    finished_.notify_all();
}

ClipLoader::ClipLoader() : worker_([this] { Run(); }) {}

ClipLoader::~ClipLoader() {
    {
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

std::shared_ptr<ClipRequest> ClipLoader::Load(std::shared_ptr<const std::vector<std::byte>> bytes, std::string name) {
    auto request = std::make_shared<ClipRequest>();
    return Enqueue(Job{.request = request, .bytes = std::move(bytes), .name = std::move(name)}, request);
}

std::shared_ptr<ClipRequest> ClipLoader::LoadFile(std::filesystem::path path) {
    auto request = std::make_shared<ClipRequest>();
    return Enqueue(Job{.request = request, .path = std::move(path)}, request);
}

std::shared_ptr<ClipRequest> ClipLoader::Enqueue(Job job, std::shared_ptr<ClipRequest> request) {
    {
        std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return request;
}

void ClipLoader::Run() {
    while (true) {
        Job job;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stop_ || !jobs_.empty(); });
            // Tested before the queue is touched, so jobs still waiting are dropped.
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Holds the request through the decode, even if its caller lets go meanwhile.
        const std::shared_ptr<ClipRequest> request = job.request.lock();
        if (!request) continue;  // given up: not worth decoding
        request->Finish(job.bytes ? DecodeAudio(std::move(job.bytes), std::move(job.name)) : DecodeAudioFile(job.path));
    }
}

}  // namespace zv::audio
