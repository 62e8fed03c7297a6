// Feeds arbitrary bytes to the level-data loader as a template carrying animation components
// (animators with their controllers and clips, legacy animations, tweens), then plays every
// state of every animator, sets every parameter and steps frames of several lengths. Any
// crash, hang or leak is a bug: bad data must only ever be refused, and accepted data plays.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ContentSource.h"
#include "engine/data/LevelLoader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {
struct World {
    tether::Engine engine;
    tether::data::MemoryContent* content = nullptr;
    std::unique_ptr<tether::data::LevelLoader> loader;
    World() {
        auto c = std::make_unique<tether::data::MemoryContent>();
        content = c.get();
        loader = std::make_unique<tether::data::LevelLoader>(engine, std::move(c));
        engine.SetService<tether::SceneLoader>(loader.get());
    }
};

void Play(tether::Animator& animator) {
    tether::AnimatorController& controller = animator.controller();
    for (const auto& p : controller.parameters) {
        animator.SetFloat(p.name, 1.0f);
        animator.SetTrigger(p.name);
    }
    for (int layer = 0; layer < static_cast<int>(controller.layers.size()); ++layer)
        for (const auto& state : controller.layers[layer].states)
            animator.Play(state.name, layer, 0.5f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tether;
    static World* world = new World;
    Log::SetConsoleLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
    world->loader->ClearCache();
    world->content->Add("templates/fuzz.yaml",
                        std::string(reinterpret_cast<const char*>(data), size));
    world->loader->Instantiate("templates/fuzz.yaml", Vec3(0.0f), Quat(1, 0, 0, 0), nullptr);
    for (float dt : {1.0f / 60.0f, 0.25f, 1e-6f}) {
        for (GameObject* go : world->engine.scene().AllObjects())
            if (auto* a = go->GetComponent<Animator>()) Play(*a);
        world->engine.Frame(dt);
    }
    auto roots = world->engine.scene().roots();
    for (GameObject* r : roots) world->engine.scene().DestroyImmediate(*r);
    return 0;
}
