// Scene loading and template instances from content/: the engine's SceneLoader service.
// Every load reads and checks the whole file first; a refused file creates nothing and
// its errors go to the log as "file:line:column: ...".
#pragma once

#include "engine/core/Engine.h"
#include "engine/data/ContentSource.h"
#include "engine/data/DataError.h"
#include "engine/data/TreeReader.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tether::data {

class LevelLoader : public SceneLoader {
public:
    LevelLoader(Engine& engine, std::unique_ptr<ContentSource> content);

    /// Replaces the scene with content/scenes/<name>.yaml at the end of the frame, keeping
    /// persistent objects; the last request of a frame wins. A refused file keeps the scene.
    void LoadScene(const std::string& name) override;
    /// Creates a template (content path) at a world pose under `parent` or at the root.
    GameObject* Instantiate(const std::string& templatePath, const Vec3& position,
                            const Quat& rotation, Transform* parent) override;

    std::string LastError() const override { return FormatErrors(_errors); }
    std::vector<std::string> ReadAhead(const std::string& path) override;

    /// Replaces the scene now with content/scenes/<name>.yaml; never from inside a component.
    bool LoadSceneNow(const std::string& name);
    /// Replaces the scene now with a scene file given by its content path ("sandbox/x.yaml").
    bool LoadSceneFile(const std::string& path);
    /// Adds the objects of scene text to the scene, keeping what is there (tests, tools).
    std::optional<std::vector<GameObject*>> AddSceneText(std::string_view text,
                                                         const std::string& fileName = "<text>");

    /// Reads a template afresh from the content, with every template it uses, and checks it
    /// as Instantiate would, creating nothing: the content paths of the files it is made of
    /// (its own first), or nothing when it is refused (errors() says why). Later instances
    /// are made from what it read.
    std::optional<std::vector<std::string>> Recheck(const std::string& templatePath);

    /// The errors of the last refused load.
    const DataErrors& errors() const { return _errors; }
    /// A scene load requested and not yet done.
    const std::optional<std::string>& pendingScene() const { return _pending; }
    const ContentSource& content() const { return *_content; }
    /// Forgets templates read so far (after content changed on disk).
    void ClearCache() {
        _cache.templates.clear();
        _linked.clear();
    }

private:
    bool Replace(std::string_view text, const std::string& file);
    void Refuse(const DataErrors& errors);
    /// The template read as `desc`, copied once with its objects linked to their parents:
    /// every instance is built from that copy while the template read stays the same.
    std::shared_ptr<const std::vector<ObjectDesc>> Linked(
        const std::string& path, const std::shared_ptr<const ObjectDesc>& desc);

    Engine& _engine;
    std::unique_ptr<ContentSource> _content;
    TemplateCache _cache;
    struct LinkedTemplate {
        std::shared_ptr<const ObjectDesc> source;  // the read it was copied from
        std::shared_ptr<const std::vector<ObjectDesc>> roots;
    };
    std::map<std::string, LinkedTemplate, std::less<>> _linked;
    DataErrors _errors;
    std::optional<std::string> _pending;
};

}  // namespace tether::data
