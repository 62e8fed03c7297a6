// The autoplayer's play: screens first, then, in the action phase, a loop of settle, plan,
// steer and let go. Every decision reads positions the screen shows; every act is a touch.
#include "app/autoplay/Autoplayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputSystem.h"
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tether::app::autoplay {

namespace {
// Where the shipped screens keep their buttons.
constexpr const char* kPlayButton = "/UI/Start/StartButton";
constexpr const char* kContinueButton = "/UI/Win/Card/ContinueButton";
constexpr const char* kRetryButton = "/UI/Lose/Card/RetryButton";

// A person's pace on the screens: look, then tap (s).
constexpr double kLookBeforeTap = 0.5;
constexpr double kTapAgainAfter = 1.5;
// The flight and the dash are over when the ball has been this still for a while.
constexpr float kStillSpeed = 0.3f;
constexpr double kStillFor = 0.25;
constexpr double kAfterRelease = 0.8;  // the dash's cooldown and the throw, with some margin
constexpr double kSettleAtMost = 6.0;
// Under attack the next throw is lined up once the ball rolls slower than this (m/s), and
// taken again if the ball rolls on farther than this from where it lay (m).
constexpr float kLineUpBelow = 1.5f;
constexpr float kRollOnFor = 0.6f;
// An enemy this near the player is at its heels: the throw is taken from this close behind
// the ball (m).
constexpr float kPressedWithin = 5.0f;
constexpr float kPullWhenPressed = 2.2f;
// Letting go this close to the spot behind the ball keeps the shot within a few degrees.
constexpr float kSpotTolerance = 0.09f;
constexpr double kSteerAtMost = 3.5;
constexpr double kSteerUnderAttack =
    1.2;  // chasers close in: a rough throw now beats a fine one later
constexpr double kWalkAtMost = 4.0;
// A shielded boss takes no hits: the throw waits at the spot for the shield to drop, this long
// at most.
constexpr double kWaitForOpeningAtMost = 7.0;
// A wall met this near the spot where the ball stops against another makes a corner (m).
constexpr float kCornerWithin = 1.5f;
// A lever or pad farther than this from the ball is better struck from nearer (m).
constexpr float kStageBeyond = 12.0f;
// How far a throw rolls the ball on open ground, near enough (m).
constexpr float kRollLength = 12.0f;
// The share of the roll left after a wall that a rebound keeps, near enough.
constexpr float kReboundKeeps = 0.7f;
// The rope between the player and the ball, as it looks when pulled tight.
constexpr float kRope = 4.0f;
// Half the player's width, for the line of the dash.
constexpr float kShoulder = 0.3f;
// A wall this near the ball's centre touches it (its radius and a little): a launch into it
// turns off it (m).
constexpr float kTouchWithin = 0.65f;
// What a throw off a touching wall loses in sureness: it comes off a few degrees askew.
constexpr float kBankUnsure = 0.3f;
// An enemy this near the player is about to strike: the player steps away from it rather
// than toward it (m); a chaser's blow reaches about a metre from its middle.
constexpr float kDodgeWithin = 2.0f;
// How hard the blows must push (AwayFromBlows, up to 1) before the player steps away while
// waiting for the ball: a chaser about 1.2 m off or nearer, a shot close to its middle.
constexpr float kStepWhileWaiting = 0.8f;
// A shot passing nearer the player's middle than this hits (its radius, the player's and a
// little; m); one due within this long is stepped away from (s).
constexpr float kShotClear = 0.8f;
constexpr float kShotWarning = 0.7f;
// Keep the body this far from the ball's centre while walking round it.
constexpr float kKeepClear = 1.5f;
// The walk to the spot behind the ball eases off this near it (m): the last steps are slow
// enough to stop on the spot, the rest at a run.
constexpr float kEaseWithin = 0.6f;
// A throw into a wall this near ahead of the ball, met within 30 degrees of square on
// (the cosine), comes back along the line of the dash into the player running after it: the
// ball stops short or is knocked aside, wherever the rebound was meant to send it (m).
constexpr float kIntoDashWithin = 2.5f;
constexpr float kIntoDashSquare = 0.866f;

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}
float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Flat(a - b));
}
Vec3 Turn(const Vec3& v, float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    // Clockwise seen from above for positive angles, as the game turns.
    return {v.x * c + v.z * s, 0.0f, -v.x * s + v.z * c};
}
// The way a roll goes on after meeting a wall whose face is `normal`.
Vec3 Mirror(const Vec3& way, const Vec3& normal) {
    return way - 2.0f * glm::dot(way, normal) * normal;
}
// A throw along `way` meets the wall of `first` so near and so square on that the rebound
// runs into the dash.
bool IntoDash(const Vec3& way, const Roll& first) {
    return first.stopped && first.distance < kIntoDashWithin &&
           -glm::dot(way, first.normal) > kIntoDashSquare;
}
float SegmentDistance(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = Flat(b - a), ap = Flat(p - a);
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-6f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

std::string LevelFile(const game::GameManager& gm, int levelNumber) {
    const int t = static_cast<int>(gm._listTutorials.size());
    const int m = static_cast<int>(gm._listLevels.size());
    if (levelNumber < t) return gm._listTutorials[levelNumber].path;
    if (m > 0) return gm._listLevels[(levelNumber - t) % m].path;
    return "";
}

bool SamePose(const std::vector<Quat>& a, const std::vector<Quat>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(glm::dot(a[i], b[i])) < 0.9999f) return false;
    return true;
}
}  // namespace

