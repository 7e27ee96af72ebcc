/*
 * Keeps the started routines and resumes each one when the wait it recorded comes true. Start
 * takes over a coroutine frame and runs it to its first wait; a co_await inside stores a Wait on
 * the innermost promise, the entry's leaf, and control falls back to Resume. The phase methods
 * hand ResumeWhere a test, which it applies to each leaf's wait. Finish destroys a frame and
 * leaves a null slot in entries_ for Compact to remove. The thread-local tRunning tells awaitables
 * which entry and scheduler they run under.
 */
#include "engine/routine/routine.h"

#include <algorithm>
#include <stdexcept>

#include "base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {

std::string ComponentPlace(const Component& component);  // world.cpp

namespace {

struct Running {
    RoutineEntry* entry = nullptr;
    RoutineScheduler* scheduler = nullptr;
};
thread_local Running tRunning;

// Restores the previous value instead of clearing it, because runs nest: a routine that starts
// another enters Resume inside its own Resume, and its next wait must again land on its own leaf.
class RunningScope {
public:
    RunningScope(RoutineEntry& entry, RoutineScheduler& scheduler) : saved_(tRunning) {
        tRunning = {&entry, &scheduler};
    }
    ~RunningScope() { tRunning = saved_; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    Running saved_;
};

void SetWait(routine_detail::Wait wait) {
    routine_detail::RunningLeaf().wait = std::move(wait);
}

}  // namespace

namespace routine_detail {

// Runs at the final suspend point. A child hands the leaf back to its parent and returns the
// parent's handle, so the awaiting routine goes on at once, without the scheduler. A root returns
// the no-op handle, which gives control back to Resume. The frame is left in place, since its
// promise still holds the result or exception to be read.
std::coroutine_handle<> PromiseBase::Finish() noexcept {
    finished = true;
    wait = WaitNone{};
    if (parent) {
        entry->leaf = parentPromise;
        return parent;
    }
    if (entry) entry->finished = true;
    return std::noop_coroutine();
}

PromiseBase& RunningLeaf() {
    if (!tRunning.entry || !tRunning.entry->leaf) throw std::logic_error("a routine waited without being started");
    return *tRunning.entry->leaf;
}

World& RunningWorld() {
    if (!tRunning.scheduler) throw std::logic_error("a routine waited without being started");
    return tRunning.scheduler->GetWorld();
}

void SuspendUntil(std::function<bool()> ready) {
    RunningLeaf().wait = WaitPredicate{std::move(ready)};
}

}  // namespace routine_detail

void RoutineSetLeaf(routine_detail::PromiseBase& promise) {
    promise.entry->leaf = &promise;
}

// --- Waits ---------------------------------------------------------------------------------------------------

void NextFrame::await_suspend(std::coroutine_handle<>) {
    SetWait(routine_detail::WaitFrame{routine_detail::RunningWorld().Time().frameCount + 1});
}
void EndOfFrame::await_suspend(std::coroutine_handle<>) {
    World& world = routine_detail::RunningWorld();
    // Asked for during the end-of-frame phase itself, it means the next frame's end.
    const bool late = world.CurrentPhase() >= FramePhase::EndOfFrame || !world.InFrame();
    // In frame 7, a wait asked for during the updates records 7; one asked for in the end-of-frame
    // phase or between frames records 8.
    SetWait(routine_detail::WaitEndOfFrame{world.Time().frameCount + (late ? 1 : 0)});
}
void FixedStep::await_suspend(std::coroutine_handle<>) {
    SetWait(routine_detail::WaitFixedStep{});
}
// The deadline is fixed here: at time 10.0, Seconds(0.5) records 10.5, and the first ResumeFrame
// at or past that resumes it. Overshoot is not carried into the next wait.
void Seconds::await_suspend(std::coroutine_handle<>) {
    SetWait(routine_detail::WaitScaled{routine_detail::RunningWorld().Time().time + seconds});
}
void RealSeconds::await_suspend(std::coroutine_handle<>) {
    SetWait(routine_detail::WaitReal{routine_detail::RunningWorld().RealSeconds() + seconds});
}
void routine_detail::PredicateAwait::await_suspend(std::coroutine_handle<>) {
    if (resumeWhen_) {
        SetWait(WaitPredicate{std::move(test_)});
    } else {
        SetWait(WaitPredicate{[test = std::move(test_)] { return !test(); }});
    }
}

bool RoutineHandle::Running() const {
    auto entry = entry_.lock();
    return entry && !entry->finished && !entry->stopRequested;
}

void RoutineHandle::Stop() {
    auto entry = entry_.lock();
    if (entry && entry->owner) entry->owner->GetWorld().Routines().Stop(*entry);
}

void RoutineHandle::await_suspend(std::coroutine_handle<>) {
    // Captures the entry weakly, so waiting does not keep it alive; an expired entry counts as
    // ended.
    SetWait(routine_detail::WaitPredicate{[entry = entry_] {
        auto live = entry.lock();
        return !live || live->finished || live->stopRequested;
    }});
}

// --- Scheduler -----------------------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    // A disabled component may still start routines while its object is active. On refusal the
    // unstarted frame is freed by the destructor of `routine`.
    if (!owner.IsActiveAndEnabled() && !owner.GetObject().ActiveInHierarchy()) {
        log::Write(log::Level::Warning, "routine not started: its object is inactive", ComponentPlace(owner));
        return {};
    }
    auto handle = routine.Release();
    auto entry = std::make_shared<RoutineEntry>();
    entry->root = handle;
    entry->owner = &owner;
    auto& promise = handle.promise();
    promise.entry = entry.get();
    entry->leaf = &promise;
    // Listed and counted before the first run, because a routine that ends at once is finished
    // inside Resume, which looks it up in entries_ and lowers the count.
    entries_.push_back(entry);
    ++owner.routineCount_;
    Resume(*entry);
    return RoutineHandle(entry);
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
    if (entry.finished || entry.stopRequested || !entry.leaf) return;
    {
        RunningScope scope(entry, *this);
        entry.running = true;
        // A coroutine that suspends without recording a new wait stays at WaitNone, which no phase
        // resumes.
        entry.leaf->wait = routine_detail::WaitNone{};
        entry.leaf->self.resume();
        entry.running = false;
    }
    if (entry.finished) {
        auto& root = *entry.leaf;  // the root promise once every child has finished
        // The exception lives in the root promise, so it is logged before Finish destroys that
        // frame.
        if (root.error) {
            try {
                std::rethrow_exception(root.error);
            } catch (const std::exception& error) {
                log::Write(log::Level::Error, std::string("routine: ") + error.what(),
                           entry.owner ? ComponentPlace(*entry.owner) : "routine");
            } catch (...) {
                log::Write(log::Level::Error, "routine: unknown exception",
                           entry.owner ? ComponentPlace(*entry.owner) : "routine");
            }
        }
    }
    if (entry.finished || entry.stopRequested) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == &entry; });
        if (it != entries_.end()) Finish(size_t(it - entries_.begin()));
    }
}

