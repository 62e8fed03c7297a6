// The built-in player (--autoplay): it watches the screen, presses PLAY, steers the stick to
// pull away from the ball on the far side of what it wants to hit, lets go, waits for the
// flight to settle, and presses CONTINUE or RETRY at the end, level after level. It acts only
// through the input system, as a person's finger would, and is the same for the same seed.
#pragma once

#include "app/autoplay/Finger.h"
#include "app/autoplay/SceneView.h"
#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tether {
class Engine;
class GameObject;
}  // namespace tether

namespace tether::app::autoplay {

/// One level as the autoplayer played it.
struct LevelResult {
    std::string level;    ///< the level's file (content path), or its name
    int levelNumber = 0;  ///< the stored level number it was played at
    bool won = false;
    double seconds = 0.0;  ///< game seconds of play, from PLAY to the end, over all tries
    int launches = 0;      ///< releases that sent the ball flying
    int tries = 0;         ///< PLAY presses
    std::string doing;     ///< what the player was doing when the level ended or the run stopped
};

class Autoplayer {
public:
    explicit Autoplayer(std::uint64_t seed);

    /// Looks at the screen and queues the input of the coming frame; call before Frame().
    void BeforeFrame(Engine& engine);

    /// The levels played so far, the current one last.
    const std::vector<LevelResult>& results() const { return _results; }
    /// What the player is doing now, in words ("steering to pull away from the ball ...").
    const std::string& doing() const { return _doing; }
    /// The results as report lines.
    nlohmann::json Report() const;

private:
    enum class Step { Settle, Steer, Walk };
    struct Aim {
        Vec3 direction{0.0f};  // the way to send the ball (horizontal, unit)
        float pull = 3.0f;     // how far behind the ball to let go
        std::string what;      // for the record
        float score = 0.0f;    // below 1 the ball passes over the target, below 2 after a rebound
        Vec3 targetAt{0.0f};   // where the target stood when the aim was taken
        Vec3 flight{0.0f};     // the way the ball goes once the aim aid has bent the throw
        int struck = 0;        // enemies on the ball's straight way
        Vec3 ballAt{0.0f};     // where the ball lay when the aim was taken
        float leftToGo = 0.0f; // a throw to open ground: how far from the target the ball rests
    };

    void OnScreens(Engine& engine, double now);
    void Play(Engine& engine, const Sight& sight, double now);
    bool Press(Engine& engine, GameObject* button, double now);
    std::optional<Aim> Plan(const Sight& sight);
    std::optional<Aim> AimAtFirst(const Sight& sight, const std::vector<Sighted>& targets);
    /// A throw that leaves the ball on open ground with a clear line to `target`.
    std::optional<Aim> Reposition(const Sight& sight, const Sighted& target);
    std::optional<Vec3> WalkGoal(const Sight& sight) const;
    /// How well a release now would send the ball at the aim's target (PathScore's measure).
    float LineScore(const Sight& sight) const;
    /// The enemy the aim is at shows that it cannot be hurt now.
    const Sighted* CurrentTarget(const Sight& sight) const;
    std::optional<Aim> AimAt(const Sight& sight, const Sighted& target, float jitterDegrees);
    float PathScore(const Vec3& ball, const Vec3& way, const Sighted& target) const;
    /// The faces (pointing out) of the walls the ball at `ball` rests against.
    std::vector<Vec3> TouchedFaces(const Vec3& ball) const;
    /// The launch that sends the ball along `way`: along it, with `room` free behind the ball,
    /// or into a wall of `faces` the way leaves, which turns it off along the way; none when
    /// neither has room. `back` is set to the room behind the ball for that launch.
    std::optional<Vec3> LaunchFor(const Vec3& ball, const Vec3& way,
                                  const std::vector<Vec3>& faces, float room, float& back) const;
    /// The way the ball flies when thrown along `way`: bent toward the enemy best aligned
    /// with it, when one near the line is in plain sight.
    Vec3 Assisted(const Sight& sight, const Vec3& way) const;
    /// How far behind the ball to stand for a throw along `way` with `back` metres free
    /// behind it.
    float StandBack(const Sight& sight, const Vec3& way, float back) const;
    /// An enemy is close enough to strike the player soon.
    bool Pressed(const Sight& sight) const;
    /// How many enemies the ball cuts through on its straight way along `way`.
    int Struck(const Sight& sight, const Vec3& way) const;
    Vec3 SteerPoint(const Sight& sight, const Vec3& goal);
    void HoldToward(Engine& engine, const Sight& sight, const Vec3& goal, float slowWithin);
    /// The step along `way` (unit), turned away from any enemy close enough to strike and off
    /// the line of any shot about to hit.
    Vec3 AwayFromBlows(const Sight& sight, const Vec3& way) const;
    float Jitter(float degrees);

    std::mt19937_64 _random;
    Finger _finger;
    std::optional<SceneView> _view;
    std::vector<LevelResult> _results;
    std::string _doing = "waiting for the game";

    // The screens.
    Ref<GameObject> _lastButton;
    double _buttonSeen = -1.0, _pressedAt = -1.0;
    bool _inPlay = false;
    double _clock = 0.0;          // the player's own pace (s)
    double _playStarted = 0.0;    // game time of the PLAY press
    double _secondsBefore = 0.0;  // play of the level's earlier tries

    // The action phase.
    Step _step = Step::Settle;
    Aim _aim;
    Vec3 _lastBall{0.0f}, _lastPlayer{0.0f};
    double _stillSince = 0.0, _releasedAt = -10.0, _stepStarted = 0.0;
    Vec3 _ballAtRelease{0.0f};
    bool _countLaunch = false;
    bool _aimedRelease = false;  // the last release was a shot the plan chose
    std::vector<std::pair<Ref<GameObject>, std::vector<Quat>>> _leverPoses;
    std::vector<std::pair<Vec3, Vec3>> _failedShots;  // ball position and way of shots that failed
    std::string _target;
    int _shotsAtTarget = 0;
    std::optional<Vec3> _detour;  // the point in the open being walked to round a wall
    float _roundSide = 0.0f;  // the way round the ball being walked (degrees), 0 for none
};

}  // namespace tether::app::autoplay
