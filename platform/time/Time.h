#pragma once
// Frame time of the running engine (Engine::Current()). Every value is sampled when a frame begins,
// except realtimeSinceStartup, which reads the engine's clock. Outside any engine the values are 0
// (timeScale 1).
//
// Per frame (Engine::Tick(dt), dt = unscaled seconds): frameCount += 1; unscaledDeltaTime = dt;
// deltaTime = dt * timeScale; time += deltaTime; unscaledTime += dt. Frame 1 is the first Tick;
// frameCount is 0 before it. During a fixed step deltaTime reads fixedDeltaTime.
namespace Platform {

struct TimeState {
    long frameCount = 0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double timeScale = 1.0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    bool inFixedStep = false;
};

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    // Negative values are clamped to 0 (a paused game).
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static long frameCount();
    static bool inFixedTimeStep();
};

}  // namespace Platform
