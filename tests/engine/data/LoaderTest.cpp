// Scenes and templates from YAML: every kind of value, references by path, template
// instances with overrides, listeners with fixed and passed-on arguments.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/LevelLoader.h"
#include "engine/data/SceneText.h"
#include "tests/engine/data/TestComponents.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tether::datatest {
namespace {

// Compares by distance and returns a bool, so that two acceptable results can be joined with ||.
bool Near(const Vec3& a, const Vec3& b) {
    return glm::length(a - b) < 1e-4f;
}

// Base of the loader tests: each one loads YAML text into the fixture's engine and then looks at
// the objects by path. What the listeners did is read from the shared record returned by Calls().
class LoaderTest : public test::EngineFixture {
protected:
    // Names used in the YAML must be known to the project before a load, so layers 8 and 11 and
    // the tag are set up here. The call record is emptied so that a test sees just its own calls.
    LoaderTest() {
        auto& p = engine().project();
        p.layerNames[8] = "Player";
        p.layerNames[11] = "Obstacle";
        p.tags.push_back("Ball");
        Calls().clear();
    }
    // The files map stands in for the content folder: keys are the paths that the YAML names,
    // values are the file texts.
    data::SceneTextResult Load(std::string_view yaml,
                               const std::map<std::string, std::string>& files = {}) {
        return data::LoadSceneFromString(engine(), yaml, files);
    }
    // Gives null both when no object has that path and when the object has no Target, so check the
    // result before using it.
    Target* TargetAt(std::string_view path) {
        GameObject* go = scene().FindByPath(path);
        return go ? go->GetComponent<Target>() : nullptr;
    }
};

// Hunter comes before Keeper in the text and still refers to it, so references can be resolved
// only once the objects of the scene exist. Relative paths start at the object that holds the
// component: ../Ball goes up to Level and down to Ball.
TEST_F(LoaderTest, SceneWithObjectKeysAndReferencesByPath) {
    auto r = Load(R"(
objects:
  - name: Level
    children:
      - name: Ball
        tag: Ball
        layer: Player
        position: [1, 2, 3]
        rotation: [0, 90, 0]
        scale: 2
        components:
          - type: Probe
            _value: 42
      - name: Hunter
        active: false
        components:
          - type: Target
            _other: ../Ball
            _peer: {object: /Level/Keeper, component: Target}
            _anchor: ../Ball
            _probe: ../Ball
            _probeRef: ../Ball
            _peers: [{object: /Level/Keeper, component: Target}, {object: ., component: Target}]
      - name: Keeper
        components:
          - type: Target
            enabled: false
            _other: null
)");
    ASSERT_TRUE(r.ok()) << r.ErrorText();
    // Counts top-level objects; the three children of Level are not among the roots.
    ASSERT_EQ(r.roots.size(), 1u);
    GameObject* ball = scene().FindByPath("/Level/Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->tag(), "Ball");
    // The layer is written by name and stored as its index, which the fixture set to 8.
    EXPECT_EQ(ball->layer(), 8);
    EXPECT_TRUE(Near(ball->transform().localPosition(), Vec3(1, 2, 3)));
    // Rotation is written in degrees: a quarter turn about y brings forward from +z to +x.
    EXPECT_TRUE(Near(ball->transform().forward(), Vec3(1, 0, 0)));
    // A single number for the scale applies to the three axes alike.
    EXPECT_TRUE(Near(ball->transform().localScale(), Vec3(2)));

    Target* hunter = TargetAt("/Level/Hunter");
    Target* keeper = TargetAt("/Level/Keeper");
    ASSERT_TRUE(hunter && keeper);
    // An inactive object is still found by its path, and its components are loaded like those of
    // the others.
    EXPECT_FALSE(hunter->gameObject().activeSelf());
    EXPECT_FALSE(keeper->enabled());
    EXPECT_EQ(hunter->_other.Get(), ball);
    EXPECT_EQ(hunter->_peer.Get(), keeper);
    // The same text, ../Ball, gives the object, its Transform or its Probe, depending on the type
    // of the field that receives it.
    EXPECT_EQ(hunter->_anchor.Get(), &ball->transform());
    ASSERT_TRUE(hunter->_probe);
    EXPECT_EQ(hunter->_probe->Read(), 42);
    EXPECT_EQ(hunter->_probeRef.Get(), ball->GetComponent<Probe>());
    ASSERT_EQ(hunter->_peers.size(), 2u);
    EXPECT_EQ(hunter->_peers[0].Get(), keeper);
    // The path "." names the object that holds the field, so the second entry of the list is
    // Hunter's own Target.
    EXPECT_EQ(hunter->_peers[1].Get(), hunter);
    // A reference written as null counts as not set, so keeper's field does not report a target
    // that has gone missing.
    EXPECT_FALSE(keeper->_other.WasSet());
}

// Object A writes one value of each kind; B covers the shorter forms, a colour without alpha and a
// mask given as a single word.
TEST_F(LoaderTest, ValuesOfEveryKind) {
    auto r = Load(R"(
objects:
  - name: A
    components:
      - type: Target
        _speed: -2.5e1
        _count: 12
        _flag: true
        _label: "Level 1"
        _offset: [1, 2, 3]
        _turn: [0, 0, 90]
        _tint: "#FF800080"
        _mask: [Player, Obstacle]
        _curve: [[0, 0], [1, 2, 0.5, 0], {time: 2, value: 1}]
        _spawn: templates/t.yaml
        _picture: images/p.png
        _mode: Flee
        _weights: [0.5, 1]
        _range: {_max: 4}
  - name: B
    components:
      - type: Target
        _tint: [0, 0.5, 1]
        _mask: Everything
)",
                  {{"templates/t.yaml", "name: T\n"}, {"images/p.png", "png"}});
    ASSERT_TRUE(r.ok()) << r.ErrorText();
    Target* a = TargetAt("/A");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->_speed, -25.0f);
    EXPECT_EQ(a->_count, 12);
    EXPECT_TRUE(a->_flag);
    EXPECT_EQ(a->_label, "Level 1");
    EXPECT_EQ(a->_offset, Vec3(1, 2, 3));
    // A quarter turn about z takes +x to +y or -y. Either is accepted, so this checks the axis and
    // the size of the turn but not its sense.
    EXPECT_TRUE(Near(a->_turn * Vec3(1, 0, 0), Vec3(0, -1, 0)) ||
                Near(a->_turn * Vec3(1, 0, 0), Vec3(0, 1, 0)));
    // The hex pairs are red, green, blue and alpha: FF is 255, 80 is 128 and 00 is 0, each divided
    // by 255.
    EXPECT_EQ(a->_tint, (Color{1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f}));
    // Each named layer sets the bit of its index, here 8 and 11, so the value is 256 + 2048 =
    // 2304.
    EXPECT_EQ(a->_mask.value, (1 << 8) | (1 << 11));
    ASSERT_EQ(a->_curve.keys().size(), 3u);
    // A key may be a list of two numbers, a list of four, or a map with names. The four-number
    // form fills the fields of CurveKey in order.
    EXPECT_EQ(a->_curve.keys()[1], (CurveKey{1, 2, 0.5f, 0}));
    // Time 2 is the last key, the one written as a map, so the curve has to give that key's value
    // of 1.
    EXPECT_FLOAT_EQ(a->_curve.Evaluate(2), 1.0f);
    EXPECT_EQ(a->_spawn.path, "templates/t.yaml");
    EXPECT_EQ(a->_picture.path, "images/p.png");
    EXPECT_EQ(a->_mode, Mode::Flee);
    EXPECT_EQ(a->_weights, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(a->_range._min, 0.0f);  // unwritten sub-fields keep their defaults
    EXPECT_FLOAT_EQ(a->_range._max, 4.0f);
    Target* b = TargetAt("/B");
    // Three numbers leave the alpha at 1, fully opaque.
    EXPECT_EQ(b->_tint, (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(b->_mask, LayerMask::Everything());
}

TEST_F(LoaderTest, AListOfAsManyItemsAsTheCapAllowsLoads) {
    // Long enough (some 40 KB) that the file's tree is counted before it is built.
    std::string weights;
    // The separator goes in front of each item but the first, so the list has no trailing comma.
    for (int i = 0; i < 10000; ++i) weights += std::string(i ? ", " : "") + "0.5";
    auto r = Load("objects:\n  - name: A\n    components:\n      - type: Target\n"
                  "        _weights: [" + weights + "]\n");
    ASSERT_TRUE(r.ok()) << r.ErrorText();
    ASSERT_NE(TargetAt("A"), nullptr);
    EXPECT_EQ(TargetAt("A")->_weights.size(), 10000u);
}

TEST_F(LoaderTest, TemplateInstanceWithOverridesAndWiredListeners) {
    // The template wires its listeners to /Level/Lamp, which is not part of it: such paths are
    // looked up in the scene that the instance joins. Knob is relative and means the instance's
    // own child.
    const std::map<std::string, std::string> files{{"templates/switch.yaml", R"(
name: Switch
components:
  - type: Target
    _speed: 1
    _range: {_min: 1, _max: 2}
    _onPing:
      - {target: /Level/Lamp, component: Target, call: SetValue, args: [2.5]}
      - {target: /Level/Lamp, component: Target, call: SetMode, args: [Chase]}
      - {target: /Level/Lamp, component: Target, call: Hit, args: [Knob]}
      - {target: /Level/Lamp, component: Target, call: Pair, args: [3, go]}
      - {target: /Level/Lamp, call: SetActive, args: [false]}
    _onValue:
      - {target: /Level/Lamp, component: Target, call: SetValue}
      - {target: Knob, component: Target, call: Ping}
    _onGo:
      - {target: /Level/Lamp, component: Target, call: Hit}
children:
  - name: Knob
    components: [{type: Target}]
)"}};
    // The instance gets a new name and position. In its overrides, an entry without an object key
    // applies to the instance's root, and "object: Knob" applies to that child.
    auto r = Load(R"(
objects:
  - name: Level
    children:
      - name: Lamp
        components: [{type: Target}]
      - template: templates/switch.yaml
        name: Left
        position: [0, 0, 4]
        overrides:
          - component: Target
            _speed: 9
            _range: {_max: 5}
          - object: Knob
            position: [0, 1, 0]
)",
                  files);
    ASSERT_TRUE(r.ok()) << r.ErrorText();
    Target* sw = TargetAt("/Level/Left");
    Target* lamp = TargetAt("/Level/Lamp");
    ASSERT_TRUE(sw && lamp);
    EXPECT_FLOAT_EQ(sw->_speed, 9.0f);
    // Overriding one sub-field leaves its neighbours alone: _max goes from 2 to 5, while _min
    // keeps the template's 1.
    EXPECT_FLOAT_EQ(sw->_range._min, 1.0f);
    EXPECT_FLOAT_EQ(sw->_range._max, 5.0f);
    EXPECT_TRUE(Near(sw->transform().localPosition(), Vec3(0, 0, 4)));
    GameObject* knob = scene().FindByPath("/Level/Left/Knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_TRUE(Near(knob->transform().localPosition(), Vec3(0, 1, 0)));

    // Five listeners run in the order of the file but four calls are recorded. The fifth names no
    // component, so SetActive goes to the Lamp object itself and shows up in activeSelf() below.
    sw->_onPing.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Lamp.SetValue(2.500000)", "Lamp.SetMode(1)",
                                                 "Lamp.Hit(Knob)", "Lamp.Pair(3,go)"}));
    EXPECT_FALSE(lamp->gameObject().activeSelf());
    // The argument was written as the name Chase and reached the operation as that enum value,
    // recorded above as 1.
    EXPECT_EQ(lamp->_mode, Mode::Chase);

    // Without fixed arguments the operation receives the event's own.
    Calls().clear();
    // The value 0.75 goes to SetValue, while Ping takes no argument and runs without it. Lamp has
    // been inactive since the ping above and still receives its calls.
    sw->_onValue.Invoke(0.75f);
    // The object passed to the event becomes the argument of Hit, hence the instance's name, Left,
    // in the record.
    sw->_onGo.Invoke(&sw->gameObject());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Lamp.SetValue(0.750000)", "Knob.Ping()",
                                                 "Lamp.Hit(Left)"}));
}

