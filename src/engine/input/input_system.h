// The stamped event queue between the platform's pump thread and the game.
//
// The pump thread (or a test, or the drive tool) pushes raw events with their time stamps. Each consumer opens
// its own channel and drains it when it chooses: the widgets at the start of a frame, the judge in the late phase.
// Draining never changes a stamp, so a touch keeps its time however long the frame that reads it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/input/touch_event.h"

namespace zv {

class InputSystem;

// A consumer's view of the queue: every event pushed after it was opened, in order, once.
class InputChannel {
public:
    InputChannel() = default;
    InputChannel(InputChannel&&) noexcept;
    InputChannel& operator=(InputChannel&&) noexcept;
    InputChannel(const InputChannel&) = delete;
    InputChannel& operator=(const InputChannel&) = delete;
    ~InputChannel();

    // Appends the waiting events with stamps up to `until` (all when omitted) to `out`; returns how many.
    size_t Drain(std::vector<TouchEvent>& out, double until = 1e300);
    [[nodiscard]] bool Open() const { return system_ != nullptr; }

private:
    friend class InputSystem;
    InputChannel(InputSystem& system, int id) : system_(&system), id_(id) {}
    InputSystem* system_ = nullptr;
    int id_ = 0;
};

class InputSystem {
public:
    InputSystem() = default;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // A channel sees touches and the primary mouse button. One that asks for pointer extras also sees the other
    // mouse buttons and the mouse's hover between clicks (the widgets ask; the judge does not).
    [[nodiscard]] InputChannel OpenChannel(bool pointerExtras = false);

    // A finger of a device, keyed as the platform knows it: (device, finger). Any thread. A mouse button is a
    // finger of the mouse; `button` names it (0 primary, 1 secondary, 2 middle).
    void FingerDown(int64_t device, int64_t finger, float x, float y, double time, uint8_t button = 0);
    void FingerMove(int64_t device, int64_t finger, float x, float y, double time);
    void FingerUp(int64_t device, int64_t finger, float x, float y, double time);
    // The mouse moved with no button down. A position off the screen hovers nothing.
    void PointerHover(float x, float y, double time);
    // Losing focus cancels every finger that is down.
    void CancelAll(double time);
    // An event exactly as given (tests and the drive tool); ids are the caller's.
    void Inject(const TouchEvent& event);

    [[nodiscard]] size_t FingersDown() const;
    // Polling rate that a consumer pumping by hand aims for, in Hz (the judge reads it).
    [[nodiscard]] double PollingFrequency() const { return pollingFrequency_; }
    void SetPollingFrequency(double hz) { pollingFrequency_ = hz; }

private:
    friend class InputChannel;
    struct Queue {
        std::vector<TouchEvent> events;
        bool extras = false;
    };
    struct Finger {
        int32_t id = 0;
        float x = 0.0f, y = 0.0f;
        uint8_t button = 0;
    };
    void Broadcast(const TouchEvent& event);  // lock held
    void Close(int id);
    size_t DrainLocked(int id, std::vector<TouchEvent>& out, double until);

    mutable std::mutex lock_;
    std::map<int, Queue> queues_;
    std::map<std::pair<int64_t, int64_t>, Finger> fingers_;
    int32_t hoverId_ = 0;
    int nextChannel_ = 1;
    int32_t nextFinger_ = 1;
    double pollingFrequency_ = 240.0;
};

}  // namespace zv
