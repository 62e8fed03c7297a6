// What the autoplayer sees of a level, as a person sees it on the screen: where the player,
// the ball, the enemies and their shots, the levers and the finish are, which buttons are up,
// and whether a straight line along the ground runs into a wall. It changes nothing in the
// scene.
#pragma once

#include "engine/math/MathUtil.h"

#include <string>
#include <vector>

namespace tether {
class Engine;
class GameObject;
}  // namespace tether

namespace tether::app::autoplay {

/// Something on the field worth sending the ball at.
struct Sighted {
    std::string name;
    Vec3 position{0.0f};
    GameObject* object = nullptr;
    /// Half the footprint on the ground (metres), so a shot may aim anywhere inside it.
    float radius = 0.5f;
    /// Shows that it cannot be hurt now (a boss behind its shield).
    bool shielded = false;
};

/// A shot in flight, as its glow moves across the screen.
struct Shot {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};  ///< horizontal (m/s)
};

struct Sight {
    bool hasPlayer = false;
    Vec3 player{0.0f};
    Vec3 ball{0.0f};
    /// The aim arrow shows that a release now would launch.
    bool launchReady = true;
    std::vector<Sighted> enemies;
    std::vector<Sighted> levers;
    std::vector<Sighted> finishes;
    std::vector<Shot> shots;
    /// How the throw bends toward an enemy near its line: the least alignment (cosine) and the
    /// farthest enemy it bends to; no bending when the ball has no such aid.
    float assistAlignment = 2.0f;
    float assistRange = 0.0f;
};

/// A straight roll along the ground: how far it goes and what stops it.
struct Roll {
    float distance = 0.0f;
    bool stopped = false;   ///< a wall stopped it before the limit
    Vec3 normal{0.0f};      ///< the wall's face, horizontal, when stopped
};

class SceneView {
public:
    explicit SceneView(Engine& engine) : _engine(engine) {}

    /// The level's things as they stand now.
    Sight Look() const;
    /// A screen-layer button at `path` that is up and visible, or null.
    GameObject* VisibleButton(const std::string& path) const;
    /// How far the ball could roll from `from` along the horizontal `dir` before meeting a
    /// wall, up to `limit`; meeting `through` (or one of its parts) counts as the way free.
    float FreeDistance(const Vec3& from, const Vec3& dir, float limit,
                       const GameObject* through = nullptr) const {
        return Cast(from, dir, limit, through).distance;
    }
    /// The same, with the face of the wall met.
    Roll Cast(const Vec3& from, const Vec3& dir, float limit,
              const GameObject* through = nullptr) const;
    /// The same for the ball's whole width: the nearest wall its middle or either side meets.
    Roll Sweep(const Vec3& from, const Vec3& dir, float limit) const;
    /// Whether a body of `radius` standing at `at` is clear of walls all round.
    bool Clear(const Vec3& at, float radius) const;
    /// Whether a throw from the ball along `dir` would first meet an enemy, as the ball's aim aid
    /// judges it before bending the throw.
    bool AssistSees(const Vec3& dir) const;
    /// The world rotations of an object's parts, to notice when a lever has been thrown.
    static std::vector<Quat> Pose(const GameObject& object);

private:
    Engine& _engine;
};

}  // namespace tether::app::autoplay