// A template may be a variant of another; overrides reach the n-th component of a type.
TEST_F(LoaderTest, TemplateVariantsAndIndexedOverrides) {
    // The base has two Targets with counts 1 and 2. The index counts from zero among the
    // components of the named type, so index 1 picks the second. The variant's own Probe is added
    // to the inherited components.
    const std::map<std::string, std::string> files{
        {"templates/base.yaml",
         "name: Base\ncomponents: [{type: Target, _count: 1}, {type: Target, _count: 2}]\n"},
        {"templates/variant.yaml", R"(
kind: template
template: templates/base.yaml
name: Variant
overrides:
  - {component: Target, index: 1, _count: 5, enabled: false}
components: [{type: Probe}]
)"}};
    // The variant is loaded first and the base after it in the same scene, so an override that
    // changed the shared base would show in the second object.
    auto r =
        Load("objects:\n  - template: templates/variant.yaml\n  - template: templates/base.yaml\n",
             files);
    ASSERT_TRUE(r.ok()) << r.ErrorText();
    std::vector<Target*> variant, base;
    // Neither entry gives a name, so the objects are called what their templates call them.
    scene().FindByPath("/Variant")->GetComponents(variant);
    scene().FindByPath("/Base")->GetComponents(base);
    ASSERT_EQ(variant.size(), 2u);
    EXPECT_EQ(variant[0]->_count, 1);
    EXPECT_EQ(variant[1]->_count, 5);
    EXPECT_FALSE(variant[1]->enabled());
    EXPECT_NE(scene().FindByPath("/Variant")->GetComponent<Probe>(), nullptr);
    ASSERT_EQ(base.size(), 2u);
    EXPECT_EQ(base[1]->_count, 2);  // the variant's override leaves the base alone
    EXPECT_TRUE(base[1]->enabled());
}

// An override may add components to an object inside the instance; their paths start there.
TEST_F(LoaderTest, OverridesAddComponentsToObjectsInsideAnInstance) {
    // Body already has a Target with count 1, so the tests below can tell it from the added one
    // with count 7.
    const std::map<std::string, std::string> files{
        {"templates/rig.yaml", "name: Rig\nchildren:\n  - name: Body\n    components: [{type: Target, _count: 1}]\n  - name: Lamp\n    components: [{type: Target}]\n"}};
    // The listener's path starts at Body, the object that receives the component: ../Lamp goes up
    // to Rig and down to Lamp. Read from the instance's root, it would lead out of the instance.
    auto r = Load(R"(
objects:
  - template: templates/rig.yaml
    overrides:
      - object: Body
        components:
          - type: Probe
          - type: Target
            _count: 7
            _onPing:
              - {target: ../Lamp, component: Target, call: Ping}
)",
                  files);
    ASSERT_TRUE(r.ok()) << r.ErrorText();
    GameObject* body = scene().FindByPath("/Rig/Body");
    ASSERT_NE(body, nullptr);
    std::vector<Target*> targets;
    body->GetComponents(targets);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0]->_count, 1) << "the template's own component stays first";
    EXPECT_EQ(targets[1]->_count, 7);
    EXPECT_NE(body->GetComponent<Probe>(), nullptr);
    targets[1]->_onPing.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Lamp.Ping()"}));
    // The added components go to Body alone; the root of the instance has no Probe.
    EXPECT_EQ(scene().FindByPath("/Rig")->GetComponent<Probe>(), nullptr);

    auto refused = Load(R"(
objects:
  - template: templates/rig.yaml
    overrides:
      - object: Body
        components: [{type: Targte}]
)",
                        files);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.ErrorText().find("<text>:6:29"), std::string::npos) << refused.ErrorText();
}

