// Shared pieces of the game-flow tests: a scene loader that builds templates and scenes in
// code, and a fixture that installs preferences, haptics and analytics like a real run.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/platform/AnalyticsFileClient.h"
#include "engine/platform/HapticsRecorder.h"
#include "tests/support/Fixture.h"

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tether::test {

/// Templates and scenes made by functions; records what it was asked to do.
class CodeSceneLoader : public SceneLoader {
public:
    using Builder = std::function<GameObject&(Scene&)>;

    explicit CodeSceneLoader(Engine& engine) : _engine(engine) {}

    void AddTemplate(const std::string& path, Builder build) {
        _templates[path] = std::move(build);
    }
    void AddScene(const std::string& name, std::function<void(Scene&)> build) {
        _scenes[name] = std::move(build);
    }

    void LoadScene(const std::string& name) override {
        loadRequests.push_back(name);
        _engine.AtEndOfFrame([this, name] {
            _engine.scene().DestroyAllExceptPersistent();
            auto it = _scenes.find(name);
            if (it == _scenes.end()) return;
            Scene::Build build(_engine.scene());
            it->second(_engine.scene());
            loadedScenes.push_back(name);
        });
    }

    GameObject* Instantiate(const std::string& path, const Vec3& position, const Quat& rotation,
                            Transform* parent) override {
        instantiated.push_back(path);
        auto it = _templates.find(path);
        if (it == _templates.end()) return nullptr;
        GameObject* root = nullptr;
        {
            Scene::Build build(_engine.scene());
            root = &it->second(_engine.scene());
            if (parent) root->transform().SetParent(parent, false);
            root->transform().SetLocalPosition(position);
            root->transform().SetLocalRotation(rotation);
        }
        return root;
    }

    /// Records the file and answers with the templates `namedAhead` gives for it.
    std::vector<std::string> ReadAhead(const std::string& path) override {
        readAhead.push_back(path);
        auto it = namedAhead.find(path);
        return it == namedAhead.end() ? std::vector<std::string>{} : it->second;
    }

    std::vector<std::string> loadRequests;
    std::vector<std::string> loadedScenes;
    std::vector<std::string> instantiated;
    std::vector<std::string> readAhead;
    std::map<std::string, std::vector<std::string>> namedAhead;

private:
    Engine& _engine;
    std::map<std::string, Builder> _templates;
    std::map<std::string, std::function<void(Scene&)>> _scenes;
};

/// An engine with preferences in a fresh directory, recorded haptics, analytics lines in a
/// file and a code-built scene loader.
class GameFixture : public EngineFixture {
protected:
    GameFixture() {
        static int counter = 0;
        _dir = std::filesystem::temp_directory_path() /
               ("tether_game_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        prefs = std::make_unique<Prefs>(_dir);
        analytics = std::make_unique<AnalyticsFileClient>(_dir / "analytics.jsonl");
        loader = std::make_unique<CodeSceneLoader>(engine());
        engine().SetService<Prefs>(prefs.get());
        engine().SetService<Haptics>(&haptics);
        engine().SetService<AnalyticsClient>(analytics.get());
        engine().SetService<SceneLoader>(loader.get());
    }
    ~GameFixture() override {
        _engine.reset();  // components may still read the services while torn down
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    /// The progression lines written so far, oldest first.
    std::vector<nlohmann::json> ProgressionLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(analytics->file());
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == "progression") out.push_back(j);
        }
        return out;
    }

    std::filesystem::path _dir;
    std::unique_ptr<Prefs> prefs;
    HapticsRecorder haptics;
    std::unique_ptr<AnalyticsFileClient> analytics;
    std::unique_ptr<CodeSceneLoader> loader;
};

}  // namespace tether::test
