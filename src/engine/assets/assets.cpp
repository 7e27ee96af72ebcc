/*
 * Loads assets from pack files on workers and hands the results over on the game thread. A Load
 * call goes through Start(), which shares a live state or queues a Job; the worker reads, checks
 * and decodes, then leaves a finish step in the job and sets done. Poll() later runs that step,
 * which fills the state the handles look at. Workers write only to the job, so states and the
 * cache need no lock as long as loading, polling and handle reads stay on one thread.
 */
#include "engine/assets/assets.h"

#include <stb/stb_image.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "base/log.h"
#include "engine/audio/audio_decoder.h"
#include "engine/render/texture.h"
#include "engine/routine/routine.h"
#include "engine/routine/workers.h"
#include "engine/scene/world.h"

namespace zv {

namespace assets_detail {
bool WaitUntilDone(std::shared_ptr<const StateBase> state) {
    // The predicate holds its own reference, so the state outlives the handle for as long as the
    // routine waits. A null state counts as done.
    routine_detail::SuspendUntil([state] { return !state || state->status != LoadStatus::Loading; });
    return true;
}
}  // namespace assets_detail

namespace {

// The limit also keeps sizes within the 32-bit lengths that zlib and stb_image take.
constexpr uint64_t kLargestAsset = uint64_t(1) << 30;  // a catalog entry above this is damaged, not an asset
constexpr int kLargestPictureSide = 8192;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, rows flipped to bottom-up for GL
};

}  // namespace

// Shared by pending_ and the worker. The state is held weakly, so dropping the last handle
// abandons the load. Before done is set the other fields belong to the worker, afterwards to the
// game thread.
struct Assets::Job {
    std::weak_ptr<assets_detail::StateBase> state;
    std::atomic<bool> done{false};
    std::string error;
    std::function<void()> finish;  // set by the worker, run on the game thread
};

struct Assets::Hook {
    Connection poll;
};

Assets::Assets(World& world) : world_(&world), hook_(std::make_unique<Hook>()) {
    hook_->poll = world.AddSystem(FramePhase::Input, -50, [this] { Poll(); });
}

// Waits for the workers but does not run the finish steps, so results not yet polled are dropped.
Assets::~Assets() {
    // Jobs on workers hold only their own data; nothing they touch goes with this object.
    for (auto& job : pending_) {
        while (!job->done.load(std::memory_order_acquire)) std::this_thread::yield();
    }
}

void Assets::SetCatalog(Catalog catalog, std::filesystem::path packsFolder) {
    catalog_ = std::move(catalog);
    folder_ = std::move(packsFolder);
}