Autoplayer::Autoplayer(std::uint64_t seed) : _random(seed) {}

float Autoplayer::Jitter(float degrees) {
    // Drawn from the raw generator so the same seed gives the same turns everywhere.
    const double unit = static_cast<double>(_random() >> 11) * (1.0 / 9007199254740992.0);
    return static_cast<float>((unit * 2.0 - 1.0) * degrees);
}

void Autoplayer::BeforeFrame(Engine& engine) {
    if (!_view) _view.emplace(engine);
    // The player's own clock follows game time, and real time while the game stands still (a
    // level may pause until it is touched).
    const Time& time = engine.time();
    _clock += time.timeScale < 0.05f ? time.unscaledDeltaTime : time.deltaTime;
    const double now = _clock;
    OnScreens(engine, now);
    if (_inPlay) {
        Sight sight = _view->Look();
        Play(engine, sight, now);
    } else {
        _finger.Lift(engine);
    }
    if (!_results.empty() && _inPlay) {
        _results.back().doing = _doing;
        _results.back().seconds = _secondsBefore + (time.time - _playStarted);
    }
}

bool Autoplayer::Press(Engine& engine, GameObject* button, double now) {
    if (button != _lastButton.Get()) {
        _lastButton = Ref<GameObject>(button);
        _buttonSeen = now;
        _pressedAt = -1.0;
    }
    if (now - _buttonSeen < kLookBeforeTap) return false;
    if (_pressedAt >= 0.0 && now - _pressedAt < kTapAgainAfter) return false;
    InputSystem* input = InputSystem::Of(engine);
    if (!input || !input->InjectClick(*button)) return false;
    _pressedAt = now;
    return true;
}

void Autoplayer::OnScreens(Engine& engine, double now) {
    game::GameManager* gm = game::GameManager::Instance();
    GameObject* play = _view->VisibleButton(kPlayButton);
    GameObject* next = _view->VisibleButton(kContinueButton);
    GameObject* retry = _view->VisibleButton(kRetryButton);
    if ((next || retry) && _inPlay && !_results.empty()) {
        LevelResult& r = _results.back();
        r.seconds = _secondsBefore + (engine.time().time - _playStarted);
        r.won = next != nullptr;
        r.doing = r.won ? "won" : "lost while " + _doing;
        _inPlay = false;
    }
    if (!(play || next || retry)) {
        _lastButton.Reset();
        return;
    }
    if (_inPlay && play && now - _pressedAt > kTapAgainAfter) {
        // PLAY is still up well after the tap: it did not start the level (something covers
        // it, or the level could not be made); tap again.
        _inPlay = false;
    }
    if (_inPlay) return;
    _finger.Lift(engine);
    if (next) {
        _doing = "pressing CONTINUE";
        Press(engine, next, now);
    } else if (retry) {
        _doing = "pressing RETRY";
        Press(engine, retry, now);
    } else if (play && gm && Press(engine, play, now)) {
        // A new entry for each level, kept over its retries.
        const int number = gm->LevelNum();
        if (_results.empty() || _results.back().levelNumber != number || _results.back().won) {
            LevelResult r;
            r.levelNumber = number;
            r.level = LevelFile(*gm, number);
            if (r.level.empty() && gm->CurrentLevel())
                r.level = gm->CurrentLevel()->gameObject().name();
            _results.push_back(std::move(r));
        }
        ++_results.back().tries;
        _secondsBefore = _results.back().seconds;
        _inPlay = true;
        _playStarted = engine.time().time;
        _step = Step::Settle;
        _releasedAt = now - kAfterRelease;
        _stillSince = now;
        _countLaunch = false;
        _target.clear();
        _shotsAtTarget = 0;
        _failedShots.clear();
        // How the levers stand now: a lever whose parts have turned since was thrown.
        _leverPoses.clear();
        for (const Sighted& lever : _view->Look().levers)
            _leverPoses.emplace_back(Ref<GameObject>(lever.object), SceneView::Pose(*lever.object));
        _doing = "pressing PLAY";
    } else if (play) {
        _doing = "waiting to press PLAY";
    }
}

