// Each frame, after the camera has moved: the woken enemies the camera does not show, nearest
// first, each given a marker where the line from the screen's centre toward it meets the edge.
#include "game/ui/ThreatIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/creatures/AbstractSimpleEnemy.h"
#include "game/gameplay/creatures/EnemiesContainer.h"
#include "game/gameplay/player/Player.h"

#include <algorithm>
#include <cmath>

namespace tether::game {

TETHER_COMPONENT(ThreatIndicator, Component) {
    TETHER_FIELD(_markers);
    TETHER_FIELD(_sideMargin);
    TETHER_FIELD(_topMargin);
    TETHER_FIELD(_bottomMargin);
    TETHER_FIELD(_aimHeight);
}

std::vector<ThreatIndicator::Threat> ThreatIndicator::OffScreenThreats() const {
    std::vector<Threat> threats;
    const EnemiesContainer* roster = EnemiesContainer::Instance();
    const Camera* camera = Camera::Main(scene());
    if (!roster || !camera) return threats;
    const Vec2 screen = camera->screenSize();
    const Vec2 centre = screen * 0.5f;
    const Player* player = Player::Instance();
    for (const auto& ref : roster->Enemies()) {
        const AbstractSimpleEnemy* enemy = ref.Get();
        if (!enemy || !enemy->IsEnemyActive() || !enemy->gameObject().activeInHierarchy()) continue;
        const Vec3 at = enemy->transform().position() + Vec3(0.0f, _aimHeight, 0.0f);
        const Vec3 p = camera->WorldToScreenPoint(at);
        const bool inFront = p.z > 0.0f;
        if (inFront && p.x >= 0.0f && p.x <= screen.x && p.y >= 0.0f && p.y <= screen.y)
            continue;
        // Behind the camera the projection is mirrored through the centre.
        const Vec2 d = (Vec2(p.x, p.y) - centre) * (inFront ? 1.0f : -1.0f);
        if (glm::length(d) < 1e-3f) continue;
        const float distance =
            player ? glm::length(at - player->transform().position()) : glm::length(d);
        threats.push_back({d, distance});
    }
    std::stable_sort(threats.begin(), threats.end(),
                     [](const Threat& a, const Threat& b) { return a.distance < b.distance; });
    return threats;
}

void ThreatIndicator::LateUpdate() {
    const std::vector<Threat> threats = OffScreenThreats();
    const Camera* camera = Camera::Main(scene());
    const Canvas* canvas = Canvas::Of(gameObject());
    const Vec2 screen = camera ? camera->screenSize() : Vec2(0.0f);
    const float scale = canvas && screen.x > 0.0f ? canvas->ScaleFactor(screen) : 1.0f;
    // The rectangle the markers' centres keep to, in canvas units about the screen's centre.
    const Vec2 half = screen / (2.0f * std::max(scale, 1e-6f));
    const float left = -half.x + _sideMargin, right = half.x - _sideMargin;
    const float bottom = -half.y + _bottomMargin, top = half.y - _topMargin;

    _shown = 0;
    for (std::size_t i = 0; i < _markers.size(); ++i) {
        RectTransform* marker = _markers[i].Get();
        if (!marker) continue;
        const bool show = i < threats.size() && right > left && top > bottom;
        marker->gameObject().SetActive(show);
        if (!show) continue;
        ++_shown;
        // Along the direction from the centre until the line leaves the rectangle.
        const Vec2 d = math::Normalized(threats[i].direction);
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, right / d.x);
        if (d.x < -1e-6f) t = std::min(t, left / d.x);
        if (d.y > 1e-6f) t = std::min(t, top / d.y);
        if (d.y < -1e-6f) t = std::min(t, bottom / d.y);
        marker->SetAnchoredPosition(d * std::max(t, 0.0f));
        // Turned so that its +y points along d (angles turn counter-clockwise on screen).
        const float degrees = glm::degrees(std::atan2(-d.x, d.y));
        marker->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, degrees));
    }
}

}  // namespace tether::game
