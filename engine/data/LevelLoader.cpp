/*
 * Turns content text into live objects in stages, and touches the scene only after the last check
 * has passed. A TreeReader parses the text into ObjectDesc trees, LinkParents sets their parent
 * pointers, a RefResolver settles references and a SceneBuilder creates the objects. The resolver
 * keys its targets by the address of each PathRef, so the tree it checked must be the very one
 * that is built, neither copied nor changed in between. All readers share _cache, while _linked
 * keeps parent-linked copies of templates for repeated instances.
 */
#include "engine/data/LevelLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentPath.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/RefResolver.h"
#include "engine/data/SceneBuilder.h"

namespace tether::data {

LevelLoader::LevelLoader(Engine& engine, std::unique_ptr<ContentSource> content)
    : _engine(engine), _content(std::move(content)) {}

// Replaces the stored errors instead of adding to them, so LastError tells of one refusal at a
// time.
void LevelLoader::Refuse(const DataErrors& errors) {
    _errors = errors;
    for (auto& e : errors) Log::Error(e.ToString());
}

void LevelLoader::LoadScene(const std::string& name) {
    // Only the first request of a frame queues a callback. LoadScene("a") then LoadScene("b")
    // leaves one callback, which finds "b" in _pending.
    const bool scheduled = _pending.has_value();
    _pending = name;
    if (scheduled) return;
    _engine.AtEndOfFrame([this] {
        std::string name = *_pending;
        // Cleared before loading, so that a LoadScene call made during the load queues a callback
        // of its own; with _pending still set it would count as already scheduled.
        _pending.reset();
        LoadSceneNow(name);
    });
}

bool LevelLoader::LoadSceneNow(const std::string& name) {
    auto check = CheckContentPath("scenes/" + name + ".yaml");
    // An empty name would become "scenes/.yaml", so it is refused here whatever the path check
    // says.
    if (!check.path || name.empty()) {
        Refuse({{"scenes/" + name + ".yaml", 1, 1,
                 "bad scene name \"" + name + "\": " + check.error}});
        return false;
    }
    return LoadSceneFile(*check.path);
}

bool LevelLoader::LoadSceneFile(const std::string& path) {
    auto check = CheckContentPath(path);
    if (!check.path) {
        Refuse({{path, 1, 1, check.error}});
        return false;
    }
    auto text = _content->Read(*check.path);
    if (!text) {
        // Exists only picks the message here: a file that is present but unreadable gets its
        // reason, an absent one is reported as missing.
        Refuse({{*check.path, 1, 1,
                 _content->Exists(*check.path)
                     ? "scene file \"" + *check.path + "\" cannot be read: " +
                           _content->WhyUnreadable(*check.path)
                     : "no scene file \"" + *check.path + "\" under content/"}});
        return false;
    }
    return Replace(*text, *check.path);
}

bool LevelLoader::Replace(std::string_view text, const std::string& file) {
    DataErrors errors;
    Diagnostics diag(errors);
    TreeReader reader(_engine.project(), *_content, diag, _cache);
    auto roots = reader.ReadScene(text, file);
    if (!roots) {
        Refuse(errors);
        return false;
    }
    LinkParents(*roots);
    // Only what survives the load may be referred to: the persistent objects.
    Placement placement{&_engine.scene(), nullptr, false,
                        [](const GameObject& g) { return g.persistent(); }};
    RefResolver refs(*roots, placement, diag);
    if (!refs.ResolveAll()) {
        Refuse(errors);
        return false;
    }
    // The point of no return: reading and resolving have succeeded, so the old scene can go.
    // References to live objects stay valid because the filter above admitted only persistent
    // ones, which this call spares.
    _errors.clear();
    _engine.scene().DestroyAllExceptPersistent();
    SceneBuilder(_engine.scene(), refs).Build(*roots, nullptr);
    return true;
}

std::optional<std::vector<GameObject*>> LevelLoader::AddSceneText(std::string_view text,
                                                                  const std::string& fileName) {
    DataErrors errors;
    Diagnostics diag(errors);
    TreeReader reader(_engine.project(), *_content, diag, _cache);
    auto roots = reader.ReadScene(text, fileName);
    if (!roots) {
        Refuse(errors);
        return std::nullopt;
    }
    LinkParents(*roots);
    // No filter on live roots, unlike Replace: nothing is destroyed here, so the new objects may
    // refer to anything already in the scene.
    RefResolver refs(*roots, Placement{&_engine.scene(), nullptr, false, {}}, diag);
    if (!refs.ResolveAll()) {
        Refuse(errors);
        return std::nullopt;
    }
    _errors.clear();
    return SceneBuilder(_engine.scene(), refs).Build(*roots, nullptr);
}

std::shared_ptr<const std::vector<ObjectDesc>> LevelLoader::Linked(
    const std::string& path, const std::shared_ptr<const ObjectDesc>& desc) {
    LinkedTemplate& entry = _linked[path];
    // Compares pointers, not contents: a template read again arrives as a new object and is copied
    // again. Holding the old source keeps its address from being reused, so equal pointers do mean
    // the same read. A path seen for the first time has a null entry and is filled here.
    if (entry.source != desc || !entry.roots) {
        // The cached read is const and shared, so the parent pointers go into a copy. It is linked
        // once inside its final vector; moving the shared_ptr later leaves those pointers valid.
        auto roots = std::make_shared<std::vector<ObjectDesc>>(1, *desc);
        LinkParents(*roots);
        entry = {desc, std::move(roots)};
    }
    return entry.roots;
}

GameObject* LevelLoader::Instantiate(const std::string& templatePath, const Vec3& position,
                                     const Quat& rotation, Transform* parent) {
    DataErrors errors;
    Diagnostics diag(errors);
    auto check = CheckContentPath(templatePath);
    if (!check.path) {
        Refuse({{templatePath, 1, 1, check.error}});
        return nullptr;
    }
    TreeReader reader(_engine.project(), *_content, diag, _cache);
    auto desc = reader.ReadTemplate(*check.path, Where{InternFileName(*check.path), 1, 1});
    if (!desc) {
        Refuse(errors);
        return nullptr;
    }
    // Held here, so a template read again while this one is built cannot take it away.
    const std::shared_ptr<const std::vector<ObjectDesc>> linked = Linked(*check.path, desc);
    const std::vector<ObjectDesc>& roots = *linked;
    GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    // Resolved against the live parent the instance will join, so the same template can be
    // accepted under one parent and refused under another.
    RefResolver refs(roots, Placement{&_engine.scene(), parentObject, false, {}}, diag);
    if (!refs.ResolveAll()) {
        Refuse(errors);
        return nullptr;
    }
    auto made = SceneBuilder(_engine.scene(), refs)
                    .Build(roots, parent, [&](const std::vector<GameObject*>& r) {
                        // Runs before any component wakes, so waking code already sees the
                        // requested pose instead of the one written in the template.
                        r.front()->transform().SetPositionAndRotation(position, rotation);
                    });
    // Linked always yields exactly one root, so there is a front to return.
    return made.front();
}

namespace {
// The template paths held by TemplateRef values below `value`, in the order they appear.
void NamedTemplates(const LevelValue& value, std::vector<std::string>& out) {
    if (value.kind == LevelValue::Kind::Plain) {
        // The pointer form of any_cast gives null for any other type, so ordinary numbers and
        // strings are passed over. Empty references are skipped too.
        if (const auto* t = std::any_cast<TemplateRef>(&value.plain); t && !t->empty())
            out.push_back(t->path);
        return;
    }
    for (const LevelValue& item : value.items) NamedTemplates(item, out);
    for (const FieldValue& f : value.fields) NamedTemplates(f.value, out);
}

// Lists an object's own fields before its children, depth first. A template named twice appears
// twice.
void NamedTemplates(const ObjectDesc& o, std::vector<std::string>& out) {
    for (const ComponentDesc& c : o.components)
        for (const FieldValue& f : c.fields) NamedTemplates(f.value, out);
    for (const ObjectDesc& child : o.children) NamedTemplates(child, out);
}
}  // namespace

// Errors stay in the local list and are dropped: a failed read-ahead logs nothing, leaves
// LastError alone and returns an empty list. Templates it reads stay in _cache for a later
// Instantiate.
std::vector<std::string> LevelLoader::ReadAhead(const std::string& path) {
    DataErrors errors;
    Diagnostics diag(errors);
    auto check = CheckContentPath(path);
    if (!check.path) return {};
    TreeReader reader(_engine.project(), *_content, diag, _cache);
    std::vector<std::string> named;
    auto text = _content->Read(*check.path);
    if (!text) return {};
    if (KindOfContent(*check.path, *text) == ContentKind::Scene) {
        if (auto roots = reader.ReadScene(*text, *check.path))
            for (const ObjectDesc& o : *roots) NamedTemplates(o, named);
    } else if (auto desc =
                   reader.ReadTemplate(*check.path, Where{InternFileName(*check.path), 1, 1})) {
        NamedTemplates(*desc, named);
    }
    return named;
}

std::optional<std::vector<std::string>> LevelLoader::Recheck(const std::string& templatePath) {
    DataErrors errors;
    Diagnostics diag(errors);
    auto check = CheckContentPath(templatePath);
    if (!check.path) {
        Refuse({{templatePath, 1, 1, check.error}});
        return std::nullopt;
    }
    // Everything read from here on is what the template is made of.
    ClearCache();
    TreeReader reader(_engine.project(), *_content, diag, _cache);
    auto desc = reader.ReadTemplate(*check.path, Where{InternFileName(*check.path), 1, 1});
    if (!desc) {
        Refuse(errors);
        return std::nullopt;
    }
    // Copied because linking writes parent pointers, which the shared read must not receive.
    std::vector<ObjectDesc> roots{*desc};
    LinkParents(roots);
    // Checked as an instance at the scene's root, so a path that leads out of the template has to
    // match a live object.
    RefResolver refs(roots, Placement{&_engine.scene(), nullptr, false, {}}, diag);
    if (!refs.ResolveAll()) {
        Refuse(errors);
        return std::nullopt;
    }
    std::vector<std::string> files{*check.path};
    // The cache was emptied above, so its keys are just the templates this read used. If a gate
    // uses a bar, the result is the gate, then the bar; the test keeps the gate from appearing
    // twice.
    for (const auto& [path, read] : _cache.templates)
        if (path != *check.path) files.push_back(path);
    return files;
}

}  // namespace tether::data
