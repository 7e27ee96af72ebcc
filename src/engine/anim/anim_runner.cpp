/*
 * Steps running tweens once per frame and wakes the routines that await them. Anim::Begin reports
 * 0 to the callback at once and hands the tween to the runner, whose Update advances it, passes on
 * the eased ratio and drops it when it has ended. A shared finished flag is the one link between a
 * tween and its AnimWait, so a path that ends a tween must set it, or the awaiting routine never
 * resumes.
 */
#include "engine/anim/anim_runner.h"

#include <algorithm>

#include "base/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

Ref<AnimRunner> gInstance;

bool Gone(const AnimRunner::Quick& quick) {
    // An empty targetGone means the target is not a handle, so such a tween runs its full length.
    return quick.targetGone && quick.targetGone();
}

}  // namespace

Ref<Component> Anim::routineRunnder;

void AnimWait::await_suspend(std::coroutine_handle<> handle) {
    (void)handle;
    // Copies the shared pointer, so the flag stays readable after the runner has dropped the
    // tween.
    routine_detail::SuspendUntil([finished = finished_] { return *finished; });
}

AnimRunner* AnimRunner::Instance() {
    return gInstance.TryGet();
}

void AnimRunner::OnCreated() {
    if (gInstance) return;
    gInstance = this;
    Anim::routineRunnder = this;
}

void AnimRunner::Start() {
    if (gInstance.TryGet() != this) {
        GetWorld().Destroy(*this);
        return;
    }
    GetWorld().KeepAcrossLoads(GetObject());
}

void AnimRunner::OnDestroyed() {
    // The tweens end with their runner; whoever waits on them goes on.
    for (Quick& quick : quicks_) *quick.finished = true;
    for (Quick& quick : started_) *quick.finished = true;
    quicks_.clear();
    started_.clear();
}

// A callback may start a tween while Update walks quicks_; growing that vector there would
// invalidate the loop's references.
void AnimRunner::Add(Quick quick) {
    (stepping_ ? started_ : quicks_).push_back(std::move(quick));
}

void AnimRunner::Update() {
    const int64_t frame = GetWorld().Time().frameCount;
    const float dt = Anim::DT();
    stepping_ = true;
    for (Quick& quick : quicks_) {
        // A tween begun in frame 10 is skipped while the count is 10 and first steps in frame 11.
        if (quick.startFrame >= frame || *quick.finished) continue;
        if (Gone(quick)) {
            *quick.finished = true;
            continue;
        }
        quick.t += dt;
        // A duration of 0 or less (or not a number) is at its end at once.
        const bool timed = quick.duration > 0.0f;
        const float ratio = timed ? std::clamp(quick.t / quick.duration, 0.0f, 1.0f) : 1.0f;
        // Negated so that a not-a-number quotient also ends the tween. With duration 0.3, t = 0.15
        // gives ratio 0.5 and goes on; t = 0.33 is clamped to 1 and is the last step.
        const bool last = !timed || !(quick.t / quick.duration < 1.0f);
        try {
            quick.progress(quick.ease ? Evaluate(*quick.ease, ratio) : ratio);
            if (last) {
                *quick.finished = true;
                // The flag is already set here, so a throwing finish still leaves the tween ended.
                if (quick.finish) quick.finish();
            }
        } catch (const std::exception& error) {
            *quick.finished = true;
            log::Write(log::Level::Error, std::string("tween callback: ") + error.what(), "AnimRunner");
        }
    }
    stepping_ = false;
    std::erase_if(quicks_, [](const Quick& quick) { return *quick.finished; });
    for (Quick& quick : started_) quicks_.push_back(std::move(quick));
    started_.clear();
}

float Anim::DT() {
    World* world = World::TryCurrent();
    return world ? float(world->Time().deltaTime) : 0.0f;
}

AnimRunner& Anim::Runner() {
    if (AnimRunner* runner = AnimRunner::Instance()) return *runner;
    log::Warning("no AnimRunner in the scene: making one");
    World& world = World::Current();
    Object& holder = world.CreateObject("AnimRunner", &world.Scenes().Persistent());
    AnimRunner& runner = holder.AddComponent<AnimRunner>();
    if (!AnimRunner::Instance()) {
        // Made inside a scene batch, it has not been told it was created yet: it is the runner all the same.
        gInstance = &runner;
        routineRunnder = &runner;
    }
    return runner;
}

AnimWait Anim::Begin(AnimRunner::Quick quick) {
    AnimRunner& runner = Runner();
    World& world = runner.GetWorld();
    auto finished = std::make_shared<bool>(false);
    quick.finished = finished;
    // Its first step is in the next frame, whether it was made inside a frame or between two.
    quick.startFrame = world.Time().frameCount;
    // The returned wait is already finished, so awaiting it does not suspend.
    if (Gone(quick)) {
        *finished = true;
        return AnimWait(finished);
    }
    try {
        quick.progress(0.0f);
    } catch (const std::exception& error) {
        *finished = true;
        log::Write(log::Level::Error, std::string("tween callback: ") + error.what(), "AnimRunner");
        return AnimWait(finished);
    }
    runner.Add(std::move(quick));
    return AnimWait(finished);
}

}  // namespace zv
