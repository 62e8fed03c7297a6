/*
 * Builds a scene from a string by giving a short-lived LevelLoader a content source that overlays
 * in-memory files on an optional folder. The loader goes away on return, so its errors are copied
 * into the result first.
 */
#include "engine/data/SceneText.h"

#include "engine/data/LevelLoader.h"

namespace tether::data {
namespace {
// Memory files first, then the folder.
class LayeredContent : public ContentSource {
public:
    LayeredContent(const std::map<std::string, std::string>& files, const std::string& dir)
        : _dir(dir) {
        for (auto& [path, text] : files) _memory.Add(path, text);
    }
    std::optional<std::string> Read(const std::string& path) const override {
        if (auto t = _memory.Read(path)) return t;
        // An empty root switches the folder off, and only the memory files count.
        return _dir.root().empty() ? std::nullopt : _dir.Read(path);
    }
    bool Exists(const std::string& path) const override {
        return _memory.Exists(path) || (!_dir.root().empty() && _dir.Exists(path));
    }
    // Lists the memory files alone; a file in the folder can be read but does not appear here.
    std::vector<std::string> List() const override { return _memory.List(); }

private:
    MemoryContent _memory;
    DirectoryContent _dir;
};
}  // namespace

SceneTextResult LoadSceneFromString(Engine& engine, std::string_view yaml,
                                    const std::map<std::string, std::string>& files,
                                    const std::string& contentDir) {
    LevelLoader loader(engine, std::make_unique<LayeredContent>(files, contentDir));
    SceneTextResult result;
    auto roots = loader.AddSceneText(yaml, "<text>");
    if (roots)
        result.roots = std::move(*roots);
    else
        result.errors = loader.errors();
    return result;
}

}  // namespace tether::data
