// The touch layer of judging: turns stamped touch events into one tracked object per finger that remembers when
// the finger came down, so a judgement uses the moment of the touch and not the frame that saw it.
#pragma once
#include "engine/input/touch_event.h"

#include <functional>
#include <map>
#include <memory>

#include <glm/vec2.hpp>

namespace zv {

struct TouchCore {
    int touchId = 0;
    glm::vec2 screenPosition{0.0f};  // pixels from the bottom-left
    bool onGoing = false;            // false once the touch ended or was cancelled
    glm::vec2 radius{0.0f};
    float pressure = 0.0f;
};

template <class T>
struct TouchWithUserData {
    TouchCore touch;
    T userData{};
    double lastEventTime = 0.0;  // input-clock seconds
    double startTime = 0.0;      // input-clock seconds of the touch's first event
};

struct TouchJudgeExtra {
    bool consumedTap = false;          // judged in an earlier frame: taps no longer see it
    glm::vec2 normalizedPosition{0.0f};  // in the 12 by 9 judge frame
};

template <class T>
class TouchEventManager {
public:
    using Entry = std::shared_ptr<TouchWithUserData<T>>;
    virtual ~TouchEventManager() = default;

    void Process(const TouchEvent& event) {
        const bool ended = event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled;
        auto found = state.find(event.id);
        if (found != state.end()) {
            TouchWithUserData<T>& entry = *found->second;
            Refresh(entry.touch, event, ended);
            entry.lastEventTime = event.time;
            if (ended) {
                // The last ongoing position stays: a finger lifts off where it last was seen moving.
                state.erase(found);
            } else {
                UpdateUserData(entry);
            }
            return;
        }
        auto entry = std::make_shared<TouchWithUserData<T>>();
        Refresh(entry->touch, event, ended);
        entry->userData = InitialUserData(entry->touch);
        entry->lastEventTime = entry->startTime = event.time;
        // An end with no tracked finger is announced but not kept, or the next finger with its id would be
        // taken for a move of this one and lose its tap.
        if (!ended) state[event.id] = entry;
        NotifyGenerate(entry);
    }

    // Touches in progress by id.
    std::map<int, Entry> state;

protected:
    virtual void NotifyGenerate(const Entry&) {}
    virtual void UpdateUserData(TouchWithUserData<T>&) {}
    virtual T InitialUserData(const TouchCore&) { return T{}; }

private:
    static void Refresh(TouchCore& touch, const TouchEvent& event, bool ended) {
        touch.touchId = event.id;
        touch.screenPosition = {event.x, event.y};
        touch.onGoing = !ended;
        touch.radius = {1.0f, 1.0f};
        touch.pressure = 1.0f;
    }
};

// The play's source: positions projected into the judge frame; keeps every touch until the judge drops it.
class FluidTouchExp final : public TouchEventManager<TouchJudgeExtra> {
public:
    using Normaliser = std::function<glm::vec2(glm::vec2 screenPosition)>;
    explicit FluidTouchExp(Normaliser normalise) : normalise_(std::move(normalise)) {}

    std::map<int, Entry> possible;

protected:
    void NotifyGenerate(const Entry& entry) override { possible[entry->touch.touchId] = entry; }
    TouchJudgeExtra InitialUserData(const TouchCore& touch) override {
        return {false, normalise_(touch.screenPosition)};
    }
    void UpdateUserData(TouchWithUserData<TouchJudgeExtra>& entry) override {
        entry.userData.normalizedPosition = normalise_(entry.touch.screenPosition);
    }

private:
    Normaliser normalise_;
};

}  // namespace zv