void Autoplayer::Play(Engine& engine, const Sight& sight, double now) {
    if (!sight.hasPlayer) {
        _doing = "looking for the player";
        return;
    }
    const float dt = std::max(engine.time().deltaTime, 1e-4f);
    const float ballSpeed = FlatDistance(sight.ball, _lastBall) / dt;
    const float playerSpeed = FlatDistance(sight.player, _lastPlayer) / dt;
    _lastBall = sight.ball;
    _lastPlayer = sight.player;
    if (ballSpeed > kStillSpeed) _stillSince = now;

    switch (_step) {
        case Step::Settle: {
            _doing = "waiting for the ball to settle";
            // Waiting is no reason to stand where a blow is about to land.
            if (const Vec3 step = AwayFromBlows(sight, Vec3(0.0f));
                glm::length(step) > kStepWhileWaiting)
                _finger.Hold(engine, Vec2(step.x, step.z), 1.0f);
            const bool settled = now - _stillSince >= kStillFor && playerSpeed < 1.0f;
            if (now - _releasedAt < kAfterRelease) return;
            // With chasers about there is no time to wait for the ball to stop: the next
            // throw is lined up while the ball rolls out, and goes as soon as the arrow says
            // it can.
            const bool underAttack = !sight.enemies.empty();
            const bool lineUpEarly = underAttack && ballSpeed < kLineUpBelow;
            // The arrow says when the next release can launch.
            if (!sight.launchReady && !lineUpEarly && now - _releasedAt < kSettleAtMost) return;
            if (!settled && !underAttack && now - _releasedAt < kSettleAtMost) return;
            if (_countLaunch) {
                const float moved = FlatDistance(sight.ball, _ballAtRelease);
                if (moved > 1.0f) ++_results.back().launches;
                // A shot that left the ball where it was is not tried again from there.
                if (moved < 1.5f && _aimedRelease)
                    _failedShots.push_back({_ballAtRelease, _aim.direction});
                _countLaunch = false;
            }
            if (WalkGoal(sight)) {
                _step = Step::Walk;
                _stepStarted = now;
                return;
            }
            if (auto aim = Plan(sight)) {
                _aim = *aim;
                _step = Step::Steer;
                _detour.reset();
                _stepStarted = now;
                Log::Debug("autoplay: at ", engine.time().time, " s aiming at ", _aim.what,
                           " along (", _aim.direction.x, ", ", _aim.direction.z, ") from ",
                           sight.ball.x, ", ", sight.ball.z, ", pulling ", _aim.pull, " m");
            } else {
                _doing = "looking for something to aim at";
            }
            return;
        }
        case Step::Walk: {
            auto goal = WalkGoal(sight);
            if (!goal || now - _stepStarted > kWalkAtMost) {
                // Out of reach after all: letting go sends the ball, and the plan starts over.
                _finger.Lift(engine);
                _releasedAt = now;
                _ballAtRelease = sight.ball;
                _countLaunch = true;
                _aimedRelease = false;
                _step = Step::Settle;
                return;
            }
            _doing = "walking onto the finish";
            HoldToward(engine, sight, *goal, 0.0f);
            return;
        }
        case Step::Steer: {
            const Vec3 spot = sight.ball - _aim.direction * _aim.pull;
            const float off = FlatDistance(sight.player, spot);
            std::ostringstream what;
            what << "steering behind the ball to send it at " << _aim.what << " (launch "
                 << _results.back().launches + 1 << ", player at " << std::lround(sight.player.x)
                 << "," << std::lround(sight.player.z) << ", ball at " << std::lround(sight.ball.x)
                 << "," << std::lround(sight.ball.z) << ")";
            _doing = what.str();
            // Enemies are bigger targets than a lever or a pad, and standing still with one at
            // the heels is costly; a lever or the pad, with the enemies left behind a gate or
            // far off, is worth lining up finely.
            const float tolerance =
                CurrentTarget(sight) || Pressed(sight) ? kSpotTolerance * 4.0f : kSpotTolerance;
            bool there = off < tolerance && playerSpeed < 2.0f && sight.launchReady;
            // Running round the ball, the player may cross a line that already sends the
            // ball through the target: a throw from there is as good and comes sooner.
            const float lineScore =
                sight.launchReady && playerSpeed < 3.0f ? LineScore(sight) : 1e9f;
            there = there || (lineScore < 0.5f && _finger.IsDown());
            // The ball rolled on after the aim was taken: aim again from where it lies.
            if (FlatDistance(sight.ball, _aim.ballAt) > kRollOnFor) {
                // The same shot taken again, not one more after a miss.
                _shotsAtTarget = std::max(0, _shotsAtTarget - 1);
                _step = Step::Settle;
                return;
            }
            const bool stuck =
                sight.launchReady &&
                now - _stepStarted > (sight.enemies.empty() ? kSteerAtMost : kSteerUnderAttack);
            if (there || stuck) {
                const Sighted* target = CurrentTarget(sight);
                if (target && target->shielded && now - _stepStarted < kWaitForOpeningAtMost) {
                    // It has moved since the aim was taken: aim again from where it stands.
                    if (FlatDistance(target->position, _aim.targetAt) > 1.0f) {
                        _step = Step::Settle;
                        return;
                    }
                    _doing = "waiting behind the ball for " + _aim.what + " to drop its shield";
                    HoldToward(engine, sight, spot, 1.0f);
                    return;
                }
                if (!_finger.IsDown()) {
                    // Already standing there: a short pull away from the ball to let go of.
                    _finger.Hold(engine, Vec2(-_aim.direction.x, -_aim.direction.z), 0.25f);
                    return;
                }
                _finger.Lift(engine);  // the release: the player flies at the ball
                Log::Debug("autoplay: at ", engine.time().time, " s letting go ",
                           there ? "at the spot" : "where it got stuck", ", player ",
                           sight.player.x, ", ", sight.player.z);
                _releasedAt = now;
                _ballAtRelease = sight.ball;
                _countLaunch = true;
                _aimedRelease = true;
                _step = Step::Settle;
                return;
            }
            HoldToward(engine, sight, spot, kEaseWithin);
            return;
        }
    }
}

