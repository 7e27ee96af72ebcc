/*
 * Moves the game from one scene to another behind a cover or a blackout, and remembers where
 * Collection and Store were entered from. SceneChangeIssuer picks the target and starts the
 * transition routine on the single SceneMan, which raises the cover, loads the scene and then
 * takes the cover away. Scenes and covers report progress through CommonEvents, which sets flags
 * the routine polls. In the blackout case the rest of the work passes to a Blackouter, which calls
 * back into AfterBlack.
 */
#include "core/scenes/scene_man.h"

#include "base/log.h"
#include "content/catalogue/arranged_album_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/platform/open_address.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

// Inclusive limit: a machine with exactly 2048 takes the low-memory path.
constexpr int kLowMemoryMegabytes = 2048;
constexpr float kHeldLoadProgress = 0.9f;
constexpr double kBlackoutRemoval = 0.55;
constexpr const char* kLowMemoryScene = "Scenes/LowMemInstrumentation";

SceneMan* gInstance = nullptr;
LifeWatch gInstanceLife;

std::string ActiveSceneName() {
    // No active scene gives an empty name, so callers can compare without a null check.
    const Scene* active = World::Current().Scenes().Active();
    return active ? active->Name() : std::string();
}

std::vector<std::string>& BackStack() {
    return GlobalStaticInfo::Current().BackScenceStack;
}

}  // namespace

SceneMan* SceneMan::Instance() {
    return gInstanceLife.Alive() ? gInstance : nullptr;
}

void SceneMan::OnCreated() {
    gInstance = this;
    gInstanceLife = Watch();
    // The manager's routines run through scene changes, so its object has to survive them.
    GetWorld().KeepAcrossLoads(GetObject());
    GetWorld().Events().lowMemory.Connect(Watch(), [this] {
        log::Warning("Low memory! Scene loading switched into slower but lower-RAM mode.");
        // From here on LoadSceneAdaptive picks the low-memory path whatever the machine's memory
        // size.
        forceLowMemoryLoad = true;
    });
}

void SceneMan::OnDestroyed() {
    // Only the registered instance clears the pointer; another one being destroyed leaves it
    // alone.
    if (gInstance == this) gInstance = nullptr;
}

// Before Collection or Store opens, the scene to return to is pushed on the back stack. The entry
// is a scene name, or for "UI" possibly a variant that BackTo translates: "UIReentrance" or
// "UIIn". Other targets leave the stack as it is.
void SceneMan::IssueTransition(const std::string& target, bool waitReady) {
    const std::string active = ActiveSceneName();
    GlobalStaticInfo& info = GlobalStaticInfo::Current();
    if (target == "Scenes/Collection") {
        log::Info("Enter Collection Scene,Push Scene Stack");
        const bool reentrance = active == "UI" && info.carnivalSignal == ECarnivalSignal::Reentrance;
        BackStack().push_back(active + (reentrance ? "Reentrance" : ""));
    } else if (target == "Scenes/Store") {
        log::Info("Enter Store Scene,Push Scene Stack");
        if (active != "UI") {
            BackStack().push_back(active);
        } else if (info.carnivalSignal == ECarnivalSignal::Reentrance) {
            BackStack().push_back("UIReentrance");
        } else if (handover::StoreManager::SwitchTab == handover::StoreManager::kNoTabRequested) {
            BackStack().push_back("UI");
        } else {
            BackStack().push_back("UIIn");
        }
    }
    StartRoutine(_issueTransition(target, waitReady));
}

void SceneMan::BackIssueTransition(const std::string& target, bool waitReady) {
    // Starts the same routine as IssueTransition but pushes nothing, so going back does not grow
    // the stack.
    StartRoutine(_issueTransition(target, waitReady));
}

