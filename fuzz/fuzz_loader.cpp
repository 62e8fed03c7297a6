// Feeds arbitrary bytes to the level-data loader as a scene, as a template (instanced twice,
// and able to include itself) and as project settings. Any crash, hang or leak is a bug:
// bad data must only ever be refused.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/LevelLoader.h"
#include "engine/data/ProjectFile.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tether::fuzz {

enum class Kind { A = 0, B = 1 };
TETHER_ENUM(Kind, {"A", 0}, {"B", 1})

struct Pair {
    float _x = 0;
    int _n = 0;
    static void Reflect(TypeBuilder<Pair>& t) { t.Field("_x", &Pair::_x).Field("_n", &Pair::_n); }
};

// An empty component that gives typed references, such as _peer and the argument of Spawn,
// something to point at.
class Mark : public Component {};
TETHER_REGISTER_COMPONENT(Mark, Component)

// One field of every kind, so every reader gets its share of hostile input.
class Probe : public Component {
public:
    static void Reflect(TypeBuilder<Probe>& t) {
        t.Field("_f", &Probe::_f)
            .Field("_i", &Probe::_i)
            .Field("_b", &Probe::_b)
            .Field("_s", &Probe::_s)
            .Field("_v", &Probe::_v)
            .Field("_q", &Probe::_q)
            .Field("_c", &Probe::_c)
            .Field("_m", &Probe::_m)
            .Field("_curve", &Probe::_curve)
            .Field("_t", &Probe::_t)
            .Field("_a", &Probe::_a)
            .Field("_k", &Probe::_k)
            .Field("_go", &Probe::_go)
            .Field("_peer", &Probe::_peer)
            .Field("_list", &Probe::_list)
            .Field("_refs", &Probe::_refs)
            .Field("_pair", &Probe::_pair)
            .Field("_pairs", &Probe::_pairs)
            .Field("_on", &Probe::_on)
            .Field("_onF", &Probe::_onF)
            .Field("_onGo", &Probe::_onGo)
            .Op("Ping", &Probe::Ping)
            .Op("Set", &Probe::Set)
            .Op("Hit", &Probe::Hit)
            .Op("Choose", &Probe::Choose)
            .Op("Spawn", &Probe::Spawn);
    }
    // Targets for wired calls, one for each argument shape: none, a number, an object, an enum and
    // a component. They only write fields, so firing them creates no objects, and Hit accepts
    // null.
    void Ping() { ++_i; }
    void Set(float f) { _f = f; }
    void Hit(GameObject* g) { _b = g != nullptr; }
    void Choose(Kind k) { _k = k; }
    void Spawn(Mark* m) { _peer = m; }

    float _f = 0;
    int _i = 0;
    bool _b = false;
    std::string _s;
    Vec3 _v{0.0f};
    Quat _q{1, 0, 0, 0};
    Color _c;
    LayerMask _m;
    AnimationCurve _curve;
    TemplateRef _t;
    AssetRef _a;
    Kind _k = Kind::A;
    Ref<GameObject> _go;
    Ref<Mark> _peer;
    std::vector<float> _list;
    std::vector<Ref<Component>> _refs;
    Pair _pair;
    std::vector<Pair> _pairs;
    WiredEvent<> _on;
    WiredEvent<float> _onF;
    GoEvent _onGo;
};
TETHER_REGISTER_COMPONENT(Probe, Component)

namespace {
// The engine, loader and in-memory content shared by all inputs. The loader is declared after the
// engine it is built on, so it would be destroyed first. Anything an input leaves here is visible
// to the next one unless it is cleared or overwritten.
struct World {
    Engine engine;
    data::MemoryContent* content = nullptr;
    std::unique_ptr<data::LevelLoader> loader;
    World() {
        engine.project().layerNames[8] = "Player";
        auto c = std::make_unique<data::MemoryContent>();
        // The raw pointer is taken before ownership moves to the loader, so files can still be
        // added later; it is valid only while the loader keeps the content.
        content = c.get();
        // A well-formed template that inputs can refer to. Its event switches off its own object
        // when fired, and the child's _peer refers to the parent, which carries a Mark.
        c->Add("templates/base.yaml",
               "name: Base\ncomponents: [{type: Mark}, {type: Probe, _f: 1, _on: [{target: ., "
               "call: SetActive, args: [false]}]}]\n"
               "children: [{name: Kid, components: [{type: Mark}, {type: Probe, _peer: ..}]}]\n");
        c->Add("assets/a.png", "x");
        loader = std::make_unique<data::LevelLoader>(engine, std::move(c));
        engine.SetService<SceneLoader>(loader.get());
    }
    void Poke() {
        // Fire every loaded event so wired listeners run too.
        for (GameObject* go : engine.scene().AllObjects())
            if (auto* p = go->GetComponent<Probe>()) {
                p->_on.Invoke();
                p->_onF.Invoke(2.0f);
                p->_onGo.Invoke(go);
            }
    }
    void Clear() {
        // A copy of the list, because destroying a root changes the scene's own list during the
        // loop.
        auto roots = engine.scene().roots();
        for (GameObject* r : roots) engine.scene().DestroyImmediate(*r);
    }
};
}  // namespace

}  // namespace tether::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tether;
    // Built once and deliberately not deleted, which spares each run the setup. The static pointer
    // keeps it reachable, so a leak checker does not report it.
    static fuzz::World* world = new fuzz::World;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Refusals are the expected outcome here; printing each one would only slow the run.
    Log::SetConsoleLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));

    // Must come before loading: each input reuses the same two paths, and a cached result would
    // stand in for the new bytes.
    world->loader->ClearCache();
    // The same bytes serve as template and scene, so a scene that names templates/fuzz.yaml pulls
    // in itself.
    world->content->Add("templates/fuzz.yaml", text);
    world->content->Add("scenes/fuzz.yaml", text);
    if (world->loader->LoadSceneNow("fuzz")) world->Poke();
    // The second pass runs with whatever the first left in the cache and the scene. The result is
    // ignored because a refusal is acceptable.
    for (int i = 0; i < 2; ++i)
        world->loader->Instantiate("templates/fuzz.yaml", Vec3(0.0f), Quat(1, 0, 0, 0), nullptr);
    // Runs even if the scene was refused, since the template may have produced objects; those from
    // a loaded scene can have their events fired a second time.
    world->Poke();
    // One frame of about 16.7 ms lets the engine update what was loaded and what the events
    // changed, before it is torn down.
    world->engine.Frame(1.0f / 60.0f);
    world->Clear();

    ProjectSettings project;
    // Collected but not inspected: the reader only has to return, whatever it reports.
    data::DataErrors errors;
    data::ReadProjectSettings(text, "project.yaml", project, errors);
    return 0;
}
