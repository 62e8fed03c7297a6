// The class-wide instance of a component type: set by the component itself when it is
// created, the last one created wins, never cleared (a destroyed one reads as null).
//
//   class GameManager : public Component, public SingleInstance<GameManager> { ... };
//   void GameManager::Awake() { SetInstance(); }
#pragma once

#include "engine/core/Object.h"

namespace tether {

template <class T>
class SingleInstance {
public:
    /// The last instance created, or null once it is destroyed.
    static T* Instance() { return s_instance.Get(); }

protected:
    void SetInstance() { s_instance = Ref<T>(static_cast<T*>(this)); }

private:
    static inline Ref<T> s_instance;
};

}  // namespace tether
