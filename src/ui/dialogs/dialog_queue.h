// The queue behind every modal dialog: requests draw numbered tickets and are shown strictly one at a time, in
// ticket order. An entry waits for the re-entrancy lock, then for its turn, shows its dialog and holds the queue
// until the dialog's delayed close sets the close signal. Plain code on the main thread, stepped once per frame
// with the real (unscaled) clock, so a test can drive it without a scene.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv::ui {

class DialogQueue {
public:
    using Action = std::function<void()>;
    using Logger = std::function<void(const std::string&)>;

    // Seconds of real time between a button press and the hide of its dialog (the closing animation).
    static constexpr double kCloseDelay = 0.5;

    explicit DialogQueue(Logger log = {}) : log_(std::move(log)) {}

    // Takes a ticket and queues `show`; returns the ticket. The entry first looks at the lock and its turn on the
    // next Step.
    int Request(Action show);
    // Whether the entry with this ticket is still waiting or open.
    [[nodiscard]] bool Live(int key) const;
    // Whether its dialog is on screen now.
    [[nodiscard]] bool Open(int key) const;

    // Runs every due wait once: delayed closes first, then each entry in ticket order.
    void Step(double realNow);

    // Starts closing the open dialog: `hide` deactivates it. Ignored while the close signal is set. `onEnd` runs
    // after the delay in every case; the hide and the signal follow only when the ticket has not moved meanwhile.
    // Returns whether the close was accepted.
    bool Close(double realNow, Action hide, Action onEnd = {});
    // Cancels every live entry (none of them shows or waits again) and moves the tickets past them. Returns how
    // many were cancelled.
    int CancelAll();

    // Held by guides while they are on screen: new entries wait while it is above 0.
    int reentrantLock = 0;

    [[nodiscard]] int CurrentKey() const { return currentKey_; }
    [[nodiscard]] int NextKey() const { return nextKey_; }
    [[nodiscard]] bool CloseTriggered() const { return closeTrigger_; }
    [[nodiscard]] size_t LiveCount() const { return entries_.size(); }

private:
    struct Entry {
        int key = 0;
        Action show;
        bool logged = false;
        bool passedLock = false;
        bool open = false;
    };
    struct PendingClose {
        double due = 0;
        int ticket = 0;
        Action hide;
        Action onEnd;
    };
    void Log(const char* what, int key) const;

    std::vector<Entry> entries_;
    std::vector<PendingClose> closes_;
    int currentKey_ = 0;
    int nextKey_ = 0;
    bool closeTrigger_ = false;
    Logger log_;
};

}  // namespace zv::ui
