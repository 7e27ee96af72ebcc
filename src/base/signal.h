// Signals whose subscriptions end with their owner: a slot tied to a dead owner is skipped and dropped.
// Slots run in subscription order. An exception ends that one slot: it is logged and the others still run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lifetime.h"

namespace zv {

namespace signal_detail {
void LogSlotFailure(std::string_view what);
}

// Ends a subscription when destroyed (unless Release()d into the owner's care).
class Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<bool> connected) : connected_(std::move(connected)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        Disconnect();
        connected_ = std::move(other.connected_);
        return *this;
    }
    ~Connection() { Disconnect(); }
    void Disconnect() {
        if (connected_) *connected_ = false;
        connected_.reset();
    }
    void Release() { connected_.reset(); }
    [[nodiscard]] bool Connected() const { return connected_ && *connected_; }

private:
    std::shared_ptr<bool> connected_;
};

template <class Signature>
class Signal;

template <class... Args>
class Signal<void(Args...)> {
public:
    using Slot = std::function<void(Args...)>;

    // Lives as long as `owner`; no Connection to keep.
    void Connect(const LifeWatch& owner, Slot slot) { slots_.push_back({owner, true, nullptr, std::move(slot)}); }

    // Lives as long as the returned Connection.
    [[nodiscard]] Connection Connect(Slot slot) {
        auto connected = std::make_shared<bool>(true);
        slots_.push_back({{}, false, connected, std::move(slot)});
        return Connection(std::move(connected));
    }

    void Emit(Args... args) {
        ++emitting_;
        const size_t count = slots_.size();  // slots added while emitting wait for the next emission
        for (size_t i = 0; i < count; ++i) {
            if (!Live(slots_[i])) continue;
            Slot slot = slots_[i].slot;  // a copy: the slot may disconnect or replace itself
            try {
                slot(args...);
            } catch (const std::exception& error) {
                signal_detail::LogSlotFailure(error.what());
            } catch (...) {
                signal_detail::LogSlotFailure("unknown exception");
            }
        }
        if (--emitting_ == 0) std::erase_if(slots_, [this](const Entry& entry) { return !Live(entry); });
    }

    void Clear() {
        for (Entry& entry : slots_) entry.slot = nullptr;
        if (emitting_ == 0) slots_.clear();
    }

    [[nodiscard]] size_t Count() const {
        size_t n = 0;
        for (const Entry& entry : slots_) n += Live(entry) ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        LifeWatch owner;
        bool owned;
        std::shared_ptr<bool> connected;
        Slot slot;
    };
    static bool Live(const Entry& entry) {
        if (!entry.slot) return false;
        return entry.owned ? entry.owner.Alive() : (entry.connected && *entry.connected);
    }

    std::vector<Entry> slots_;
    int emitting_ = 0;
};

}  // namespace zv
