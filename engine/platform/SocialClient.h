// The social-platform service as the game sees it: initialise with a completion callback,
// then tell it when the application is activated.
#pragma once

#include <functional>

namespace tether {

class SocialClient {
public:
    virtual ~SocialClient() = default;
    /// Starts initialisation; `onComplete` runs once it ends, successful or not.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual bool IsInitialized() const = 0;
    /// The application-activated notification.
    virtual void ActivateApp() = 0;
};

}  // namespace tether
