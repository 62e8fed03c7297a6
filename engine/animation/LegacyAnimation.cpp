// Named clip states with their own time and speed, advanced every frame while playing.
#include "engine/animation/LegacyAnimation.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace tether {

// Plays named clips by keeping a runtime entry for each clip state at the same index in a parallel
// list. Play, SetTime and SetSpeed find an entry by name and change it, and Update moves the
// playing entry on and samples its clip onto the object. Play clears the other playing flags
// first, so one state at most plays at a time.
TETHER_BIND(LegacyClipState) {
    TETHER_FIELD(name);
    TETHER_FIELD(clip);
    TETHER_FIELD_RANGE(speed, -100, 100);  // as an animator state's
}

TETHER_COMPONENT(LegacyAnimation, Component) {
    TETHER_FIELD(_clips);
    TETHER_FIELD(_defaultClip);
    TETHER_FIELD(_playAutomatically);
    TETHER_OP_AS("Play", PlayClip);
    TETHER_OP(Stop);
}

void LegacyAnimation::Awake() {
    Bind();
}

void LegacyAnimation::OnEnable() {
    if (_playAutomatically && !_defaultClip.empty()) Play(_defaultClip);
}

// Rebuilds the entries from scratch, so times return to 0, speeds to the clip states' own and
// nothing is left playing. Order matters: entry i must belong to clip state i.
void LegacyAnimation::Bind() {
    _playback.clear();
    for (const LegacyClipState& s : _clips) {
        Playback pb;
        pb.binding = ClipBinding(s.clip, gameObject());
        pb.speed = s.speed;
        _playback.push_back(std::move(pb));
    }
}

int LegacyAnimation::Index(std::string_view state) const {
    for (std::size_t i = 0; i < _clips.size(); ++i)
        if (_clips[i].name == state) return static_cast<int>(i);
    return -1;
}

// The pointer returned aims into `_playback` and lasts until the next Bind.
LegacyAnimation::Playback* LegacyAnimation::Find(std::string_view state) {
    if (_playback.size() != _clips.size()) Bind();
    const int i = Index(state);
    if (i < 0) {
        Log::Warning("animation on ", gameObject().Path(), ": no clip state '", state, "'");
        return nullptr;
    }
    return &_playback[i];
}

bool LegacyAnimation::Play(std::string_view state) {
    Playback* target = Find(state);
    if (!target) return false;
    for (Playback& pb : _playback) pb.playing = false;
    target->playing = true;
    target->time = 0.0f;
    // Takes the speed from the clip state again, dropping a rate set earlier through SetSpeed.
    target->speed = _clips[Index(state)].speed;
    // Shows the first pose now instead of at the next Update.
    target->binding.Sample(0.0f);
    return true;
}

void LegacyAnimation::Stop() {
    for (Playback& pb : _playback) pb.playing = false;
}

// Does not start or stop the state: a stopped one shows the pose and stays there, a playing one
// goes on from `seconds`.
bool LegacyAnimation::SetTime(std::string_view state, float seconds) {
    Playback* pb = Find(state);
    if (!pb) return false;
    pb->time = seconds;
    pb->binding.Sample(seconds);
    return true;
}

bool LegacyAnimation::SetSpeed(std::string_view state, float speed) {
    Playback* pb = Find(state);
    if (!pb) return false;
    pb->speed = speed;
    return true;
}

// Being const, this cannot bind, so it gives 0 both for an unknown name and before the entries
// exist.
float LegacyAnimation::Time(std::string_view state) const {
    const int i = Index(state);
    return i >= 0 && i < static_cast<int>(_playback.size()) ? _playback[i].time : 0.0f;
}

float LegacyAnimation::Speed(std::string_view state) const {
    const int i = Index(state);
    return i >= 0 && i < static_cast<int>(_playback.size()) ? _playback[i].speed : 0.0f;
}

bool LegacyAnimation::IsPlaying(std::string_view state) const {
    const int i = Index(state);
    return i >= 0 && i < static_cast<int>(_playback.size()) && _playback[i].playing;
}

void LegacyAnimation::Update() {
    if (_playback.size() != _clips.size()) Bind();
    const float dt = time().deltaTime;
    for (std::size_t i = 0; i < _playback.size(); ++i) {
        Playback& pb = _playback[i];
        if (!pb.playing) continue;
        const AnimationClip& clip = _clips[i].clip;
        const float duration = clip.Duration();
        pb.time += dt * pb.speed;
        if (clip.loop && duration > 0.0f) {
            pb.time = std::fmod(pb.time, duration);
            // fmod keeps the sign, so backward play needs a lap added: with a 2 s clip, -0.25
            // becomes 1.75.
            if (pb.time < 0.0f) pb.time += duration;
        } else {
            // A clip that does not loop holds its end pose but still counts as playing, so a
            // negative speed set later runs it back.
            pb.time = std::clamp(pb.time, 0.0f, duration);
        }
        pb.binding.Sample(pb.time);
    }
}

}  // namespace tether
