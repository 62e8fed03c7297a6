// "Player: (1.0, 0.5, -3.0)\n Camera: (...)", refreshed every frame.
#include "game/ui/DisplayPlayerCoordinates.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/gameplay/player/Player.h"

#include "engine/core/NumberText.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(DisplayPlayerCoordinates, Component)

namespace {
// Locale-free: always a point, whatever the machine's settings.
std::string OneDecimal(float v) {
    return FixedText(v, 1);
}
}  // namespace

std::string DisplayPlayerCoordinates::FormatPosition(const Vec3& p) {
    return "(" + OneDecimal(p.x) + ", " + OneDecimal(p.y) + ", " + OneDecimal(p.z) + ")";
}

void DisplayPlayerCoordinates::Awake() {
    SetInstance();
    // The label is looked up on this same object; without one, Update returns before it formats
    // anything.
    _text = GetComponent<Text>();
}

void DisplayPlayerCoordinates::Start() {
    // Player and camera are both looked up once, here. If either does not exist yet at this
    // moment, its reference stays null and Update writes nothing from then on.
    _player = Player::Instance();
    _mainCamera = Camera::Main(scene());
}

void DisplayPlayerCoordinates::Update() {
    Text* text = _text.Get();
    const Player* player = _player.Get();
    const Camera* camera = _mainCamera.Get();
    // With the label, player or camera absent, the frame is skipped whole: the label keeps its
    // last text and never shows half a reading.
    if (!text || !player || !camera) return;
    text->SetText("Player: " + FormatPosition(player->transform().position()) +
                  "\n Camera: " + FormatPosition(camera->transform().position()));
}

}  // namespace tether::game