float Autoplayer::LineScore(const Sight& sight) const {
    // The release throws the player straight at the ball, and the ball flies on along that
    // line: how well the line from where the player stands now meets the target.
    const Vec3 toBall = Flat(sight.ball - sight.player);
    const float d = glm::length(toBall);
    // Touching the ball already, the throw would not strike it.
    if (d < 1.1f) return 1e9f;
    const Sighted* target = CurrentTarget(sight);
    for (const std::vector<Sighted>* list : {&sight.levers, &sight.finishes})
        for (const Sighted& thing : *list)
            if (!target && thing.name == _target) target = &thing;
    if (!target) return 1e9f;
    const Vec3 way = toBall / d;
    return PathScore(sight.ball, Assisted(sight, way), *target);
}

bool Autoplayer::Pressed(const Sight& sight) const {
    for (const Sighted& enemy : sight.enemies)
        if (FlatDistance(enemy.position, sight.player) < kPressedWithin) return true;
    return false;
}

const Sighted* Autoplayer::CurrentTarget(const Sight& sight) const {
    for (const Sighted& enemy : sight.enemies)
        if (enemy.name == _target) return &enemy;
    return nullptr;
}

std::optional<Vec3> Autoplayer::WalkGoal(const Sight& sight) const {
    if (!sight.enemies.empty() || sight.finishes.empty()) return std::nullopt;
    for (const auto& [lever, pose] : _leverPoses)
        if (const GameObject* l = lever.Get(); l && SamePose(SceneView::Pose(*l), pose))
            return std::nullopt;
    const Sighted* nearest = nullptr;
    for (const Sighted& f : sight.finishes)
        if (!nearest ||
            FlatDistance(f.position, sight.ball) < FlatDistance(nearest->position, sight.ball))
            nearest = &f;
    // The rope lets the player reach this far from the ball; the pad is stepped on at its edge.
    if (FlatDistance(nearest->position, sight.ball) > kRope + nearest->radius - 0.3f)
        return std::nullopt;
    const Vec3 to = nearest->position - sight.player;
    const float d = glm::length(Flat(to));
    if (d > 0.3f && _view->FreeDistance(sight.player, to, d) < d - 0.3f) return std::nullopt;
    return nearest->position;
}

