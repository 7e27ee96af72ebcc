// Routines: C++20 coroutines that the world resumes in its frame phases.
//
//   Routine Blink(Ref<Image> image) {
//       while (image) { image->Toggle(); co_await Seconds(0.5); }
//   }
//   component.StartRoutine(Blink(image));
//
// Calling a routine only makes it. It runs to its first wait when it is started on a component or awaited by
// another routine, and then belongs to that component: destroying the component or deactivating its object
// stops it, unwinding its locals. Disabling the component does not. Routines take their arguments by value;
// a capturing lambda must never be a coroutine. An exception that leaves a routine ends it and reaches the
// routine awaiting it; at the top it is logged with the owner's place.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zv {

class Component;
class World;
class RoutineScheduler;
struct RoutineEntry;

namespace routine_detail {

struct WaitNone {};
struct WaitFrame {
    int64_t frame;
};
struct WaitEndOfFrame {
    int64_t frame;
};
struct WaitFixedStep {};
struct WaitScaled {
    double until;
};
struct WaitReal {
    double until;
};
struct WaitPredicate {
    std::function<bool()> ready;
};
using Wait = std::variant<WaitNone, WaitFrame, WaitEndOfFrame, WaitFixedStep, WaitScaled, WaitReal, WaitPredicate>;

struct PromiseBase {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<> self;
    std::coroutine_handle<> parent;
    PromiseBase* parentPromise = nullptr;
    std::exception_ptr error;
    Wait wait;
    bool finished = false;

    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) noexcept {
            return handle.promise().Finish();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    std::coroutine_handle<> Finish() noexcept;
};

template <class T>
struct ValuePromise : PromiseBase {
    std::optional<T> value;
    template <class U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
};
struct VoidPromise : PromiseBase {
    void return_void() {}
};

// The innermost routine now running; waits are recorded on it.
PromiseBase& RunningLeaf();
World& RunningWorld();
// For awaitables of other kinds: inside their await_suspend, makes the running routine wait until `ready`.
void SuspendUntil(std::function<bool()> ready);

}  // namespace routine_detail

// A routine that yields a value to the routine awaiting it. Routine is RoutineOf<void>.
template <class T>
class [[nodiscard]] RoutineOf {
public:
    struct promise_type
        : std::conditional_t<std::is_void_v<T>, routine_detail::VoidPromise,
                             routine_detail::ValuePromise<std::conditional_t<std::is_void_v<T>, int, T>>> {
        RoutineOf get_return_object() {
            auto handle = std::coroutine_handle<promise_type>::from_promise(*this);
            this->self = handle;
            return RoutineOf(handle);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    RoutineOf() = default;
    RoutineOf(RoutineOf&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    RoutineOf& operator=(RoutineOf&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    RoutineOf(const RoutineOf&) = delete;
    RoutineOf& operator=(const RoutineOf&) = delete;
    ~RoutineOf() { Reset(); }

    [[nodiscard]] bool Valid() const { return bool(handle_); }
    [[nodiscard]] bool Done() const { return handle_ && handle_.promise().finished; }

    // Awaiting a routine runs it at once, inside the awaiting routine, and resumes the awaiter when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.promise().finished; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiter) noexcept {
        auto& child = handle_.promise();
        auto& parent = awaiter.promise();
        child.entry = parent.entry;
        child.parent = awaiter;
        child.parentPromise = &parent;
        SetLeaf(child);
        return handle_;
    }
    decltype(auto) await_resume() {
        if (!handle_) throw std::logic_error("awaited an empty routine");
        auto& promise = handle_.promise();
        if (promise.error) std::rethrow_exception(promise.error);
        if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
    }

    // For the scheduler: releases the frame to a new owner.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    friend class RoutineScheduler;
    explicit RoutineOf(Handle handle) : handle_(handle) {}
    static void SetLeaf(routine_detail::PromiseBase& promise);
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

using Routine = RoutineOf<void>;

void RoutineSetLeaf(routine_detail::PromiseBase& promise);
template <class T>
void RoutineOf<T>::SetLeaf(routine_detail::PromiseBase& promise) {
    RoutineSetLeaf(promise);
}

// Stops or watches a started routine. Empty when the routine ended at once.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> entry) : entry_(std::move(entry)) {}
    [[nodiscard]] bool Running() const;
    void Stop();
    // Awaiting a handle waits until that routine ends or is stopped.
    bool await_ready() const noexcept { return !Running(); }
    void await_suspend(std::coroutine_handle<> awaiter);
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineEntry> entry_;
};

// --- Waits ---------------------------------------------------------------------------------------------------

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}
};
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}
};
// Scaled seconds: stops while the time scale is 0.
struct Seconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}
};
// Real seconds: the time scale does not touch them.
struct RealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}
};
namespace routine_detail {
// The compiler this project builds with destroys some temporaries of a co_await expression twice: an aggregate
// with members that have destructors, and a lambda whose captures have destructors. Waits are therefore built by
// constructors, and a lambda written inside `co_await Until(...)` may capture only what needs no destructor
// (pointers, references, numbers). To capture a string or a shared pointer, name the lambda first:
//   auto done = [operation] { return operation->isDone; };
//   co_await Until(done);
template <class F>
constexpr bool kSafeInAwait = std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>;
}  // namespace routine_detail

namespace routine_detail {
// A test checked once a frame after the updates; the routine resumes on the first frame that it reads
// `resumeWhen` (not at once if it does so now).
class PredicateAwait {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

protected:
    template <class F>
    PredicateAwait(F&& test, bool resumeWhen) : test_(std::forward<F>(test)), resumeWhen_(resumeWhen) {
        static_assert(kSafeInAwait<F>,
                      "a lambda inside co_await may capture only pointers, references and numbers; name it first");
    }

private:
    std::function<bool()> test_;
    bool resumeWhen_;
};
}  // namespace routine_detail

// Resumes on the first frame that `ready` holds.
class Until : public routine_detail::PredicateAwait {
public:
    template <class F>
    explicit Until(F&& ready) : PredicateAwait(std::forward<F>(ready), true) {}
};
// Resumes on the first frame that `holds` no longer holds.
class While : public routine_detail::PredicateAwait {
public:
    template <class F>
    explicit While(F&& holds) : PredicateAwait(std::forward<F>(holds), false) {}
};

// --- The scheduler -------------------------------------------------------------------------------------------

struct RoutineEntry {
    std::coroutine_handle<> root;
    routine_detail::PromiseBase* leaf = nullptr;
    Component* owner = nullptr;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(&world) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void StopOwnedBy(Component& owner);
    void Stop(RoutineEntry& entry);
    void StopAll();

    void ResumeFrame();
    void ResumeFixedStep();
    void ResumeEndOfFrame();

    [[nodiscard]] size_t Count() const;
    [[nodiscard]] World& GetWorld() const { return *world_; }

private:
    template <class Ready>
    void ResumeWhere(Ready ready);
    void Resume(RoutineEntry& entry);
    void Finish(size_t index);
    void Compact();

    World* world_;
    std::vector<std::shared_ptr<RoutineEntry>> entries_;
    bool holes_ = false;
};

}  // namespace zv