TEST_F(LoaderTest, ListenersSkipDestroyedTargetsAndArguments) {
    auto r = Load(R"(
objects:
  - name: Button
    components:
      - type: Target
        _onPing:
          - {target: /Lamp, component: Target, call: Hit, args: [/Victim]}
          - {target: /Lamp, component: Target, call: Ping}
  - name: Lamp
    components: [{type: LoudTarget}]
  - name: Victim
)");
    ASSERT_TRUE(r.ok()) << r.ErrorText();
    Target* button = TargetAt("/Button");
    // Victim is the fixed argument of the first listener. Once it is gone that listener is skipped
    // as a whole, with no call to Hit, and the second one still runs.
    scene().Destroy(*scene().FindByPath("/Victim"));
    Step();
    button->_onPing.Invoke();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Lamp.Ping()"});
    // With Lamp gone, both listeners have lost their target, and invoking the event does nothing.
    scene().Destroy(*scene().FindByPath("/Lamp"));
    Step();
    Calls().clear();
    button->_onPing.Invoke();
    EXPECT_TRUE(Calls().empty());
}

// LoudTarget is a subclass of Target. It takes _speed from its base, and a listener may name it by
// either type: Shout through LoudTarget, Ping through Target.
TEST_F(LoaderTest, SubclassesInheritFieldsAndOperations) {
    auto r = Load(R"(
objects:
  - name: Loud
    components:
      - type: LoudTarget
        _speed: 3
        _onPing: [{target: ., component: LoudTarget, call: Shout}, {target: ., component: Target, call: Ping}]
  - name: Holder
    components: [{type: Target, _peer: {object: /Loud, component: Target}}]
)");
    ASSERT_TRUE(r.ok()) << r.ErrorText();
    auto* loud = scene().FindByPath("/Loud")->GetComponent<LoudTarget>();
    ASSERT_NE(loud, nullptr);
    EXPECT_FLOAT_EQ(loud->_speed, 3.0f);
    // Asking for a Target on an object that holds a LoudTarget finds the subclass, and the
    // reference points to that very component.
    EXPECT_EQ(TargetAt("/Holder")->_peer.Get(), loud);
    loud->_onPing.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Loud.Shout()", "Loud.Ping()"}));
}