std::optional<Autoplayer::Aim> Autoplayer::Plan(const Sight& sight) {
    // Enemies first, then the levers not yet thrown, then the finish. An enemy that no throw
    // can reach (behind a closed gate) waits until a lever has opened the way.
    const auto nearestFirst = [&](std::vector<Sighted>& list) {
        std::stable_sort(list.begin(), list.end(), [&](const Sighted& a, const Sighted& b) {
            return FlatDistance(a.position, sight.ball) < FlatDistance(b.position, sight.ball);
        });
    };
    std::vector<Sighted> enemies = sight.enemies;
    // An enemy at the player's heels goes first, the nearest of them, when a throw reaches it.
    std::vector<Sighted> close;
    for (const Sighted& enemy : enemies)
        if (FlatDistance(enemy.position, sight.player) < kPressedWithin) close.push_back(enemy);
    std::stable_sort(close.begin(), close.end(), [&](const Sighted& a, const Sighted& b) {
        return FlatDistance(a.position, sight.player) < FlatDistance(b.position, sight.player);
    });
    for (const Sighted& enemy : close)
        if (auto aim = AimAt(sight, enemy, 0.0f); aim && aim->score < 2.0f) {
            std::vector<Sighted> one{enemy};
            return AimAtFirst(sight, one);
        }
    nearestFirst(enemies);
    // The ball cuts through every enemy on its way: of the enemies a straight throw reaches,
    // the one whose line passes the most others goes first, the nearest of equals.
    const Sighted* widest = nullptr;
    int widestCount = 0;
    for (const Sighted& enemy : enemies)
        if (auto aim = AimAt(sight, enemy, 0.0f);
            aim && aim->score < 1.0f && aim->struck > widestCount) {
            widest = &enemy;
            widestCount = aim->struck;
        }
    if (widest) {
        std::vector<Sighted> one{*widest};
        return AimAtFirst(sight, one);
    }
    std::vector<Sighted> targets;
    for (const Sighted& lever : sight.levers) {
        bool thrown = false;
        for (const auto& [object, pose] : _leverPoses)
            if (object.Get() == lever.object && !SamePose(SceneView::Pose(*lever.object), pose))
                thrown = true;
        if (!thrown) targets.push_back(lever);
    }
    for (const Sighted& enemy : enemies)
        if (auto aim = AimAt(sight, enemy, 0.0f); aim && aim->score < 2.0f) {
            std::vector<Sighted> one{enemy};
            return AimAtFirst(sight, one);
        }
    // Of several levers still to throw, one that no throw reaches (behind a gate still shut)
    // waits for one that a throw does reach, as the enemies do.
    // A straight throw is surer than one off a wall, so a lever in plain sight goes first.
    if (targets.size() > 1) {
        nearestFirst(targets);
        for (const float enough : {1.0f, 2.0f})
            for (const Sighted& lever : targets)
                if (auto aim = AimAt(sight, lever, 0.0f); aim && aim->score < enough) {
                    std::vector<Sighted> one{lever};
                    return AimAtFirst(sight, one);
                }
    }
    if (targets.empty()) targets = enemies;
    if (targets.empty()) targets = sight.finishes;
    if (targets.empty()) return std::nullopt;
    nearestFirst(targets);
    auto aim = AimAtFirst(sight, targets);
    if (!aim) return aim;
    // No throw from here is sure to strike it: send the ball first to open ground from where
    // it is in plain sight. A lever or the pad far off, even in plain sight, is struck surer
    // from nearer: first a throw to open ground at most half as far from it, when there is
    // one. (An enemy moves, and is a bigger target.)
    const bool unsure = aim->score >= 2.0f;
    const float far = FlatDistance(sight.ball, targets.front().position);
    if (unsure || (!CurrentTarget(sight) && far > kStageBeyond))
        if (auto move = Reposition(sight, targets.front());
            move && (unsure || move->leftToGo < 0.5f * far))
            return move;
    // Nothing sets up the nearest (a lever behind a gate still shut): the next that a throw
    // to open ground sets up goes first, rather than a throw that cannot reach the nearest.
    if (unsure)
        for (std::size_t i = 1; i < targets.size(); ++i)
            if (auto move = Reposition(sight, targets[i])) {
                _target = targets[i].name;
                _shotsAtTarget = 0;
                return move;
            }
    return aim;
}

std::optional<Autoplayer::Aim> Autoplayer::Reposition(const Sight& sight, const Sighted& target) {
    std::optional<Aim> best;
    float bestValue = 1e9f;
    for (int k = 0; k < 36; ++k) {
        const Vec3 u = Turn(Vec3(0.0f, 0.0f, 1.0f), 10.0f * k);
        const float back = _view->FreeDistance(sight.ball, -u, 3.6f);
        if (back < 1.6f) continue;
        const float pull = StandBack(sight, u, back);
        if (pull <= 0.9f) continue;
        // Where the ball comes to rest: a roll's length on, or against the wall that stops it,
        // or, off that wall, where the rest of the roll takes it.
        std::vector<std::pair<Vec3, float>> ends;  // a resting place and how unsure it is
        const Roll roll = _view->Sweep(sight.ball, u, kRollLength);
        if (!roll.stopped) {
            ends.emplace_back(sight.ball + u * kRollLength, 0.0f);
        } else {
            if (roll.distance - 0.6f >= 3.0f)
                ends.emplace_back(sight.ball + u * (roll.distance - 0.6f), 4.0f);
            const float rest = (kRollLength - roll.distance) * kReboundKeeps;
            if (rest >= 2.0f && !IntoDash(u, roll)) {
                const Vec3 at = sight.ball + u * std::max(roll.distance - 0.5f, 0.0f);
                const Vec3 off = Mirror(u, roll.normal);
                const Roll second = _view->Sweep(at, off, rest);
                const float run = second.stopped ? std::max(second.distance - 0.6f, 0.0f) : rest;
                ends.emplace_back(at + off * run, second.stopped ? 7.0f : 3.0f);
            }
        }
        for (const auto& [end, unsure] : ends) {
            const Vec3 to = Flat(target.position - end);
            const float d = glm::length(to);
            if (d < 1e-3f || _view->Cast(end, to, d, target.object).stopped) continue;
            // From there the next throw needs room behind the ball.
            if (_view->FreeDistance(end, -to / d, 1.6f) < 1.6f) continue;
            float value = d + unsure;
            // A way already tried from here that left the ball where it was comes last.
            for (const auto& [from, way] : _failedShots)
                if (FlatDistance(from, sight.ball) < 0.7f && glm::dot(way, u) > 0.96f)
                    value += 100.0f;
            if (value >= bestValue) continue;
            bestValue = value;
            // Scored as a miss: the throw after it is the one meant to strike.
            best = Aim{u, pull, target.name + " from open ground", 5.0f, target.position};
            best->leftToGo = d;
            best->flight = u;
            best->ballAt = sight.ball;
        }
    }
    return best;
}

