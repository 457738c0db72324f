// Clocks: the frame clock the engine keeps (scaled and unscaled), and the injectable
// real-time and wall clocks behind it.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>

namespace engine {

/// Source of real time and wall-clock time; the engine reads it once per frame.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds of real time since an arbitrary start, monotonic.
  virtual double realSeconds() const = 0;
  /// Milliseconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t utcMillis() const = 0;
  /// Wall-clock time in 100-nanosecond ticks since 0001-01-01 00:00 UTC.
  std::int64_t wallTicks() const { return utcMillis() * 10000 + kTicksAtUnixEpoch; }
  /// Called by the engine at the start of every step with the frame's real duration.
  virtual void advance(double seconds) { (void)seconds; }

  /// 100-ns ticks from 0001-01-01 to 1970-01-01.
  static constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000LL;
};

/// The machine's clocks.
class SystemClock final : public Clock {
 public:
  double realSeconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  std::int64_t utcMillis() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// The machine's real time with a wall clock that starts at a given UTC time (a recording's).
class ShiftedSystemClock final : public Clock {
 public:
  /// A clock whose wall time starts now at the given milliseconds since 1970.
  explicit ShiftedSystemClock(std::int64_t startUtcMillis) : offsetMillis_(startUtcMillis - real_.utcMillis()) {}
  double realSeconds() const override { return real_.realSeconds(); }
  std::int64_t utcMillis() const override { return real_.utcMillis() + offsetMillis_; }

 private:
  SystemClock real_;
  std::int64_t offsetMillis_;
};

/// A clock for tests: it moves only when the engine steps (by the step's duration) or when told.
class ManualClock final : public Clock {
 public:
  /// A clock whose wall time starts at the given UTC milliseconds.
  explicit ManualClock(std::int64_t startUtcMillis = 1767225600000LL) : utcStartMillis_(startUtcMillis) {}
  double realSeconds() const override { return seconds_; }
  std::int64_t utcMillis() const override { return utcStartMillis_ + std::llround(seconds_ * 1000.0); }
  void advance(double seconds) override { seconds_ += seconds; }
  /// Moves real and wall time without a frame (time spent between frames).
  void skip(double seconds) { seconds_ += seconds; }

 private:
  std::int64_t utcStartMillis_;
  double seconds_ = 0;
};

/// The frame clock, updated by the engine at the start of every frame.
struct Time {
  double time = 0;               ///< scaled seconds since start
  float deltaTime = 0;           ///< scaled duration of this frame
  float timeScale = 1;           ///< factor from real to scaled time; 0 freezes scaled time
  double unscaledTime = 0;       ///< unscaled seconds since start
  float unscaledDeltaTime = 0;   ///< unscaled duration of this frame
  double realtimeSinceStartup = 0;  ///< real seconds from the clock since the engine started
  std::int64_t frameCount = 0;   ///< frames begun so far; the first frame is 1
};

}  // namespace engine
