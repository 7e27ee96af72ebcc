/*
 * Turns raw pointer calls into stamped events and copies each one into the queue of every channel
 * that wants it. A table of fingers that are down links the platform's key to the id the events
 * carry. One mutex covers the table and the queues, so pushing and draining may happen on
 * different threads. Consumers drain their own queues and do not affect each other.
 */
#include "engine/input/input_system.h"

namespace zv {
namespace {

// Events that a channel holds before old ones are dropped: a consumer that stops draining must not grow for ever.
constexpr size_t kChannelCapacity = 4096;

}  // namespace

// The source is left without a system, so its destructor closes nothing and the queue is closed
// once.
InputChannel::InputChannel(InputChannel&& other) noexcept
    : system_(std::exchange(other.system_, nullptr)), id_(other.id_) {}

InputChannel& InputChannel::operator=(InputChannel&& other) noexcept {
    if (this != &other) {
        // The channel held so far is closed first, or its queue would go on filling with no
        // reader.
        if (system_) system_->Close(id_);
        system_ = std::exchange(other.system_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

InputChannel::~InputChannel() {
    if (system_) system_->Close(id_);
}

size_t InputChannel::Drain(std::vector<TouchEvent>& out, double until) {
    return system_ ? system_->DrainLocked(id_, out, until) : 0;
}

// The new queue starts empty, so earlier events are not seen. The channel keeps a bare pointer to
// this system and must not outlive it.
InputChannel InputSystem::OpenChannel(bool pointerExtras) {
    std::lock_guard guard(lock_);
    const int id = nextChannel_++;
    queues_[id].extras = pointerExtras;
    return InputChannel(*this, id);
}

void InputSystem::Close(int id) {
    std::lock_guard guard(lock_);
    queues_.erase(id);
}

// Takes the lock itself, so a caller must not hold it. It stops at the first stamp past `until`:
// with 1.0, 1.2 and 1.5 waiting, a limit of 1.2 takes two and leaves the third.
size_t InputSystem::DrainLocked(int id, std::vector<TouchEvent>& out, double until) {
    std::lock_guard guard(lock_);
    auto it = queues_.find(id);
    if (it == queues_.end()) return 0;
    auto& events = it->second.events;
    size_t taken = 0;
    while (taken < events.size() && events[taken].time <= until) ++taken;
    out.insert(out.end(), events.begin(), events.begin() + long(taken));
    events.erase(events.begin(), events.begin() + long(taken));
    return taken;
}

void InputSystem::Broadcast(const TouchEvent& event) {
    const bool extra = event.button != 0 || event.hover;
    for (auto& [id, queue] : queues_) {
        if (extra && !queue.extras) continue;
        // The oldest event makes room: number 4097 pushes out number 1.
        if (queue.events.size() >= kChannelCapacity) queue.events.erase(queue.events.begin());
        queue.events.push_back(event);
    }
}

void InputSystem::FingerDown(int64_t device, int64_t finger, float x, float y, double time, uint8_t button) {
    std::lock_guard guard(lock_);
    const auto key = std::make_pair(device, finger);
    if (auto old = fingers_.find(key); old != fingers_.end()) {
        // A down without its up: the old finger ends where it was last seen.
        const Finger& f = old->second;
        Broadcast({TouchPhase::Canceled, f.id, f.x, f.y, time, f.button});
        fingers_.erase(old);
    }
    const int32_t id = nextFinger_++;
    fingers_[key] = {id, x, y, button};
    Broadcast({TouchPhase::Began, id, x, y, time, button});
}

void InputSystem::FingerMove(int64_t device, int64_t finger, float x, float y, double time) {
    std::lock_guard guard(lock_);
    // A move or an up without a known down is ignored, so consumers get no event for a finger that
    // never began.
    auto it = fingers_.find({device, finger});
    if (it == fingers_.end()) return;
    it->second.x = x;
    it->second.y = y;
    Broadcast({TouchPhase::Moved, it->second.id, x, y, time, it->second.button});
}

void InputSystem::FingerUp(int64_t device, int64_t finger, float x, float y, double time) {
    std::lock_guard guard(lock_);
    auto it = fingers_.find({device, finger});
    if (it == fingers_.end()) return;
    // Sent before the erase, because the entry supplies the id and the button.
    Broadcast({TouchPhase::Ended, it->second.id, x, y, time, it->second.button});
    fingers_.erase(it);
}

void InputSystem::PointerHover(float x, float y, double time) {
    std::lock_guard guard(lock_);
    // Zero means no id yet, as the counter starts at 1. Sharing the counter with fingers keeps the
    // hover id distinct from theirs.
    if (hoverId_ == 0) hoverId_ = nextFinger_++;
    Broadcast({TouchPhase::Moved, hoverId_, x, y, time, 0, true});
}

void InputSystem::CancelAll(double time) {
    std::lock_guard guard(lock_);
    for (const auto& [key, f] : fingers_) Broadcast({TouchPhase::Canceled, f.id, f.x, f.y, time, f.button});
    // With the table empty, a late up for a cancelled finger finds nothing and sends no second
    // ending.
    fingers_.clear();
}

// Leaves the finger table alone, so FingersDown does not count injected touches.
void InputSystem::Inject(const TouchEvent& event) {
    std::lock_guard guard(lock_);
    Broadcast(event);
}

size_t InputSystem::FingersDown() const {
    std::lock_guard guard(lock_);
    return fingers_.size();
}

}  // namespace zv