// An instance's internal references point inside its own copy, never at the first copy.
TEST_F(LoaderTest, InstancesCreatedTwiceAreIndependent) {
    // The template refers down to its child and back up with "..", so both directions are checked
    // in each copy.
    auto content = std::make_unique<data::MemoryContent>();
    content->Add("templates/pair.yaml", R"(
name: Pair
components:
  - type: Target
    _other: Child
    _peer: {object: Child, component: Target}
    _onPing: [{target: Child, component: Target, call: SetValue, args: [4]}]
children:
  - name: Child
    components: [{type: Target, _peer: {object: .., component: Target}}]
)");
    data::LevelLoader loader(engine(), std::move(content));
    // Makes engine().loader() return this loader, the way the instances below are created.
    engine().SetService<SceneLoader>(&loader);
    GameObject& parent = Create("Parent");
    GameObject* a = engine().loader()->Instantiate("templates/pair.yaml", Vec3(1, 0, 0),
                                                   Quat(1, 0, 0, 0), nullptr);
    // The second copy goes under a parent and is turned, so its root is not a root of the scene.
    // Its inner paths must work from there too.
    GameObject* b =
        engine().loader()->Instantiate("templates/pair.yaml", Vec3(0, 5, 0),
                                       math::FromEulerDegrees({0, 90, 0}), &parent.transform());
    ASSERT_TRUE(a && b) << data::FormatErrors(loader.errors());
    ASSERT_NE(a, b);
    auto* ta = a->GetComponent<Target>();
    auto* tb = b->GetComponent<Target>();
    GameObject* childA =
        a->transform().Find("Child") ? &a->transform().Find("Child")->gameObject() : nullptr;
    GameObject* childB =
        b->transform().Find("Child") ? &b->transform().Find("Child")->gameObject() : nullptr;
    ASSERT_TRUE(childA && childB);
    EXPECT_EQ(ta->_other.Get(), childA);
    EXPECT_EQ(tb->_other.Get(), childB);
    EXPECT_EQ(tb->_peer.Get(), childB->GetComponent<Target>());
    // The child's ".." leads to the root of its own copy, not to the first copy and not to Parent.
    EXPECT_EQ(childB->GetComponent<Target>()->_peer.Get(), b->GetComponent<Target>());
    EXPECT_EQ(b->transform().parent(), &parent.transform());
    EXPECT_TRUE(Near(b->transform().position(), Vec3(0, 5, 0)));
    EXPECT_TRUE(Near(b->transform().forward(), Vec3(1, 0, 0)));
    tb->_onPing.Invoke();
    // The listener of the second copy sets its own child to 4. The first copy's child stays at 1,
    // the default, as the template writes no speed.
    EXPECT_FLOAT_EQ(childB->GetComponent<Target>()->_speed, 4.0f);
    EXPECT_FLOAT_EQ(childA->GetComponent<Target>()->_speed, 1.0f);
    // The engine outlives this test's local loader, so the pointer to it has to be taken back
    // before the loader is destroyed.
    engine().SetService<SceneLoader>(nullptr);
}

