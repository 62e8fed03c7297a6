// Frame clock: scaled and unscaled time, the fixed step and the frame counter.
#pragma once

namespace tether {

struct Time {
    /// Scaled frame time (s); during fixed steps it is the fixed step.
    float deltaTime = 0.0f;
    /// Frame time before scaling (s).
    float unscaledDeltaTime = 0.0f;
    /// Physics step length (s).
    float fixedDeltaTime = 0.02f;
    /// Largest real frame time a frame accounts for (s).
    float maximumDeltaTime = 0.1f;
    /// Multiplier of game time; 0 stops scaled time.
    float timeScale = 1.0f;
    /// Scaled seconds since start.
    double time = 0.0;
    /// Real seconds since start.
    double unscaledTime = 0.0;
    /// Scaled time at the start of the current fixed step.
    double fixedTime = 0.0;
    /// Frames begun since start; the first frame is 1.
    int frameCount = 0;
    /// Frames per second the loop aims for; -1 runs as fast as it can.
    int targetFrameRate = -1;
    /// True while fixed steps run.
    bool inFixedStep = false;
};

}  // namespace tether
