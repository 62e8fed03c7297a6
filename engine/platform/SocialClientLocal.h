// A local stand-in for the social platform: initialisation completes on a later frame, as a
// real client's network round trip would, and can be set to fail.
#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/SocialClient.h"

#include <functional>
#include <vector>

namespace tether {

class SocialClientLocal : public SocialClient, public EngineSystem {
public:
    /// `framesToComplete` frames after Initialize (at least 1) the callback runs.
    explicit SocialClientLocal(int framesToComplete = 2, bool fail = false);

    void Initialize(std::function<void()> onComplete) override;
    bool IsInitialized() const override { return _initialized; }
    void ActivateApp() override;

    /// Makes the next initialisations fail (or succeed again).
    void SetFail(bool fail) { _fail = fail; }
    int activations() const { return _activations; }
    bool pending() const { return !_waiting.empty(); }

    /// Counts frames and completes initialisations that are due.
    void Input(Engine& engine) override;

private:
    struct Waiting {
        int framesLeft;
        std::function<void()> onComplete;
    };
    int _framesToComplete;
    bool _fail;
    bool _initialized = false;
    int _activations = 0;
    std::vector<Waiting> _waiting;
};

}  // namespace tether
