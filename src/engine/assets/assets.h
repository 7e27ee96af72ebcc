// Assets by key: counted handles that load asynchronously from the packs the catalog names. Bytes are read and
// decoded on a worker; pictures become textures on the game thread. A key the catalog lacks, a damaged pack or
// a file that does not decode gives a failed handle and one logged error, never a crash.
#pragma once

#include <coroutine>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/catalog.h"
#include "engine/render/sprite.h"

namespace zv {

class World;
namespace audio {
class AudioClip;
}

enum class LoadStatus { Loading, Ready, Failed };

namespace assets_detail {
struct StateBase {
    std::string key;
    LoadStatus status = LoadStatus::Loading;
    std::string error;
};
template <class T>
struct State : StateBase {
    T value{};
};
bool WaitUntilDone(std::shared_ptr<const StateBase> state);  // registers the routine's wait
}  // namespace assets_detail

// A counted hold on a loaded asset. The asset is released when its last handle goes or is released.
template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<assets_detail::State<T>> state) : state_(std::move(state)) {}

    [[nodiscard]] bool Valid() const { return bool(state_); }
    [[nodiscard]] LoadStatus Status() const { return state_ ? state_->status : LoadStatus::Failed; }
    [[nodiscard]] bool Ready() const { return Status() == LoadStatus::Ready; }
    [[nodiscard]] bool Failed() const { return Status() == LoadStatus::Failed; }
    [[nodiscard]] bool Done() const { return Status() != LoadStatus::Loading; }
    [[nodiscard]] const T& Get() const {
        if (!Ready()) throw std::runtime_error("asset " + Key() + " is not loaded");
        return state_->value;
    }
    [[nodiscard]] std::string Key() const { return state_ ? state_->key : std::string(); }
    [[nodiscard]] std::string Error() const { return state_ ? state_->error : std::string("no asset"); }
    void Release() { state_.reset(); }

    // co_await handle: waits until it is loaded or failed, then gives the handle back.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(std::coroutine_handle<>) const { assets_detail::WaitUntilDone(state_); }
    AssetHandle await_resume() const { return *this; }

private:
    friend class Assets;
    std::shared_ptr<assets_detail::State<T>> state_;
};

using SpriteHandle = AssetHandle<SpritePtr>;
using BytesHandle = AssetHandle<std::shared_ptr<const std::string>>;
using ClipHandle = AssetHandle<std::shared_ptr<const audio::AudioClip>>;

class Assets {
public:
    explicit Assets(World& world);
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;
    ~Assets();

    // The catalog and the folder its pack paths are relative to.
    void SetCatalog(Catalog catalog, std::filesystem::path packsFolder);
    [[nodiscard]] const Catalog& GetCatalog() const { return catalog_; }
    [[nodiscard]] bool Has(std::string_view key) const { return catalog_.Contains(key); }

    BytesHandle LoadBytes(const std::string& key);
    SpriteHandle LoadSprite(const std::string& key);
    ClipHandle LoadClip(const std::string& key);
    // The bytes now, on this thread (small texts at start-up); nothing when missing or damaged (logged).
    std::optional<std::string> ReadNow(const std::string& key);

    // Loads still running, for the drive tool's "wait until quiet".
    [[nodiscard]] size_t Pending() const { return pending_.size(); }
    // Runs finished loads' last steps on the game thread (the world calls it once a frame).
    void Poll();
    // Waits on this thread until the handle's load has run on its worker, then finishes it at once: for a
    // picture that must be there in the first frame it could be seen. A handle that is done, or that these
    // assets did not start, returns at once.
    template <class T>
    void FinishNow(const AssetHandle<T>& handle) {
        FinishState(handle.state_.get());
    }

private:
    struct Job;
    template <class T>
    AssetHandle<T> Start(const std::string& key, const char* kind,
                         std::function<void(const std::string&, Job&)> decode);
    std::optional<std::string> ReadEntry(const std::string& key, std::string& error) const;
    void FinishState(const assets_detail::StateBase* state);

    World* world_;
    Catalog catalog_;
    std::filesystem::path folder_;
    std::unordered_map<std::string, std::weak_ptr<assets_detail::StateBase>> cache_;
    std::vector<std::shared_ptr<Job>> pending_;
    struct Hook;
    std::unique_ptr<Hook> hook_;
};

}  // namespace zv