// target is taken by value because the routine suspends, and a reference to the caller's string
// could dangle by the time it resumes.
Routine SceneMan::_issueTransition(std::string target, bool waitReady) {
    IsOnTransition = true;
    Ref<Object> cover;
    if (transition) {
        // Cleared before the cover exists, so that a ready signal sent as soon as the cover starts
        // is not lost.
        readyFlag = false;
        cover = &transition.Instantiate(GetObject());
        cover->SetActive(true);
        co_await Until([this] { return readyFlag; });
    }
    isTransitionEnded = false;
    // Other code can hold the load back through sceneLoadLock; the cover is already up while this
    // waits.
    co_await While([this] { return sceneLoadLock; });
    if (extraWaitTime > 0.0f) co_await Seconds{extraWaitTime};
    // The extra wait applies to one transition only.
    extraWaitTime = 0.0f;
    // Cleared a second time so that the wait after the load answers to the new scene and not to
    // the cover's earlier signal.
    readyFlag = false;
    if (blackOut) {
        // A blackout request is used up here, so the next transition is an ordinary one unless it
        // is asked for again.
        blackOut = false;
        co_await Seconds{waitTimeIfNoSignal};
        // Created under the persistent scene, because the black object has to outlast the load it
        // hides.
        Object& black = blackoutTemplate ? blackoutTemplate.Instantiate(GetWorld().Scenes().Persistent())
                                         : GetWorld().CreateObject("Blackout", &GetWorld().Scenes().Persistent());
        Blackouter* blackouter = black.GetComponent<Blackouter>();
        if (!blackouter) blackouter = &black.AddComponent<Blackouter>();
        Ref<SceneMan> self = this;
        // The cover and target are captured by value, since this routine ends before the
        // Blackouter calls back. AfterBlack then loads the scene and resets the transition flags.
        blackouter->afterAct = [self, target, cover]() -> Routine { return self->AfterBlack(target, cover); };
        co_return;
    }
    co_await LoadSceneAdaptive(target);
    if (waitReady) {
        // With waitReady set, something in the new scene has to call IssueSceneManReady, or the
        // cover stays up. Without it, a fixed delay is used instead.
        co_await Until([this] { return readyFlag; });
    } else {
        co_await Seconds{waitTimeIfNoSignal};
    }
    if (cover) {
        if (outAudio) GetWorld().Service<AudioService>().Mixer().PlayOneShot(outAudio, 1.0f);
        if (auto* animator = cover->GetComponentInChildren<Animator>(true)) {
            // On this path isTransitionEnded is not set here; CommonEvents::TransitionAnimEnd can
            // set it when the cover's animation finishes.
            animator->SetTrigger("Die");
        } else {
            // A cover with no animation of its own ends the transition itself.
            GetWorld().Destroy(*cover);
            isTransitionEnded = true;
        }
    } else {
        // No cover instance means nothing else will say that the transition is over.
        isTransitionEnded = true;
    }
    // Runs while IsOnTransition is still true, so the callback sees the transition as under way.
    if (afterTransition) afterTransition();
    IsOnTransition = false;
}

Routine SceneMan::AfterBlack(std::string target, Ref<Object> cover) {
    IsOnTransition = false;
    co_await LoadSceneAdaptive(target);
    if (cover) GetWorld().Destroy(*cover);
    // The end is announced one frame after the cover is destroyed.
    co_await NextFrame{};
    isTransitionEnded = true;
}

// Returns to its awaiting caller once loading is over, by one of three ways: the low-memory
// detour, a held load from GamePlay to Menu, or a plain load.
Routine SceneMan::LoadSceneAdaptive(std::string target) {
    World& world = World::Current();
    SceneMan* manager = Instance();
    const bool lowMemory = systemMemoryMegabytes <= kLowMemoryMegabytes || (manager && manager->forceLowMemoryLoad);
    if (lowMemory) {
        co_await LoadSceneLowMemory(target);
        co_return;
    }
    if (ActiveSceneName() == "GamePlay" && target == "Scenes/Menu") {
        auto operation = world.Scenes().LoadAsync(target);
        if (!operation) co_return;
        // Activation is held back until loading reaches 0.9, then allowed. isDone is awaited only
        // afterwards, because a held scene does not finish.
        operation->allowSceneActivation = false;
        auto held = [operation] { return operation->progress >= kHeldLoadProgress; };
        co_await Until(held);
        operation->allowSceneActivation = true;
        co_await EndOfFrame{};
        auto activated = [operation] { return operation->isDone; };
        co_await Until(activated);
        co_return;
    }
    world.Scenes().Load(target);
    // The active scene's name has no folder, so the target is reduced to its plain name before the
    // two are compared.
    auto loaded = [target] { return SceneManager::PlainName(target) == ActiveSceneName(); };
    co_await Until(loaded);
}

