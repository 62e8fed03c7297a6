/*
 * Sets the default layer names and collision matrix, and refuses layer numbers outside 0 to 31
 * before indexing either table.
 */
#include "engine/core/Project.h"

#include <algorithm>

namespace tether {

ProjectSettings::ProjectSettings() {
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    // Every pair of layers collides until SetLayersCollide clears its bits.
    collisionMatrix.fill(0xFFFFFFFFu);
}

int ProjectSettings::NameToLayer(std::string_view name) const {
    // Unnamed slots such as 3 are skipped, so an empty name gives -1.
    for (int i = 0; i < 32; ++i)
        if (!layerNames[i].empty() && layerNames[i] == name) return i;
    return -1;
}

std::string_view ProjectSettings::LayerToName(int layer) const {
    if (layer < 0 || layer >= 32) return {};
    return layerNames[layer];
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool ProjectSettings::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (collisionMatrix[a] >> b) & 1u;
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    // Both rows change together, so LayersCollide needs to read just one: layers 4 and 5 use bit 5
    // of row 4 and bit 4 of row 5.
    auto set = [collide](std::uint32_t& row, int bit) {
        if (collide) row |= (1u << bit);
        else row &= ~(1u << bit);
    };
    set(collisionMatrix[a], b);
    set(collisionMatrix[b], a);
}

}  // namespace tether