// Empties the slot without erasing it, so other entries keep their indexes. The entry is marked
// stopped and its root taken out before destroy(), because destructors in the frame may call back:
// Running() then reads false, and a second Stop finds no slot to finish.
void RoutineScheduler::Finish(size_t index) {
    std::shared_ptr<RoutineEntry> entry = std::move(entries_[index]);
    holes_ = true;
    if (entry->owner) --entry->owner->routineCount_;
    entry->stopRequested = true;
    entry->leaf = nullptr;
    // Destroying the root frame unwinds its locals, among them any awaited child routine.
    auto root = std::exchange(entry->root, {});
    if (root) root.destroy();
    entry->finished = true;
}

// A frame must not be destroyed while it executes, so a running entry is only marked; Resume
// finishes it once control returns.
void RoutineScheduler::Stop(RoutineEntry& entry) {
    if (entry.finished) return;
    entry.stopRequested = true;
    if (entry.running) return;  // it stops at its next wait
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == &entry; });
    if (it != entries_.end()) Finish(size_t(it - entries_.begin()));
}

void RoutineScheduler::StopOwnedBy(Component& owner) {
    for (size_t i = 0; i < entries_.size() && owner.routineCount_ > 0; ++i) {
        if (entries_[i] && entries_[i]->owner == &owner) Stop(*entries_[i]);
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]) Stop(*entries_[i]);
    }
    Compact();
}

template <class Ready>
void RoutineScheduler::ResumeWhere(Ready ready) {
    const size_t count = entries_.size();  // routines started now have run already
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a resumed routine can start others and reallocate entries_, or end and
        // empty its own slot.
        std::shared_ptr<RoutineEntry> entry = entries_[i];
        if (!entry || entry->finished || entry->stopRequested || !entry->leaf) continue;
        bool go = false;
        try {
            go = ready(entry->leaf->wait);
        } catch (const std::exception& error) {
            log::Write(log::Level::Error, std::string("routine wait: ") + error.what(),
                       entry->owner ? ComponentPlace(*entry->owner) : "routine");
            Stop(*entry);
            continue;
        }
        if (go) Resume(*entry);
    }
    Compact();
}

void RoutineScheduler::ResumeFrame() {
    const FrameTime& t = world_->Time();
    const double real = world_->RealSeconds();
    ResumeWhere([&](const routine_detail::Wait& wait) {
        return std::visit(
            [&](const auto& w) -> bool {
                using W = std::decay_t<decltype(w)>;
                if constexpr (std::is_same_v<W, routine_detail::WaitFrame>) return t.frameCount >= w.frame;
                if constexpr (std::is_same_v<W, routine_detail::WaitScaled>) return t.time >= w.until;
                if constexpr (std::is_same_v<W, routine_detail::WaitReal>) return real >= w.until;
                if constexpr (std::is_same_v<W, routine_detail::WaitPredicate>) return w.ready();
                return false;
            },
            wait);
    });
}

void RoutineScheduler::ResumeFixedStep() {
    ResumeWhere(
        [](const routine_detail::Wait& wait) { return std::holds_alternative<routine_detail::WaitFixedStep>(wait); });
}

void RoutineScheduler::ResumeEndOfFrame() {
    const int64_t frame = world_->Time().frameCount;
    ResumeWhere([frame](const routine_detail::Wait& wait) {
        const auto* w = std::get_if<routine_detail::WaitEndOfFrame>(&wait);
        return w && frame >= w->frame;
    });
}

// Erasing shifts indexes, so ResumeWhere and StopAll call this after their own loops.
void RoutineScheduler::Compact() {
    if (!holes_) return;
    std::erase_if(entries_, [](const auto& entry) { return !entry; });
    holes_ = false;
}

size_t RoutineScheduler::Count() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e && !e->finished; }));
}

}  // namespace zv