Routine SceneMan::LoadSceneLowMemory(std::string target) {
    World& world = World::Current();
    // Passing through a scene in between lets the old one go before the target loads, so the two
    // need not be in memory together. If that scene is not defined, the step is skipped.
    if (world.Scenes().IsDefined(kLowMemoryScene)) {
        auto between = world.Scenes().LoadAsync(kLowMemoryScene);
        // A load that returned no operation counts as passed; otherwise the routine would wait on
        // nothing.
        auto passed = [between] { return !between || between->isDone; };
        co_await Until(passed);
    }
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    // Assets with no holder left are released as their last handle goes; nothing to sweep here.
    auto operation = world.Scenes().LoadAsync(target);
    auto done = [operation] { return !operation || operation->isDone; };
    co_await Until(done);
}

// --- SceneChangeIssuer ----------------------------------------------------------------------------------------

void SceneChangeIssuer::GoTo(const std::string& name) {
    if (SceneMan* manager = SceneMan::Instance()) manager->IssueTransition(name, waitReady);
}

// Uses the back stack only when leaving Collection, or Store with something other than "Store" on
// top. In Store with "Menu" on top the target is "Scenes/Menu", whatever name was given. In other
// scenes, or with an empty stack, the given name is used and the stack stays as it is.
void SceneChangeIssuer::BackTo(const std::string& name) {
    SceneMan* manager = SceneMan::Instance();
    if (!manager) return;
    const std::string active = ActiveSceneName();
    auto& stack = BackStack();
    const std::optional<std::string> top = stack.empty() ? std::nullopt : std::optional(stack.back());
    log::Info("Unload Scene is [{}]", active);
    const bool useStack = top && ((active == "Store" && *top != "Store") || active == "Collection");
    if (!useStack) {
        manager->StartRoutine(manager->_issueTransition(name, waitReady));
        return;
    }
    std::string target = *top;
    GlobalStaticInfo& info = GlobalStaticInfo::Current();
    if (target == "UIReentrance") {
        handover::SelectController::currentAlbumIndex = -1;
        // front() on an empty list would be undefined, so the selected album changes only when the
        // catalogue is there and has entries.
        if (ArrangedAlbumMeta::CommonInstance() && !ArrangedAlbumMeta::All().empty()) {
            info.selectedArrangedAlbum = ArrangedAlbumMeta::All().front().scopedId;
        }
        info.selectTrackArrangedAlbumType = 0;
        handover::UIManager::startOverridePN = std::pair{1, 2};
        info.carnivalSignal = ECarnivalSignal::Reentrance;
        // The variant names exist only on the stack; the scene to load is "UI" for both. The
        // settings above have to be in place before the transition starts.
        target = "UI";
    } else if (target == "UIIn") {
        handover::UIManager::startOverridePN = std::pair{5, 2};
        target = "UI";
    }
    stack.pop_back();
    manager->StartRoutine(manager->_issueTransition("Scenes/" + target, waitReady));
}

void SceneChangeIssuer::NavJump(const std::string& name) {
    SceneMan* manager = SceneMan::Instance();
    if (!manager) return;
    // A jump drops the way back, so the next BackTo finds no entry and uses the name it is given.
    BackStack().clear();
    manager->StartRoutine(manager->_issueTransition(name, waitReady));
}

// --- Blackouter ------------------------------------------------------------------------------------------------

void Blackouter::Start() {
    StartRoutine(Run());
}