std::optional<Autoplayer::Aim> Autoplayer::AimAtFirst(const Sight& sight,
                                                      const std::vector<Sighted>& targets) {
    const Sighted& target = targets.front();
    _shotsAtTarget = target.name == _target ? _shotsAtTarget + 1 : 0;
    _target = target.name;
    // Shot after shot at the same thing: vary the aim a little so a miss is not repeated.
    const float jitter = _shotsAtTarget < 2 ? 0.0f : std::min(4.0f * _shotsAtTarget, 20.0f);
    return AimAt(sight, target, jitter);
}

float Autoplayer::PathScore(const Vec3& ball, const Vec3& way, const Sighted& target) const {
    // The ball's way as far as the first wall and one rebound off it, scored by how near it
    // passes the target: a pass over it is best, straight before off a wall, then the nearer.
    const float reach = target.radius + 0.4f;
    const Roll first = _view->Cast(ball, way, 30.0f, target.object);
    const float straight = SegmentDistance(ball, ball + way * first.distance, target.position);
    if (straight <= reach) return 0.1f * straight;
    float score = 2.0f + straight;
    // A wall just ahead: the ball and the player thrown after it end pressed against it, and
    // a ball wedged in a corner cannot be struck out of it again; a wall a little farther met
    // square on sends the ball back into the dash.
    if ((first.stopped && first.distance < 1.6f) || IntoDash(way, first)) return score + 8.0f;
    if (first.stopped) {
        const Vec3 at = ball + way * std::max(first.distance - 0.5f, 0.0f);
        const Vec3 off = Mirror(way, first.normal);
        const Roll second = _view->Cast(at, off, 15.0f, target.object);
        const float bounced = SegmentDistance(at, at + off * second.distance, target.position);
        score = std::min(score, bounced <= reach ? 1.0f : 2.0f + bounced);
        // A miss that leaves the ball where this wall meets another parks it in a corner,
        // where no throw strikes it out again.
        const Vec3 along(-first.normal.z, 0.0f, first.normal.x);
        if (score >= 2.0f && (_view->Cast(at, along, kCornerWithin).stopped ||
                              _view->Cast(at, -along, kCornerWithin).stopped))
            score += 4.0f;
    }
    return score;
}

std::optional<Autoplayer::Aim> Autoplayer::AimAt(const Sight& sight, const Sighted& target,
                                                 float jitterDegrees) {
    const Vec3 toTarget = Flat(target.position - sight.ball);
    const float distance = glm::length(toTarget);
    const Vec3 straight = distance > 1e-3f ? toTarget / distance : Vec3(0, 0, 1);
    std::vector<Vec3> ways{Turn(straight, Jitter(jitterDegrees))};
    for (int k = 0; k < 36; ++k) ways.push_back(Turn(straight, 10.0f * k + 5.0f));

    std::optional<Aim> best;
    float bestScore = 1e9f;
    // First with room to spare behind the ball; a ball in a corner is played with what room
    // there is (the body is 0.35 m round and must not touch the ball before the throw).
    const std::vector<Vec3> faces = TouchedFaces(sight.ball);
    for (const float room : {1.6f, 1.25f}) {
        for (const Vec3& u : ways) {
            float back = 0.0f;
            const auto launch = LaunchFor(sight.ball, u, faces, room, back);
            if (!launch) continue;
            const bool banked = glm::dot(*launch, u) < 0.99f;
            // The aim aid bends a throw at a lever too when an enemy stands near its line; a
            // throw off the wall the ball rests against comes off it a little askew.
            const Vec3 flight = banked ? u : Assisted(sight, u);
            float score = PathScore(sight.ball, flight, target) + (banked ? kBankUnsure : 0.0f);
            for (const auto& [from, way] : _failedShots)
                if (FlatDistance(from, sight.ball) < 0.7f && glm::dot(way, *launch) > 0.96f)
                    score += 6.0f;
            if (score >= bestScore) continue;
            const float pull = StandBack(sight, *launch, back);
            if (pull <= 0.9f) continue;
            bestScore = score;
            best = Aim{*launch, pull, target.name, score, target.position};
            best->flight = flight;
            best->struck = Struck(sight, flight);
            best->ballAt = sight.ball;
        }
        if (best) break;
    }
    if (best && bestScore >= 1.0f) best->what += " by way of a rebound";
    return best;
}

