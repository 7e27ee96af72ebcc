/*
 * Takes numbered entries from waiting to open to closed, driven by timed closes. Request appends
 * an entry with the next ticket, Step opens the one whose ticket equals the current key, Close
 * schedules its end, and a later Step hides the dialog, advances the key and erases the entry. The
 * live entries hold consecutive tickets from currentKey_ to nextKey_ - 1.
 */
#include "ui/dialogs/dialog_queue.h"

#include <fmt/format.h>

#include <algorithm>

namespace zv::ui {

void DialogQueue::Log(const char* what, int key) const {
    if (log_) {
        log_(fmt::format("Dialogs: No.{} dialog {} [CurrentDialogKey={}, NextDialogKey={}]", key, what, currentKey_,
                         nextKey_));
    }
}

int DialogQueue::Request(Action show) {
    const int key = nextKey_++;
    entries_.push_back(Entry{.key = key, .show = std::move(show)});
    return key;
}

bool DialogQueue::Live(int key) const {
    return std::any_of(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.key == key; });
}

bool DialogQueue::Open(int key) const {
    return std::any_of(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.key == key && e.open; });
}

void DialogQueue::Step(double realNow) {
    // Delayed closes that are due, in the order they were made. An end action may close or request again.
    for (size_t i = 0; i < closes_.size();) {
        if (closes_[i].due > realNow) {
            ++i;
            continue;
        }
        // Moved out and erased before its actions run, since they may add to closes_ and move its
        // storage.
        PendingClose due = std::move(closes_[i]);
        closes_.erase(closes_.begin() + std::ptrdiff_t(i));
        // Runs before the ticket check: if it cancels the queue, the ticket has moved and the hide
        // is skipped.
        if (due.onEnd) due.onEnd();
        if (currentKey_ == due.ticket) {
            if (due.hide) due.hide();
            closeTrigger_ = true;
        }
    }
    // Entries are taken by ticket: the loop may open one entry and, on a later step, close it.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (!entry.logged) {
            entry.logged = true;
            Log("is waiting", entry.key);
        }
        if (!entry.passedLock) {
            // The lock is passed once; raising it later does not hold back an entry that already
            // got through.
            if (reentrantLock > 0) continue;
            entry.passedLock = true;
        }
        if (!entry.open) {
            if (entry.key != currentKey_) continue;
            entry.open = true;
            Log("open", entry.key);
            const int key = entry.key;
            Action show = std::move(entry.show);
            if (show) show();  // may request more dialogs: `entry` is not used after this
            (void)key;
            continue;
        }
        if (!closeTrigger_) continue;
        closeTrigger_ = false;
        ++currentKey_;
        Log("closed", entry.key);
        entries_.erase(entries_.begin() + std::ptrdiff_t(i));
        // The next entry slides into this index, so it can open in the same Step. From 0 the
        // unsigned index wraps and ++i brings it back.
        --i;
    }
}

bool DialogQueue::Close(double realNow, Action hide, Action onEnd) {
    if (closeTrigger_) return false;
    closes_.push_back(PendingClose{realNow + kCloseDelay, currentKey_, std::move(hide), std::move(onEnd)});
    return true;
}

int DialogQueue::CancelAll() {
    const int n = int(entries_.size());
    if (n == 0) {
        if (log_) log_("No Dialogs, Return");
        return 0;
    }
    // With tickets 3, 4 and 5 live and 3 current, this gives 6, which equals nextKey_.
    currentKey_ += n;
    if (log_) log_(fmt::format("Close {} Dialogs", n));
    entries_.clear();
    closeTrigger_ = false;
    return n;
}

}  // namespace zv::ui