// Instances are built from one copy of a template kept between them; once the template is
// read again (a level edited while it runs, or the cache forgotten) the next instance has the
// new values, children included, not those of the first read.
TEST_F(LoaderTest, InstancesAfterATemplateIsReadAgainHaveItsNewValues) {
    auto content = std::make_unique<data::MemoryContent>();
    // The loader takes ownership of the content below. This plain pointer lets the test change
    // files behind the loader's back, and it is good for as long as the loader lives.
    data::MemoryContent* files = content.get();
    // The child's speed is the root's plus 10, so writing 2 gives 2 and 12. A child left over from
    // an older read would then show up apart from its root.
    auto write = [&](int speed) {
        files->Add("templates/shot.yaml", "name: Shot\ncomponents: [{type: Target, _speed: " +
                                              std::to_string(speed) +
                                              "}]\nchildren:\n  - name: Glow\n    components: "
                                              "[{type: Target, _speed: " +
                                              std::to_string(speed + 10) +
                                              ", _peer: {object: .., component: Target}}]\n");
    };
    write(2);
    data::LevelLoader loader(engine(), std::move(content));
    // Creates one more instance and returns the speeds of its root and its child. Fatal assertions
    // cannot be used in a lambda that returns a value, so a null is reported and answered with
    // zeros, which match none of the expected pairs.
    auto speeds = [&] {
        GameObject* shot =
            loader.Instantiate("templates/shot.yaml", Vec3(0.0f), Quat(1, 0, 0, 0), nullptr);
        EXPECT_NE(shot, nullptr) << data::FormatErrors(loader.errors());
        if (!shot) return std::pair<float, float>{0.0f, 0.0f};
        Transform* glow = shot->transform().Find("Glow");
        EXPECT_NE(glow, nullptr);
        if (!glow) return std::pair<float, float>{0.0f, 0.0f};
        auto* inner = glow->gameObject().GetComponent<Target>();
        // Instances come from a kept copy, so each one must have its reference moved to its own
        // root.
        EXPECT_EQ(inner->_peer.Get(), shot->GetComponent<Target>());
        return std::pair<float, float>{shot->GetComponent<Target>()->_speed, inner->_speed};
    };
    // The first call has to read the file; the second is made from the copy that was kept, and
    // must give the same values.
    EXPECT_EQ(speeds(), std::make_pair(2.0f, 12.0f));
    EXPECT_EQ(speeds(), std::make_pair(2.0f, 12.0f));
    write(3);
    EXPECT_EQ(speeds(), std::make_pair(2.0f, 12.0f));  // not read again yet
    // Reads this one template again, after which instances have the new speeds, 3 and 13.
    ASSERT_TRUE(loader.Recheck("templates/shot.yaml")) << data::FormatErrors(loader.errors());
    EXPECT_EQ(speeds(), std::make_pair(3.0f, 13.0f));
    write(5);
    // Forgetting the cache has the same effect without naming a file: the next instance reads the
    // text anew.
    loader.ClearCache();
    EXPECT_EQ(speeds(), std::make_pair(5.0f, 15.0f));
    EXPECT_EQ(speeds(), std::make_pair(5.0f, 15.0f));
}

