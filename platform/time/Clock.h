#pragma once
// Real-time source of the engine. The executable uses SteadyClock; tests use ManualClock (or the
// engine's default, which advances by each frame's unscaled dt), so real-time waits are exact.
namespace Platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin; never decreases.
    virtual double Now() const = 0;
    // Blocks (or, for a manual clock, jumps) until Now() >= t.
    virtual void SleepUntil(double t) = 0;
};

class SteadyClock final : public Clock {
  public:
    double Now() const override;
    void SleepUntil(double t) override;
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start = 0.0) : now_(start) {}
    double Now() const override { return now_; }
    void SleepUntil(double t) override {
        if (t > now_) now_ = t;
    }
    void Advance(double seconds) {
        if (seconds > 0) now_ += seconds;
    }

  private:
    double now_;
};

}  // namespace Platform
