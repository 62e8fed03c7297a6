// A stress level for the cost of big fights: the main arena with the melee boss on its far
// half and `enemies` enemies on a grid in front of it (two chasers to one shooter), and a
// player whose health is raised so that standing still, it outlasts the fight. The text is a
// main level's, so it loads wherever a level does.
#pragma once

#include <string>

namespace tether::bench {

inline std::string StressLevelYaml(int enemies) {
    std::string y =
        "# A generated stress level: " + std::to_string(enemies) +
        " enemies and the melee boss.\n"
        "name: Stress\n"
        "components:\n"
        "  - type: Level\n"
        "    _parTime: 600\n"
        "children:\n"
        "  - template: templates/main_arena.yaml\n"
        "    name: Arena\n"
        "  - template: templates/player_rig.yaml\n"
        "    name: PlayerRig\n"
        "    overrides:\n"
        "      - { object: Player, component: HealthComponent, _maxHealth: 1000000 }\n"
        "  - name: BossArena\n"
        "    position: [0, 0, 14]\n"
        "    components:\n"
        "      - type: BoxCollider\n"
        "        enabled: false\n"
        "        size: [24, 2, 40]\n"
        "        center: [0, 1, 0]\n"
        "  - name: Enemies\n"
        "    components:\n"
        "      - type: EnemiesContainer\n"
        "    children:\n"
        "      - template: templates/melee_boss.yaml\n"
        "        name: Boss\n"
        "        position: [0, 0, 30]\n"
        "        rotation: [0, 180, 0]\n"
        "        overrides:\n"
        "          - { component: MeleeBoss, Arena: ../../BossArena }\n";
    // Rows of 20 a metre apart across the field, 1.2 m between rows, from 6 m ahead of the
    // player toward the boss.
    constexpr int kPerRow = 20;
    for (int i = 0; i < enemies; ++i) {
        const float x = -9.5f + static_cast<float>(i % kPerRow);
        const float z = 6.0f + 1.2f * static_cast<float>(i / kPerRow);
        const char* kind = i % 3 == 2 ? "range_enemy" : "melee_enemy";
        y += "      - { template: templates/" + std::string(kind) + ".yaml, name: E" +
             std::to_string(i) + ", position: [" + std::to_string(x) + ", 0, " +
             std::to_string(z) + "], rotation: [0, 180, 0] }\n";
    }
    return y;
}

}  // namespace tether::bench