Routine Blackouter::Run() {
    // Has to come before afterAct, which loads another scene; otherwise this object and its
    // running routine could go with the old one.
    GetWorld().KeepAcrossLoads(GetObject());
    co_await Seconds{waitForSeconds};
    if (gc) {
        if (Scene* active = GetWorld().Scenes().Active()) {
            for (Object* root : active->Roots()) {
                // Skips its own object, which would otherwise be destroyed in the middle of its
                // own routine.
                if (root != &GetObject()) GetWorld().Destroy(*root);
            }
        }
    }
    // Awaited to the end, so the black is lifted only after the new scene has loaded.
    if (afterAct) co_await afterAct();
    if (blackin) {
        for (const auto& child : GetObject().Children()) {
            if (auto* animator = child->GetComponent<Animator>()) animator->SetTrigger("Removing");
        }
        // Gives the "Removing" animations 0.55 seconds to play before the whole object is
        // destroyed.
        co_await Seconds{kBlackoutRemoval};
    }
    GetWorld().Destroy(GetObject());
}

// --- CommonEvents ----------------------------------------------------------------------------------------------

void CommonEvents::Start() {
    if (startingCall) startingCall();
}

void CommonEvents::Delayed(std::function<void()> action, float delay) {
    StartRoutine(DelayedRoutine(std::move(action), delay));
}

Routine CommonEvents::DelayedRoutine(std::function<void()> action, float delay) {
    // An empty action is allowed; the delay then passes with no effect.
    co_await RealSeconds{delay};
    if (action) action();
}

void CommonEvents::IssueSceneManReady() {
    // Sets the flag that the transition routine polls, both for a cover that is fully up and for a
    // new scene that is ready.
    if (SceneMan* manager = SceneMan::Instance()) manager->readyFlag = true;
}

void CommonEvents::TransitionAnimEnd() {
    if (SceneMan* manager = SceneMan::Instance()) manager->isTransitionEnded = true;
}

void CommonEvents::ForceLoadScene(const std::string& target) {
    GetWorld().Scenes().Load(target, LoadMode::Single);
}
void CommonEvents::LoadSceneAdditive(const std::string& target) {
    GetWorld().Scenes().Load(target, LoadMode::Additive);
}
void CommonEvents::LoadSceneAdditiveAsync(const std::string& target) {
    GetWorld().Scenes().LoadAsync(target, LoadMode::Additive);
}
void CommonEvents::UnloadSceneAdditive(const std::string& target) {
    if (Scene* scene = GetWorld().Scenes().Find(target)) GetWorld().Scenes().UnloadAsync(*scene);
}
void CommonEvents::UnloadSceneAdditiveDelayed(const std::string& target) {
    World* world = &GetWorld();
    Delayed(
        [world, target] {
            // The scene is looked up when the delay ends, not when it was requested, so one
            // already unloaded by then is simply passed over.
            if (Scene* scene = world->Scenes().Find(target)) world->Scenes().UnloadAsync(*scene);
        },
        nextUnloadSceneDelay_);
}
void CommonEvents::DestroySelf() {
    GetWorld().Destroy(GetObject());
}
void CommonEvents::DestroySelfDelayed(float delay) {
    Ref<Object> self = &GetObject();
    World* world = &GetWorld();
    Delayed(
        [self, world] {
            // The object may have been destroyed by other means during the delay, so the Ref is
            // tested first.
            if (self) world->Destroy(*self);
        },
        delay);
}
void CommonEvents::DestroySome(Object& object) {
    GetWorld().Destroy(object);
}
void CommonEvents::DontDestroyMeOnLoad() {
    GetWorld().KeepAcrossLoads(GetObject());
}
void CommonEvents::SetAnimatorBoolTrue(const std::string& name) {
    if (auto* animator = GetObject().GetComponent<Animator>()) animator->SetBool(name, true);
}
void CommonEvents::SetAnimatorBoolFalse(const std::string& name) {
    if (auto* animator = GetObject().GetComponent<Animator>()) animator->SetBool(name, false);
}
void CommonEvents::OpenURL(const std::string& url) {
    OpenWebAddress(url);
}

}  // namespace zv
