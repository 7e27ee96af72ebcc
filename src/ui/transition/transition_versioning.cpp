/*
 * Loads and paints the art of the requested version, then keeps watch on the time scale until the
 * cover is destroyed. The request is a static value that outlives covers, so Run reads it once at
 * the start and puts it back to Normal when done. OnDestroyed and Run work together through dead_
 * and handles_.
 */
#include "ui/transition/transition_versioning.h"

#include "base/log.h"
#include "core/scenes/scene_man.h"
#include "engine/routine/routine.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"

#include <algorithm>

namespace zv::ui {

namespace {
// The order is fixed: Run picks the loaded handles by position, 0 for "bg" to 6 for "lazer", which
// serves both beams.
constexpr const char* kParts[7] = {"bg", "bgover", "maskleft", "maskright", "label", "chip", "lazer"};
constexpr float kStopped = 0.01f;

// Resets the request however the cover's start ends: a cover destroyed while its art loads still consumes it.
struct VersionReset {
    // Run lives on long after its reset. Without this flag, the destructor at its end would reset
    // a second time and could wipe the version already requested for the next cover.
    bool done = false;
    void Now() {
        TransitionVersioning::version() = TransitionVersioning::V::Normal;
        done = true;
    }
    ~VersionReset() {
        if (!done) Now();
    }
};

void Paint(const Ref<Image>& image, const SpriteHandle& handle) {
    Image* target = image.TryGet();
    if (!target || !handle.Ready()) return;
    target->SetSprite(handle.Get());
}
}  // namespace

const std::unordered_map<std::string, std::string>& TransitionVersioning::EmptyAssetricAlias() {
    // Keys are full addresses and are looked up once, without following chains: the clear
    // version's "bg" loads the normal one, while the normal version's "lazer" loads the clear one.
    static const std::unordered_map<std::string, std::string> alias = {
        {"transition/clear/bg", "transition/normal/bg"},
        {"transition/clear/bgover", "transition/normal/bgover"},
        {"transition/normal/lazer", "transition/clear/lazer"},
    };
    return alias;
}

std::string TransitionVersioning::_getAssetricPath(const std::string& address) {
    const auto& alias = EmptyAssetricAlias();
    const auto found = alias.find(address);
    return found == alias.end() ? address : found->second;
}

std::string TransitionVersioning::VersionName(V v) {
    switch (v) {
        case V::Normal: return "normal";
        case V::Clear: return "clear";
        case V::Failed: return "failed";
        case V::CV: return "cv";
    }
    return "normal";
}

std::vector<std::string> TransitionVersioning::ArtAddresses(V v) {
    const std::string prefix = "transition/" + VersionName(v) + "/";
    std::vector<std::string> addresses;
    for (const char* part : kParts) addresses.push_back(_getAssetricPath(prefix + part));
    return addresses;
}

void TransitionVersioning::Start() { StartRoutine(Run()); }

void TransitionVersioning::OnDestroyed() {
    dead_ = true;
    handles_.clear();
}

Routine TransitionVersioning::Run() {
    dead_ = false;
    VersionReset reset;
    const V wanted = version();
    World& world = GetWorld();
    for (const VersionSpec& spec : versionSpecs) {
        if (spec.version != wanted) continue;
        std::vector<SpriteHandle> loads;
        for (const std::string& address : ArtAddresses(wanted)) loads.push_back(world.Service<Assets>().LoadSprite(address));
        handles_ = std::move(loads);
        if (Image* light = lightAdd.TryGet()) light->color = spec.lightColor;
        const double started = world.RealSeconds();
        const std::vector<SpriteHandle>* held = &handles_;
        co_await Until([held] { return std::all_of(held->begin(), held->end(), [](const SpriteHandle& h) { return h.Done(); }); });
        // OnDestroyed empties handles_, and all_of over an empty list is true, so the wait above
        // can end this way too; indexing handles_ below would then be out of bounds.
        if (dead_) break;  // the cover went while its art loaded: its images are gone too
        log::Info("Load Transition {} cost {:g} s", VersionName(wanted), world.RealSeconds() - started);
        Paint(bg, handles_[0]);
        Paint(bgOver, handles_[1]);
        Paint(maskLeft, handles_[2]);
        Paint(maskRight, handles_[3]);
        Paint(label, handles_[4]);
        Paint(chip, handles_[5]);
        Paint(lazerLeft, handles_[6]);
        Paint(lazerRight, handles_[6]);
        if (SceneMan* manager = SceneMan::Instance()) {
            if (spec.blackOut) manager->blackOut = true;
            // Written for every painted version, so a Normal cover's 0 replaces the 0.6 left by a
            // CV one.
            manager->extraWaitTime = spec.extraWaitTime;
        }
    }
    reset.Now();
    while (!dead_) {
        co_await RealSeconds{kTimeScaleGuard};
        if (dead_) break;
        // A scale of 0 is put back to 1, while a slow motion of 0.5 is left alone. The wait counts
        // real seconds because scaled time would stand still in just this case.
        if (world.Time().timeScale < kStopped) world.MutableTime().timeScale = 1.0f;
    }
}

}  // namespace zv::ui