// Paths that leave a template reach the scene it joins, and are checked when it is created.
TEST_F(LoaderTest, InstancesResolvePathsIntoTheLiveScene) {
    // The template's root refers to "..", which lies outside the template: it means the object
    // that the instance is placed under.
    auto content = std::make_unique<data::MemoryContent>();
    content->Add("templates/shot.yaml", R"(
name: Shot
components:
  - type: Target
    _other: /World/Anchor
    _peer: {object: .., component: Target}
)");
    content->Add("templates/lost.yaml",
                 "name: Lost\ncomponents: [{type: Target, _other: /World/Nowhere}]\n");
    data::LevelLoader loader(engine(), std::move(content));
    // These objects are made by code and not loaded, so the paths have to be looked up in the
    // running scene.
    GameObject& world = Create("World");
    GameObject& anchor = Create("Anchor", &world);
    auto& gun = Create("Gun", &world).AddComponent<Target>();
    GameObject* shot =
        loader.Instantiate("templates/shot.yaml", Vec3(0), Quat(1, 0, 0, 0), &gun.transform());
    ASSERT_NE(shot, nullptr) << data::FormatErrors(loader.errors());
    EXPECT_EQ(shot->GetComponent<Target>()->_other.Get(), &anchor);
    EXPECT_EQ(shot->GetComponent<Target>()->_peer.Get(), &gun);

    // Taken before the failing calls, to show that a refused instance leaves no half-built objects
    // behind.
    const std::size_t before = scene().ObjectCount();
    LogCapture log;
    EXPECT_EQ(loader.Instantiate("templates/lost.yaml", Vec3(0), Quat(1, 0, 0, 0), nullptr),
              nullptr);
    EXPECT_EQ(loader.Instantiate("templates/none.yaml", Vec3(0), Quat(1, 0, 0, 0), nullptr),
              nullptr);
    EXPECT_EQ(loader.Instantiate("../escape.yaml", Vec3(0), Quat(1, 0, 0, 0), nullptr), nullptr);
    EXPECT_EQ(scene().ObjectCount(), before);
    EXPECT_TRUE(log.Contains("templates/lost.yaml:2:37: unresolved reference \"/World/Nowhere\""));
    EXPECT_TRUE(log.Contains("no template file \"templates/none.yaml\""));
    EXPECT_TRUE(log.Contains("leaves content/"));
}