std::vector<Vec3> Autoplayer::TouchedFaces(const Vec3& ball) const {
    std::vector<Vec3> faces;
    for (int k = 0; k < 16; ++k) {
        const Roll r = _view->Cast(ball, Turn(Vec3(0.0f, 0.0f, 1.0f), 22.5f * k), kTouchWithin);
        if (!r.stopped) continue;
        bool known = false;
        for (const Vec3& f : faces) known = known || glm::dot(f, r.normal) > 0.9f;
        if (!known) faces.push_back(r.normal);
    }
    return faces;
}

std::optional<Vec3> Autoplayer::LaunchFor(const Vec3& ball, const Vec3& way,
                                         const std::vector<Vec3>& faces, float room,
                                         float& back) const {
    back = _view->FreeDistance(ball, -way, 3.6f);
    if (back >= room) return way;
    // A launch into a wall the ball rests against turns off it: mirrored in a face the way
    // leaves, the launch heads into that face and no other, from the open side of the ball.
    for (const Vec3& face : faces) {
        if (glm::dot(way, face) < 0.2f) continue;
        const Vec3 launch = Mirror(way, face);
        bool intoAnother = false;
        for (const Vec3& other : faces)
            intoAnother = intoAnother ||
                          (glm::dot(other, face) < 0.9f && glm::dot(launch, other) < 0.0f);
        if (intoAnother) continue;
        back = _view->FreeDistance(ball, -launch, 3.6f);
        if (back >= room) return launch;
    }
    return std::nullopt;
}

float Autoplayer::StandBack(const Sight& sight, const Vec3& way, float back) const {
    // As far back as the walls beside that spot allow; 0.9 m or less is no room. With an enemy
    // at the player's heels a short walk and a rough throw beat a long walk into its blows.
    const Vec3& ball = sight.ball;
    float pull = std::min(Pressed(sight) ? kPullWhenPressed : 3.0f, back - 0.45f);
    // The dash runs from the spot to the ball: a block beside that line catches a shoulder and
    // stops the player short of the ball.
    const Vec3 side = Vec3(-way.z, 0.0f, way.x) * kShoulder;
    const auto open = [&](float length) {
        return _view->Clear(ball - way * length, 0.45f) &&
               !_view->Cast(ball + side, -way, length).stopped &&
               !_view->Cast(ball - side, -way, length).stopped;
    };
    while (pull > 0.9f && !open(pull)) pull -= 0.25f;
    return pull;
}

Vec3 Autoplayer::Assisted(const Sight& sight, const Vec3& way) const {
    // The throw bends toward the enemy it points nearest to, among those close enough and in
    // plain sight, as long as the bend is small.
    const Sighted* best = nullptr;
    float bestAlignment = 0.0f;
    for (const Sighted& enemy : sight.enemies) {
        const Vec3 to = enemy.position - sight.ball;
        const float d = glm::length(to);
        if (d < 1e-3f || d > sight.assistRange) continue;
        const float alignment = glm::dot(way, to / d);
        if (alignment > sight.assistAlignment && alignment > bestAlignment &&
            _view->AssistSees(to)) {
            best = &enemy;
            bestAlignment = alignment;
        }
    }
    if (!best) return way;
    const Vec3 to = Flat(best->position - sight.ball);
    return glm::length(to) > 1e-3f ? to / glm::length(to) : way;
}

int Autoplayer::Struck(const Sight& sight, const Vec3& way) const {
    const float length = _view->FreeDistance(sight.ball, way, 30.0f);
    int count = 0;
    for (const Sighted& enemy : sight.enemies)
        if (SegmentDistance(sight.ball, sight.ball + way * length, enemy.position) <=
            enemy.radius + 0.8f)
            ++count;
    return count;
}

