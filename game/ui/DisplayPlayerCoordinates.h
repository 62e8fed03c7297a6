// A debug read-out of the player's and the camera's world positions on a text label.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include <string>

namespace tether::game {

class Player;

class DisplayPlayerCoordinates : public Component,
                                 public SingleInstance<DisplayPlayerCoordinates> {
public:
    /// "(x, y, z)" with one decimal each, independent of the machine's locale.
    static std::string FormatPosition(const Vec3& p);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Ref<Text> _text;
    Ref<Player> _player;
    Ref<Camera> _mainCamera;
};

}  // namespace tether::game