namespace {

// Any thread: reads one entry from its pack and checks its CRC-32.
std::optional<std::string> ReadPacked(const std::filesystem::path& folder, const CatalogEntry* entry,
                                      const std::string& key, std::string& error) {
    if (!entry) {
        error = "missing asset " + key;
        return std::nullopt;
    }
    // Tested before the buffer is made, so a damaged size cannot ask for a huge allocation.
    if (entry->size > kLargestAsset) {
        error = "asset " + key + " is too large to be real";
        return std::nullopt;
    }
    std::ifstream in(folder / entry->pack, std::ios::binary);
    if (!in) {
        error = "pack " + entry->pack + " of asset " + key + " cannot be opened";
        return std::nullopt;
    }
    std::string bytes(entry->size, '\0');
    in.seekg(std::streamoff(entry->offset));
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // An offset past the end of the pack shows up here too, as a failed read.
    if (!in || size_t(in.gcount()) != bytes.size()) {
        error = "pack " + entry->pack + " is cut short at asset " + key;
        return std::nullopt;
    }
    const auto crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    if (crc != entry->crc32) {
        error = "asset " + key + " is damaged in pack " + entry->pack;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::string> Assets::ReadEntry(const std::string& key, std::string& error) const {
    return ReadPacked(folder_, catalog_.Find(key), key, error);
}

// Goes round the cache and the job queue: each call opens and reads the pack again.
std::optional<std::string> Assets::ReadNow(const std::string& key) {
    std::string error;
    auto bytes = ReadEntry(key, error);
    if (!bytes) log::Error("{}", error);
    return bytes;
}

template <class T>
AssetHandle<T> Assets::Start(const std::string& key, const char* kind,
                             std::function<void(const std::string&, Job&)> decode) {
    // The kind is part of the key because one asset may be loaded as "bytes:x" and "sprite:x",
    // whose states have different types. The static cast below relies on this, so each kind must
    // go with a single T.
    const std::string cacheKey = std::string(kind) + ":" + key;
    if (auto it = cache_.find(cacheKey); it != cache_.end()) {
        // Loading and failed states are shared as well. A failed key is tried again only once its
        // last handle has gone, and a live state is reused even if the catalog has been replaced
        // since.
        if (auto live = it->second.lock()) {
            return AssetHandle<T>(std::static_pointer_cast<assets_detail::State<T>>(live));
        }
    }
    auto state = std::make_shared<assets_detail::State<T>>();
    state->key = key;
    cache_[cacheKey] = state;
    auto job = std::make_shared<Job>();
    job->state = state;
    const CatalogEntry* entry = catalog_.Find(key);
    if (!entry) {
        state->status = LoadStatus::Failed;
        state->error = "missing asset " + key;
        log::Error("{}", state->error);
        return AssetHandle<T>(state);
    }
    pending_.push_back(job);
    // The worker gets its own copies: the catalog may be replaced while it reads.
    RunOnWorker([folder = folder_, entry = *entry, key, job, decode] {
        std::string error;
        // An exception becomes an error text, so done is still set and nobody waits for this job
        // forever.
        try {
            auto bytes = ReadPacked(folder, &entry, key, error);
            if (bytes) decode(*bytes, *job);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (job->error.empty()) job->error = error;
        // Must stay the last write: the release pairs with the acquire in Poll(), making error and
        // finish visible there.
        job->done.store(true, std::memory_order_release);
    });
    return AssetHandle<T>(state);
}

void Assets::Poll() {
    // The index moves on only past unfinished jobs, since erasing shifts the next job into place.
    for (size_t i = 0; i < pending_.size();) {
        Job& job = *pending_[i];
        if (!job.done.load(std::memory_order_acquire)) {
            ++i;
            continue;
        }
        // Locked for the whole step, so the finish step's own lock() cannot come back null. With
        // no handle left the step is skipped, and no texture is made.
        auto state = job.state.lock();
        if (state) {
            if (job.error.empty() && job.finish) {
                try {
                    job.finish();
                } catch (const std::exception& e) {
                    job.error = e.what();
                }
            }
            if (!job.error.empty() || !job.finish) {
                state->status = LoadStatus::Failed;
                state->error = job.error.empty() ? "asset " + state->key + " did not load" : job.error;
                log::Error("{}", state->error);
            }
        }
        pending_.erase(pending_.begin() + long(i));
    }
}

void Assets::FinishState(const assets_detail::StateBase* state) {
    if (!state || state->status != LoadStatus::Loading) return;
    for (const auto& job : pending_) {
        // Compares identity, not key. A state with no pending job falls out of the loop and
        // returns.
        if (job->state.lock().get() != state) continue;
        while (!job->done.load(std::memory_order_acquire)) std::this_thread::yield();
        // Also finishes other jobs that happen to be done. It erases from pending_, so the loop
        // must not continue after it.
        Poll();
        return;
    }
}

BytesHandle Assets::LoadBytes(const std::string& key) {
    return Start<std::shared_ptr<const std::string>>(key, "bytes", [](const std::string& bytes, Job& job) {
        auto shared = std::make_shared<const std::string>(bytes);
        // The job is captured by reference because a shared pointer to it inside its own finish
        // function would be a cycle that never frees. Poll() keeps the job alive during the call.
        job.finish = [&job, shared] {
            auto state =
                std::static_pointer_cast<assets_detail::State<std::shared_ptr<const std::string>>>(job.state.lock());
            state->value = shared;
            state->status = LoadStatus::Ready;
        };
    });
}

SpriteHandle Assets::LoadSprite(const std::string& key) {
    return Start<SpritePtr>(key, "sprite", [key](const std::string& bytes, Job& job) {
        int w = 0, h = 0, channels = 0;
        // Asking for 4 channels gives RGBA whatever the file holds, which the row size below
        // depends on.
        stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h,
                                              &channels, 4);
        if (!data) {
            job.error = "picture " + key + " does not decode: " + stbi_failure_reason();
            return;
        }
        if (w > kLargestPictureSide || h > kLargestPictureSide) {
            stbi_image_free(data);
            job.error = "picture " + key + " is larger than any screen needs";
            return;
        }
        auto picture = std::make_shared<Picture>();
        picture->width = w;
        picture->height = h;
        picture->pixels.resize(size_t(w) * size_t(h) * 4);
        const size_t row = size_t(w) * 4;
        for (int y = 0; y < h; ++y) {
            // With h = 3, output row 0 takes source row 2 and output row 2 takes source row 0.
            std::copy_n(data + size_t(h - 1 - y) * row, row, picture->pixels.data() + size_t(y) * row);
        }
        stbi_image_free(data);
        // The texture is made here rather than in the decoder because GL work belongs to the game
        // thread.
        job.finish = [&job, picture, key] {
            auto state = std::static_pointer_cast<assets_detail::State<SpritePtr>>(job.state.lock());
            auto sprite = std::make_shared<Sprite>();
            sprite->texture = std::make_shared<Texture>(picture->width, picture->height, TextureFormat::Rgba8,
                                                        picture->pixels.data());
            sprite->size = {float(picture->width), float(picture->height)};
            sprite->name = key;
            state->value = sprite;
            state->status = LoadStatus::Ready;
        };
    });
}

ClipHandle Assets::LoadClip(const std::string& key) {
    return Start<std::shared_ptr<const audio::AudioClip>>(key, "clip", [key](const std::string& bytes, Job& job) {
        auto data = std::make_shared<std::vector<std::byte>>(bytes.size());
        std::memcpy(data->data(), bytes.data(), bytes.size());
        // Decoding is finished on the worker; the finish step only hands over the pointer.
        auto result = audio::DecodeAudio(data, key);
        if (auto* error = std::get_if<audio::DecodeError>(&result)) {
            job.error = "sound " + key + " does not decode: " + error->message;
            return;
        }
        auto clip = std::get<audio::ClipPtr>(result);
        job.finish = [&job, clip] {
            auto state = std::static_pointer_cast<assets_detail::State<std::shared_ptr<const audio::AudioClip>>>(
                job.state.lock());
            state->value = clip;
            state->status = LoadStatus::Ready;
        };
    });
}

}  // namespace zv
