// The one protocol every change of the main scene goes through: cover, hold, load (with a low-memory detour),
// wait for the new scene's ready signal, uncover; plus a small back stack and a full blackout variant.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"

namespace zv {

class Object;
template <class T>
class RoutineOf;
using Routine = RoutineOf<void>;
namespace audio {
class AudioClip;
}

class SceneMan : public Component {
public:
    // The manager in use.
    [[nodiscard]] static SceneMan* Instance();

    Template transition;                               // the cover; empty: no cover
    std::shared_ptr<const audio::AudioClip> outAudio;  // played as the cover opens
    bool readyFlag = true;
    bool isTransitionEnded = true;
    float extraWaitTime = 0.0f;
    float waitTimeIfNoSignal = 0.5f;
    bool sceneLoadLock = false;
    bool blackOut = false;
    bool forceLowMemoryLoad = false;
    inline static bool IsOnTransition = false;
    // The machine's memory; at 2048 MB or less every load takes the low-memory detour.
    inline static int systemMemoryMegabytes = 4096;
    // Runs after each transition: the button sounds look for the new scene's decoration.
    inline static std::function<void()> afterTransition;
    // The blackout's template; its children's animator plays "Removing" before it goes.
    inline static Template blackoutTemplate;

    void IssueTransition(const std::string& target, bool waitReady);
    void BackIssueTransition(const std::string& target, bool waitReady);
    Routine _issueTransition(std::string target, bool waitReady);

    static Routine LoadSceneAdaptive(std::string target);
    static Routine LoadSceneLowMemory(std::string target);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    Routine AfterBlack(std::string target, Ref<Object> cover);
    bool lowMemoryHooked_ = false;
};

// Scene buttons that request transitions.
class SceneChangeIssuer : public ComponentOf<SceneChangeIssuer> {
public:
    bool waitReady = false;
    void GoTo(const std::string& name);
    void BackTo(const std::string& name);
    void NavJump(const std::string& name);
};

// The full-screen blackout: waits, runs its after-action while the screen is black, then removes itself.
class Blackouter : public Component {
public:
    std::function<Routine()> afterAct;
    bool gc = false;
    bool blackin = true;
    float waitForSeconds = 0.55f;

protected:
    void Start() override;

private:
    Routine Run();
};

// Hooks that scene data and animation events call.
class CommonEvents : public ComponentOf<CommonEvents> {
public:
    std::function<void()> startingCall;

    void Delayed(std::function<void()> action, float delay);
    static Routine DelayedRoutine(std::function<void()> action, float delay);
    static void IssueSceneManReady();
    static void TransitionAnimEnd();
    void ForceLoadScene(const std::string& target);
    void LoadSceneAdditive(const std::string& target);
    void LoadSceneAdditiveAsync(const std::string& target);
    void UnloadSceneAdditive(const std::string& target);
    void SetUnloadSceneDelay(float delay) { nextUnloadSceneDelay_ = delay; }
    void UnloadSceneAdditiveDelayed(const std::string& target);
    void DestroySelf();
    void DestroySelfDelayed(float delay);
    void DestroySome(Object& object);
    void DontDestroyMeOnLoad();
    void SetAnimatorBoolTrue(const std::string& name);
    void SetAnimatorBoolFalse(const std::string& name);
    void OpenURL(const std::string& url);

protected:
    void Start() override;

private:
    float nextUnloadSceneDelay_ = 0.0f;
};

}  // namespace zv