TEST_F(LoaderTest, SceneLoadReplacesAtEndOfFrameAndKeepsPersistentObjects) {
    auto content = std::make_unique<data::MemoryContent>();
    content->Add("scenes/one.yaml",
                 "objects:\n  - {name: App, persistent: true}\n  - {name: First}\n");
    content->Add("scenes/two.yaml", R"(
objects:
  - name: Second
    components: [{type: Target, _other: /App}]
)");
    content->Add("scenes/broken.yaml", "objects:\n  - {name: X, layer: Nowhere}\n");
    data::LevelLoader loader(engine(), std::move(content));
    // Scenes are asked for by bare name: "one" stands for scenes/one.yaml. LoadSceneNow replaces
    // the scene within the call, while LoadScene below waits for the end of the frame.
    ASSERT_TRUE(loader.LoadSceneNow("one"));
    ASSERT_NE(scene().FindByPath("/First"), nullptr);

    loader.LoadScene("two");
    EXPECT_NE(scene().FindByPath("/First"), nullptr);  // not before the frame ends
    Step();
    EXPECT_EQ(scene().FindByPath("/First"), nullptr);
    GameObject* app = scene().FindByPath("/App");
    ASSERT_NE(app, nullptr);
    // App is not written in the second scene. It is persistent and stayed from the first one, and
    // the new scene's path finds it there.
    EXPECT_EQ(TargetAt("/Second")->_other.Get(), app);

    // A refused scene keeps the one that is shown.
    LogCapture log;
    // The unknown layer is found before the current scene is taken down, so Second is still there
    // after the frame.
    loader.LoadScene("broken");
    Step();
    EXPECT_NE(scene().FindByPath("/Second"), nullptr);
    EXPECT_TRUE(log.Contains("scenes/broken.yaml:2:22: unknown layer"));
    EXPECT_FALSE(loader.LoadSceneNow("missing"));
    // A name that leads out of the scenes folder is refused like a missing one, and the current
    // scene stays in both cases.
    EXPECT_FALSE(loader.LoadSceneNow("../project"));
    EXPECT_NE(scene().FindByPath("/Second"), nullptr);
}