Vec3 Autoplayer::SteerPoint(const Sight& sight, const Vec3& goal) {
    // Walk round the ball rather than into it: a bump would move it off the aim, and a ball
    // pressed into a corner never comes to rest.
    const Vec3 fromBall = Flat(sight.player - sight.ball);
    const float r = glm::length(fromBall);
    if (r < 1e-3f) return goal;
    const Vec3 out = fromBall / r;
    auto reachable = [&](const Vec3& p) {
        const Vec3 way = Flat(p - sight.player);
        const float d = glm::length(way);
        if (d < 0.2f) return true;
        // The body's width: a corner the centre line just misses still catches a shoulder.
        const Vec3 side = Vec3(-way.z, 0.0f, way.x) / d * 0.3f;
        for (const Vec3& offset : {Vec3(0.0f), side, -side})
            if (_view->FreeDistance(sight.player + offset, way, d) < d - 0.35f) return false;
        return true;
    };
    // Touching the ball: step back from it first.
    if (r < 1.3f && FlatDistance(goal, sight.player) > kSpotTolerance) {
        const Vec3 back = sight.ball + out * 2.2f;
        if (reachable(back)) return back;
    }
    // A wall between the player and the spot: the shortest way round it by a point in the
    // open, on the leash's reach about the ball, that sees both.
    if (!reachable(goal)) {
        std::optional<Vec3> best;
        float bestLength = 1e9f;
        for (int k = 0; k < 24; ++k)
            for (const float radius : {1.8f, 2.8f, 3.7f}) {
                const float turn = 15.0f * static_cast<float>(k);
                const Vec3 p = sight.ball + Turn(Vec3(1, 0, 0), turn) * radius;
                const Vec3 on = Flat(goal - p);
                const float rest = glm::length(on);
                if (!_view->Clear(p, 0.4f) || !reachable(p)) continue;
                if (rest > 0.2f && _view->FreeDistance(p, on, rest) < rest - 0.35f) continue;
                float length = FlatDistance(p, sight.player) + rest;
                // The point already walked to is kept unless another is clearly shorter: as
                // the player moves the shortest flips from side to side of the wall.
                if (_detour && FlatDistance(p, *_detour) < 0.1f) length -= 1.0f;
                if (length < bestLength) {
                    bestLength = length;
                    best = p;
                }
            }
        _detour = best;
        if (best) return *best;
    }
    // A spot close to the ball is walked to straight once the ball is not in the way; a ball
    // behind or beside the player, walking away from it, is never in the way.
    const float clearance = std::min(kKeepClear, FlatDistance(goal, sight.ball) - 0.15f);
    if (glm::dot(Flat(goal - sight.player), -fromBall) <= 0.0f ||
        SegmentDistance(sight.player, goal, sight.ball) >= clearance) {
        _roundSide = 0.0f;
        return goal;
    }
    const Vec3 goalFromBall = Flat(goal - sight.ball);
    const float cross = fromBall.x * goalFromBall.z - fromBall.z * goalFromBall.x;
    // With the spot almost straight across the ball either way round is as short: keep to the
    // way already taken, or the stick swings from side to side and the player stands still.
    const float across = glm::length(goalFromBall) * r;
    float side = cross > 0.0f ? -70.0f : 70.0f;
    if (_roundSide != 0.0f && std::abs(cross) < 0.3f * across) side = _roundSide;
    const float radius = std::clamp(r, 2.4f, 3.4f);
    // The nearer way round, or the other one when a wall stands in it.
    for (const float turn : {side, -side}) {
        const Vec3 around = sight.ball + Turn(out, turn) * radius;
        if (reachable(around)) {
            _roundSide = turn;
            return around;
        }
    }
    return sight.ball + out * radius;
}

void Autoplayer::HoldToward(Engine& engine, const Sight& sight, const Vec3& goal,
                            float slowWithin) {
    const Vec3 point = SteerPoint(sight, goal);
    const Vec3 way = Flat(point - sight.player);
    const float d = glm::length(way);
    float amount = slowWithin > 0.0f ? std::clamp(d / slowWithin, 0.22f, 1.0f) : 1.0f;
    if (d < 1e-4f) return;
    const Vec3 step = AwayFromBlows(sight, way / d);
    if (step != way / d) amount = 1.0f;
    _finger.Hold(engine, Vec2(step.x, step.z), amount);
}

Vec3 Autoplayer::AwayFromBlows(const Sight& sight, const Vec3& way) const {
    // Each enemy about to strike pushes the step away from it, the harder the nearer it is.
    Vec3 push(0.0f);
    for (const Sighted& enemy : sight.enemies) {
        const Vec3 away = Flat(sight.player - enemy.position);
        const float gap = glm::length(away);
        if (gap > 1e-3f && gap < kDodgeWithin) push += away / gap * (kDodgeWithin - gap);
    }
    // A shot heading for the player soon: a step off its line, to the side already nearer.
    for (const Shot& shot : sight.shots) {
        const float speed = glm::length(shot.velocity);
        if (speed < 0.1f) continue;
        const Vec3 line = shot.velocity / speed;
        const Vec3 from = Flat(sight.player - shot.position);
        const float ahead = glm::dot(from, line);
        if (ahead < 0.0f || ahead > speed * kShotWarning) continue;
        const Vec3 off = from - line * ahead;
        const float miss = glm::length(off);
        if (miss >= kShotClear) continue;
        const Vec3 side = miss > 1e-3f ? off / miss : Vec3(-line.z, 0.0f, line.x);
        push += side * (kShotClear - miss) / kShotClear * kDodgeWithin;
    }
    const float strength = glm::length(push);
    if (strength < 1e-3f) return way;
    // No step toward the blows, and a step away from them: the player outruns a chaser, and a
    // blow dodged is worth a throw taken a moment later.
    const Vec3 out = push / strength;
    const Vec3 along = glm::dot(way, out) < 0.0f ? way - glm::dot(way, out) * out : way;
    return along + out * std::min(strength, 1.0f);
}

nlohmann::json Autoplayer::Report() const {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelResult& r : _results)
        levels.push_back({{"level", r.level},
                          {"levelNumber", r.levelNumber},
                          {"won", r.won},
                          {"seconds", std::round(r.seconds * 100.0) / 100.0},
                          {"launches", r.launches},
                          {"tries", r.tries}});
    return levels;
}

}  // namespace tether::app::autoplay
