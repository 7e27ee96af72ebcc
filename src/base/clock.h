// Injected clocks. Nothing in the game reads the system time directly, so tests drive every clock by hand.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace zv {

// A monotonic clock in seconds (frame time, real time, the input stamp clock).
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double Seconds() const = 0;
};

// The steady clock of the machine, counted from the moment the object was made.
class SteadyClock final : public Clock {
public:
    SteadyClock() : origin_(std::chrono::steady_clock::now()) {}
    [[nodiscard]] double Seconds() const override;
    [[nodiscard]] std::chrono::steady_clock::time_point Origin() const { return origin_; }

private:
    std::chrono::steady_clock::time_point origin_;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0.0) : now_(start) {}
    [[nodiscard]] double Seconds() const override { return now_; }
    void Set(double seconds) { now_ = seconds; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

// Wall-clock time: Unix seconds, and the local zone's offset in force at a given instant.
class Calendar {
public:
    virtual ~Calendar() = default;
    [[nodiscard]] virtual int64_t UnixMilliseconds() const = 0;
    [[nodiscard]] virtual int UtcOffsetSecondsAt(int64_t unixSeconds) const = 0;
    [[nodiscard]] int64_t UnixSeconds() const { return UnixMilliseconds() / 1000; }
};

// The machine's own calendar and time zone.
class SystemCalendar final : public Calendar {
public:
    [[nodiscard]] int64_t UnixMilliseconds() const override;
    [[nodiscard]] int UtcOffsetSecondsAt(int64_t unixSeconds) const override;
};

// A calendar for tests: a fixed instant and a fixed zone offset until changed. A service's own threads may read it
// while the test moves it, so both values are atomic.
class ManualCalendar final : public Calendar {
public:
    explicit ManualCalendar(int64_t unixMilliseconds = 0, int offsetSeconds = 0)
        : now_(unixMilliseconds), offset_(offsetSeconds) {}
    ManualCalendar(const ManualCalendar& other) : now_(other.now_.load()), offset_(other.offset_.load()) {}
    ManualCalendar& operator=(const ManualCalendar& other) {
        now_ = other.now_.load();
        offset_ = other.offset_.load();
        return *this;
    }
    [[nodiscard]] int64_t UnixMilliseconds() const override { return now_; }
    [[nodiscard]] int UtcOffsetSecondsAt(int64_t) const override { return offset_; }
    void Set(int64_t unixMilliseconds) { now_ = unixMilliseconds; }
    void Advance(int64_t milliseconds) { now_ += milliseconds; }
    void SetOffset(int offsetSeconds) { offset_ = offsetSeconds; }

private:
    std::atomic<int64_t> now_;
    std::atomic<int> offset_;
};

}  // namespace zv
