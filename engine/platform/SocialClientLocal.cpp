// The local social client's frame-delayed completion.
#include "engine/platform/SocialClientLocal.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace tether {

SocialClientLocal::SocialClientLocal(int framesToComplete, bool fail)
    : _framesToComplete(std::max(1, framesToComplete)), _fail(fail) {}

void SocialClientLocal::Initialize(std::function<void()> onComplete) {
    _waiting.push_back({_framesToComplete, std::move(onComplete)});
}

void SocialClientLocal::ActivateApp() {
    // A real client refuses the notification before it is ready; so does this one.
    if (!_initialized) {
        Log::Warning("social client: activation before initialisation ignored");
        return;
    }
    ++_activations;
}

void SocialClientLocal::Input(Engine&) {
    if (_waiting.empty()) return;
    std::vector<std::function<void()>> due;
    for (auto& w : _waiting)
        if (--w.framesLeft <= 0) due.push_back(std::move(w.onComplete));
    std::erase_if(_waiting, [](const Waiting& w) { return w.framesLeft <= 0; });
    for (auto& callback : due) {
        _initialized = !_fail;
        if (callback) callback();
    }
}

}  // namespace tether
