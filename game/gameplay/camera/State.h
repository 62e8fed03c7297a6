// A state of the camera zoom's machine: from the roster it picks the state for this frame,
// and it makes one request of the camera rig per frame.
#pragma once

#include "engine/core/Transform.h"

#include <memory>

namespace tether::game {

class CameraMovement;
class EnemiesContainer;

class State : public std::enable_shared_from_this<State> {
public:
    explicit State(float zoomStep) : _zoomStep(zoomStep) {}
    virtual ~State() = default;

    /// The state for this frame: itself or a new one with the same zoom step.
    virtual std::shared_ptr<State> HandleState(float minRadius, float maxRadius,
                                               const Transform& selfTransform,
                                               const EnemiesContainer& enemiesContainer) = 0;
    /// This frame's request to the camera.
    virtual void Update(CameraMovement& cameraMovement) = 0;

    /// How far out one zoom-out request puts the destination distance (m).
    float ZoomStep() const { return _zoomStep; }

protected:
    /// The distance of the last active roster enemy (in roster order) strictly between the
    /// radii around `selfTransform`; 0 when none is.
    static float GetFarthestActiveEnemyInRangeDistance(float minRadius, float maxRadius,
                                                        const Transform& selfTransform,
                                                        const EnemiesContainer& enemiesContainer);
    /// True when no active enemy is fully on screen but one stands in the ring.
    static bool ShouldZoomOut(float minRadius, float maxRadius, const Transform& selfTransform,
                              const EnemiesContainer& enemiesContainer);

private:
    const float _zoomStep;
};

}  // namespace tether::game
