// A clip player without a state machine: named clip states, each with its own time and
// speed, set directly by code or level data ("play the jump from its start", "freeze it").
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Binding.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace tether {

struct LegacyClipState {
    std::string name;
    AnimationClip clip;
    /// Playback rate the state starts with; 0 holds its pose.
    float speed = 1.0f;

    TETHER_BINDING(LegacyClipState);
};

class LegacyAnimation : public Component {
public:
    /// Plays `state` from its beginning at its own speed, stopping the others.
    bool Play(std::string_view state);
    /// Level data form of Play.
    void PlayClip(const std::string& state) { Play(state); }
    /// Stops every state; the pose they left stays.
    void Stop();
    /// Moves `state` to clip time `seconds` and shows that pose at once.
    bool SetTime(std::string_view state, float seconds);
    /// Sets the rate of `state` (1 = the clip's pace, 0 = frozen).
    bool SetSpeed(std::string_view state, float speed);
    float Time(std::string_view state) const;
    float Speed(std::string_view state) const;
    bool IsPlaying(std::string_view state) const;

    TETHER_BINDING(LegacyAnimation);

    std::vector<LegacyClipState> _clips;
    /// The state played whenever the component is enabled, when `_playAutomatically`.
    std::string _defaultClip;
    bool _playAutomatically = true;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Playback {
        ClipBinding binding;
        float time = 0.0f;
        float speed = 1.0f;
        bool playing = false;
    };
    int Index(std::string_view state) const;
    Playback* Find(std::string_view state);
    void Bind();
    /// Bindings are made once per clip list; a list edited later is bound again.
    std::vector<Playback> _playback;
};

}  // namespace tether