TEST_F(LoaderTest, ComponentsWakeAfterEveryFieldIsSet) {
    // Awake of the first object already sees the reference to the last one.
    auto r = Load(R"(
objects:
  - name: First
    components: [{type: Target, _peer: {object: /Last, component: Target}}]
  - name: Last
    components: [{type: Target}]
)");
    ASSERT_TRUE(r.ok()) << r.ErrorText();
    // The flag holds what Awake itself saw. Checking the reference alone, as the next line does,
    // would also pass if it had been filled in after Awake.
    EXPECT_TRUE(TargetAt("/First")->_peerAtAwake);
    EXPECT_EQ(TargetAt("/First")->_peer.Get(), TargetAt("/Last"));
}

// Content that counts the reads of each file.
class CountingContent : public data::MemoryContent {
public:
    // Counts the attempt before reading, so a file that does not exist is counted as well. Read is
    // const, which is why the map is mutable.
    std::optional<std::string> Read(const std::string& path) const override {
        ++reads[path];
        return MemoryContent::Read(path);
    }
    mutable std::map<std::string, int> reads;
};

// Reading ahead walks from a scene to the templates its fields name, and what it read is
// what later loads and instances are made from: they read nothing again. A file that cannot
// be read ahead creates nothing and leaves its errors to the real load.
TEST_F(LoaderTest, ReadingAheadLeavesLaterLoadsNothingToParse) {
    auto owned = std::make_unique<CountingContent>();
    // Taken before ownership moves to the loader. The object itself stays where it is, so the
    // reference remains good while the loader lives.
    CountingContent& content = *owned;
    content.Add("scenes/game.yaml", R"(
objects:
  - name: Manager
    components: [{type: Target, _spawn: levels/one.yaml}]
  - template: templates/box.yaml
)");
    content.Add("levels/one.yaml", R"(
name: One
components: [{type: Target, _spawn: templates/shot.yaml}]
children: [{template: templates/box.yaml}]
)");
    content.Add("templates/box.yaml", "name: Box\n");
    content.Add("templates/shot.yaml", "name: Shot\n");
    content.Add("levels/broken.yaml", "name: Broken\ncomponents: [{type: NoSuchThing}]\n");
    data::LevelLoader loader(engine(), std::move(owned));

    // One file to read ahead and the files its fields are expected to name. The first three follow
    // the chain from scene to level to shot. Inside this test the name Step means this struct, not
    // the fixture's function.
    struct Step {
        const char* file;
        std::vector<std::string> named;
    } steps[] = {
        {"scenes/game.yaml", {"levels/one.yaml"}},
        {"levels/one.yaml", {"templates/shot.yaml"}},
        {"templates/shot.yaml", {}},
        {"levels/broken.yaml", {}},
        {"levels/missing.yaml", {}},
    };
    const std::size_t objects = scene().ObjectCount();
    // A template used directly, such as templates/box.yaml, is not reported: it is read along with
    // the file that uses it. The broken and the missing file report nothing.
    for (const Step& s : steps) EXPECT_EQ(loader.ReadAhead(s.file), s.named) << s.file;
    EXPECT_EQ(scene().ObjectCount(), objects) << "reading ahead creates nothing";
    // Both the scene and the level use the box, and the second use takes it from what was already
    // read.
    EXPECT_EQ(content.reads["templates/box.yaml"], 1);

    // Starts the counts afresh, so that what follows shows just the reads made by the real loads.
    content.reads.clear();
    EXPECT_NE(loader.Instantiate("levels/one.yaml", Vec3(0.0f), Quat(1, 0, 0, 0), nullptr),
              nullptr);
    EXPECT_NE(loader.Instantiate("templates/shot.yaml", Vec3(0.0f), Quat(1, 0, 0, 0), nullptr),
              nullptr);
    ASSERT_TRUE(loader.LoadSceneNow("game"));
    // The maps must be equal as a whole, so a single further read of a level or template would add
    // a key and fail the test.
    EXPECT_EQ(content.reads, (std::map<std::string, int>{{"scenes/game.yaml", 1}}))
        << "only the scene's own text is read again";
    // Reading ahead did not turn the failure into a kept result: the real load fails by itself and
    // names the unknown type in its error.
    EXPECT_EQ(loader.Instantiate("levels/broken.yaml", Vec3(0.0f), Quat(1, 0, 0, 0), nullptr),
              nullptr);
    EXPECT_NE(loader.LastError().find("NoSuchThing"), std::string::npos) << loader.LastError();
}

}  // namespace
}  // namespace tether::datatest
