// Project settings and the content check: the shipped project file, its refusals, and
// which files the validator reads as what.
#include "engine/data/ContentValidator.h"
#include "engine/data/LevelLoader.h"
#include "engine/data/ProjectFile.h"
#include "tests/engine/data/TestComponents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tether::datatest {
namespace {

// Without the environment variable the path is relative, so the tests must then run from the
// directory that holds content/.
std::string ContentDir() {
    const char* dir = std::getenv("TETHER_CONTENT");
    return dir ? dir : "content";
}

TEST(ProjectSettingsTest, ShippedProjectHasTheGameLayersTagsAndTrashRule) {
    data::DirectoryContent content(ContentDir());
    ProjectSettings p;
    data::DataErrors errors;
    // A fatal check, because the expectations below mean nothing if the settings were not loaded;
    // the formatted errors show why.
    ASSERT_TRUE(data::LoadProjectSettings(content, p, errors)) << data::FormatErrors(errors);
    for (const char* layer :
         {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Player", "Ball", "Enemy",
          "Obstacle", "Ground", "Trash", "Trigger", "Projectile", "Destructible"})
        EXPECT_GE(p.NameToLayer(layer), 0) << layer;
    for (const char* tag :
         {"Untagged", "MainCamera", "Player", "Enemy", "Ball", "Finish", "Obstacle"})
        EXPECT_TRUE(p.HasTag(tag)) << tag;
    const int trash = p.NameToLayer("Trash");
    // The two refused pairs name Trash first once and second once, so the rule must hold whichever
    // layer is asked about first.
    EXPECT_FALSE(p.LayersCollide(trash, p.NameToLayer("Player")));
    EXPECT_FALSE(p.LayersCollide(p.NameToLayer("Ball"), trash));
    EXPECT_TRUE(p.LayersCollide(trash, p.NameToLayer("Ground")));
    EXPECT_TRUE(p.LayersCollide(p.NameToLayer("Player"), p.NameToLayer("Ball")));
    EXPECT_FLOAT_EQ(p.fixedDeltaTime, 0.02f);
    // Set beside the fixed step and the navigation sizes, this pins shipped values: editing them
    // in the project file means editing them here too.
    EXPECT_EQ(p.referenceResolution, Vec2(1080, 1920));
    // Walkers walk the ground and keep off walls; the mesh is made for the character.
    EXPECT_EQ(p.navigation.walkableLayers, LayerMask::Of(p.NameToLayer("Ground")));
    EXPECT_TRUE(p.navigation.obstacleLayers.Contains(p.NameToLayer("Obstacle")));
    EXPECT_FALSE(p.navigation.obstacleLayers.Contains(p.NameToLayer("Ground")));
    EXPECT_FLOAT_EQ(p.navigation.agentRadius, 0.35f);
    EXPECT_FLOAT_EQ(p.navigation.agentHeight, 1.1f);
}

// Gives every navigation key a value and reads each one back, so a key that is parsed into the
// wrong field shows up.
TEST(ProjectSettingsTest, NavigationSettingsAreRead) {
    ProjectSettings p;
    data::DataErrors errors;
    ASSERT_TRUE(data::ReadProjectSettings(R"(
layers: {0: Default, 11: Obstacle, 12: Ground}
navigation:
  walkableLayers: Ground
  obstacleLayers: [Obstacle, Default]
  agentRadius: 0.5
  agentHeight: 2
  agentClimb: 0.4
  agentSlope: 30
  cellSize: 0.25
  cellHeight: 0.2
  tileSize: 32
)", "project.yaml", p, errors)) << data::FormatErrors(errors);
    const NavigationSettings& n = p.navigation;
    EXPECT_EQ(n.walkableLayers, LayerMask::Of(12));
    // A list of layer names becomes the union of their bits, while a single name, as in
    // walkableLayers, is accepted without brackets.
    EXPECT_EQ(n.obstacleLayers.value, LayerMask::Of(11).value | LayerMask::Of(0).value);
    EXPECT_FLOAT_EQ(n.agentRadius, 0.5f);
    EXPECT_FLOAT_EQ(n.agentHeight, 2.0f);
    EXPECT_FLOAT_EQ(n.agentClimb, 0.4f);
    EXPECT_FLOAT_EQ(n.agentSlope, 30.0f);
    EXPECT_FLOAT_EQ(n.cellSize, 0.25f);
    EXPECT_FLOAT_EQ(n.cellHeight, 0.2f);
    EXPECT_EQ(n.tileSize, 32);
}

// Each case is one faulty project text and a piece of the message it must cause. Reading has to be
// all or nothing: the settings passed in must come out unchanged, even if part of the text was
// valid.
TEST(ProjectSettingsTest, RefusalsKeepTheSettingsAsTheyWere) {
    struct Case {
        std::string yaml;
        std::string expected;
    };
    // Positions are line and column, both counted from 1, and point at the offending value or key.
    // In the first case "Bal" follows two spaces, a dash, a space and a bracket, hence 3:6. The
    // case with tileSize 200 is about a combination: a radius of 1 over cells of 0.02 is 50 cells
    // of border.
    const Case cases[] = {
        {"layers: {0: Default, 9: Ball}\nignoreCollisions:\n  - [Bal, Default]\n",
         "project.yaml:3:6: unknown layer \"Bal\" (did you mean \"Ball\"?)"},
        {"layers: {32: Far}\n", "project.yaml:1:10: a layer number is a whole number from 0 to 31"},
        {"layers: {1: A, 2: A}\n", "project.yaml:1:19: layer name \"A\" is used twice"},
        {"tags: [Player]\n", "project.yaml:1:7: the tags must include \"Untagged\""},
        {"fixedDeltaTime: 0\n",
         "project.yaml:1:17: fixedDeltaTime is 0 s; it must be from 0.001 to 0.1 s"},
        // A step this short never lets a frame end; one this long tunnels through walls.
        {"fixedDeltaTime: 1e-9\n", "project.yaml:1:17: fixedDeltaTime is 1e-09 s; it must be"},
        {"fixedDeltaTime: 0.5\n", "project.yaml:1:17: fixedDeltaTime is 0.5 s; it must be"},
        {"maximumDeltaTime: 60\n", "project.yaml:1:19: maximumDeltaTime is 60 s; it must be"},
        {"gravity: [0, -3e38, 0]\n", "project.yaml:1:10: gravity[1] is -3e+38 m/s²"},
        {"gravity: [0, .nan, 0]\n", "project.yaml:1:10: expected gravity [x, y, z]: gravity[1] is NaN"},
        {"gravity: [0, -9.8]\n",
         "project.yaml:1:10: expected gravity [x, y, z]: gravity has 2 numbers, expected 3"},
        {"navigation:\n  walkableLayers: [Grund]\n",
         "project.yaml:2:20: unknown layer \"Grund\""},
        {"navigation:\n  agentRadius: -1\n",
         "project.yaml:2:16: expected a number from 0.01 to 10"},
        {"navigation:\n  tileSize: 40.5\n", "project.yaml:2:13: expected a whole number"},
        {"navigation:\n  tileSize: 200\n  cellSize: 0.02\n  agentRadius: 1\n",
         "tileSize plus the agent's border"},
        {"navigation:\n  agentRadus: 1\n",
         "project.yaml:2:3: unknown key \"agentRadus\" of navigation settings (did you mean "
         "\"agentRadius\"?)"},
        {"gravty: [0, -9.8, 0]\n",
         "project.yaml:1:1: unknown key \"gravty\" of project settings (did you mean "
         "\"gravity\"?)"},
    };
    for (const Case& c : cases) {
        ProjectSettings p;
        // 0.5 lies outside the accepted 0.001 to 0.1, so no file that is read successfully could
        // have produced it. Finding it afterwards proves that the field was not written.
        p.fixedDeltaTime = 0.5f;
        data::DataErrors errors;
        EXPECT_FALSE(data::ReadProjectSettings(c.yaml, "project.yaml", p, errors)) << c.yaml;
        std::string text = data::FormatErrors(errors);
        // Looks for a part of the text, since several expected strings stop before the end of the
        // message.
        EXPECT_NE(text.find(c.expected), std::string::npos)
            << "expected " << c.expected << "\ngot " << text;
        EXPECT_FLOAT_EQ(p.fixedDeltaTime, 0.5f);
        // UI has number 5 in default settings and is in none of the cases, so this shows that a
        // refused file did not replace the layer table.
        EXPECT_EQ(p.NameToLayer("UI"), 5);
    }
}

// Holds a small set of content in memory that passes the check as it is. The tests add faulty
// files or leave one out, so whatever errors appear come from their change.
class ValidatorTest : public ::testing::Test {
protected:
    data::MemoryContent content;
    ValidatorTest() {
        // Only the layers Default and Player exist here; a later test relies on Enemy being
        // unknown.
        content.Add("project.yaml", "layers: {0: Default, 8: Player}\ntags: [Untagged, Player]\n");
        // A template naming objects of the scene it will join: checked where it is used.
        content.Add("templates/button.yaml", R"(
name: Button
components:
  - type: Target
    _other: /Level/Lamp
    _peer: {object: ../Lamp, component: Target}
    _onPing: [{target: Knob, call: SetActive, args: [false]}]
children:
  - name: Knob
)");
        // The button becomes a sibling of Lamp under Level, which is what makes both its
        // /Level/Lamp and its ../Lamp resolve.
        content.Add("scenes/good.yaml", R"(
objects:
  - name: Level
    children:
      - name: Lamp
        components: [{type: Target}]
      - template: templates/button.yaml
)");
        // Bytes that are not text, in a file that must be passed over and not parsed as YAML.
        content.Add("fonts/Sans.ttf", "\x01\x02 not text");
        content.Add("animations/panel.yaml", "clips:\n  ShowPanel: {length: 0.3}\n");
        content.Add("README.md", "# notes\n");
    }
    // The second argument names the start scene, so scenes/good.yaml has to exist for the result
    // to be empty.
    std::string Check() { return data::FormatErrors(data::ValidateContent(content, "good")); }
};

TEST_F(ValidatorTest, SoundContentPasses) {
    // An empty result also shows that the button's references out of its template are no error,
    // because a scene that uses it provides their targets.
    EXPECT_EQ(Check(), "");
}

TEST_F(ValidatorTest, MissingProjectFileIsNamedOnceInsteadOfACascadeOfUnknownNames) {
    data::MemoryContent bare;
    // Copies everything but the project file. The dereference holds because the paths come from
    // the same content's own list.
    for (const std::string& path : content.List())
        if (path != "project.yaml") bare.Add(path, *content.Read(path));
    const data::DataErrors errors = data::ValidateContent(bare, "good");
    // Without project settings the names of layers and tags could not be checked, and each use
    // would add an error; exactly one error must come out instead.
    ASSERT_EQ(errors.size(), 1u) << data::FormatErrors(errors);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(errors[0].ToString().rfind("project.yaml:1:1: missing: ", 0), 0u)
        << errors[0].ToString();
}

// The content itself is unchanged and sound; just the name of the start scene has no file behind
// it.
TEST_F(ValidatorTest, AMissingStartSceneIsNamed) {
    EXPECT_NE(data::FormatErrors(data::ValidateContent(content, "entry"))
                  .find("scenes/entry.yaml:1:1: missing: the game starts with the scene \"entry\""),
              std::string::npos);
}

TEST_F(ValidatorTest, EachKindOfFileIsCheckedAsItsFolderSays) {
    // The path decides first, even with empty text. Where the folder says nothing, as with misc/,
    // the "kind" key in the text does.
    EXPECT_EQ(data::KindOfContent("project.yaml", ""), data::ContentKind::Project);
    EXPECT_EQ(data::KindOfContent("scenes/game.yaml", ""), data::ContentKind::Scene);
    EXPECT_EQ(data::KindOfContent("sandbox/gate.yaml", ""), data::ContentKind::Scene);
    EXPECT_EQ(data::KindOfContent("levels/level_1.yaml", ""), data::ContentKind::Template);
    EXPECT_EQ(data::KindOfContent("ui/start.yaml", ""), data::ContentKind::Template);
    EXPECT_EQ(data::KindOfContent("misc/rig.yaml", "kind: template\nname: Rig\n"),
              data::ContentKind::Template);
    EXPECT_EQ(data::KindOfContent("animations/panel.yaml", "clips: {}\n"),
              data::ContentKind::Other);
    EXPECT_EQ(data::KindOfContent("fonts/Sans.ttf", ""), data::ContentKind::NotYaml);

    // Four faults of different kinds go in together, and the check must report them all in one run
    // instead of stopping at the first.
    content.Add("templates/bad.yaml", "name: Bad\ncomponents:\n  - type: Target\n    _sped: 1\n");
    content.Add("misc/rig.yaml", "kind: template\nname: Rig\nlayer: Enemy\n");
    content.Add("animations/broken.yaml", "clips: [\n");
    // Has Level but no Lamp, so the button that is sound in good.yaml fails when it is checked as
    // part of this scene.
    content.Add("scenes/wrong.yaml", R"(
objects:
  - name: Level
    children:
      - template: templates/button.yaml
)");
    const std::string text = Check();
    EXPECT_NE(text.find("templates/bad.yaml:4:5: unknown field \"_sped\" of Target"),
              std::string::npos)
        << text;
    // A file in a folder without a meaning of its own is still checked as a template, because its
    // text says so.
    EXPECT_NE(text.find("misc/rig.yaml:3:8: unknown layer \"Enemy\""), std::string::npos) << text;
    EXPECT_NE(text.find("animations/broken.yaml:2:1: not valid YAML"), std::string::npos) << text;
    // In a scene without the lamp, the template's references to it are unresolved.
    EXPECT_NE(text.find("templates/button.yaml:5:13: unresolved reference \"/Level/Lamp\""),
              std::string::npos)
        << text;
    // The fault in the shared template must not be blamed on the scene where it resolves, nor may
    // the sound animation file be mentioned.
    EXPECT_EQ(text.find("good.yaml"), std::string::npos) << text;
    EXPECT_EQ(text.find("panel.yaml"), std::string::npos) << text;
}

TEST_F(ValidatorTest, ChecksRegisteredForAFolderRun) {
    // The check is tied to a folder name and not to this fixture's content. It gets the path and
    // raw text of a file and reports by appending to the errors.
    data::RegisterContentCheck("controllers", [](const std::string& path, std::string_view text,
                                                 const ProjectSettings&, data::DataErrors& errors) {
        // "states: []" does not contain "state:", since an s stands before its colon, so the file
        // added below fails.
        if (text.find("state:") == std::string_view::npos)
            errors.push_back({path, 1, 1, "a controller needs a state"});
    });
    content.Add("controllers/player.yaml", "states: []\n");
    EXPECT_NE(Check().find("controllers/player.yaml:1:1: a controller needs a state"),
              std::string::npos);
}

// No scene uses this template. A path that stays inside it can be judged without one, unlike the
// button's paths that lead out.
TEST_F(ValidatorTest, ATemplateCheckedAloneStillResolvesWhatLiesInsideIt) {
    content.Add("templates/inner.yaml",
                "name: Inner\ncomponents:\n  - type: Target\n    _other: Knobb\nchildren:\n  - "
                "name: Knob\n");
    const std::string text = Check();
    EXPECT_NE(text.find("templates/inner.yaml:4:13: unresolved reference \"Knobb\": no object "
                        "\"Knobb\" under \"Inner\" "
                        "(did you mean \"Knob\"?)"),
              std::string::npos)
        << text;
}

// A link inside content/ that points elsewhere is not followed, whatever it names.
TEST(DirectoryContentTest, ReadsOnlyWhatLiesUnderTheRoot) {
    namespace fs = std::filesystem;
    // The process number keeps test processes that run at the same time out of each other's
    // directory.
    const fs::path base = fs::temp_directory_path() / ("tether_data_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same number may have left, which would make creating
    // the link fail.
    fs::remove_all(base);
    fs::create_directories(base / "content/templates");
    fs::create_directories(base / "outside");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(base / "content/templates/a.yaml") << "name: A\n";
    std::ofstream(base / "outside/secret.yaml") << "name: Secret\n";
    fs::create_symlink(base / "outside/secret.yaml", base / "content/templates/link.yaml");
    data::DirectoryContent content((base / "content").string());
    EXPECT_EQ(content.Read("templates/a.yaml"), std::optional<std::string>("name: A\n"));
    // Three ways to miss a readable file: a link that leads outside, a path that climbs above the
    // root, and a directory.
    EXPECT_FALSE(content.Read("templates/link.yaml"));
    EXPECT_FALSE(content.Exists("templates/link.yaml"));
    EXPECT_FALSE(content.Read("../outside/secret.yaml"));
    EXPECT_FALSE(content.Read("templates"));
    // A file past the size limit is refused with its size, not as a file that is not there.
    std::ofstream(base / "content/templates/huge.yaml") << std::string(9u << 20, '#');
    EXPECT_FALSE(content.Read("templates/huge.yaml"));
    // The file is 9 << 20 bytes, which is 9437184; the reason has to state that size.
    EXPECT_NE(content.WhyUnreadable("templates/huge.yaml").find("is 9437184 bytes, more than"),
              std::string::npos);
    EXPECT_EQ(content.WhyUnreadable("templates/none.yaml"), "there is no such file");
    {
        // Instanced while playing, it is refused with the same reason.
        Engine engine;
        data::LevelLoader loader(engine,
                                 std::make_unique<data::DirectoryContent>((base / "content").string()));
        EXPECT_EQ(loader.Instantiate("templates/huge.yaml", Vec3(0.0f), Quat(1, 0, 0, 0), nullptr),
                  nullptr);
        // The file's own reason must reach the caller through LastError, as the null result alone
        // does not tell why.
        EXPECT_NE(loader.LastError().find("templates/huge.yaml\" cannot be read: it is 9437184 bytes"),
                  std::string::npos)
            << loader.LastError();
    }
    // The checks above are all EXPECT and not ASSERT, so a failed one still gets to this cleanup.
    fs::remove_all(base);
}

}  // namespace
}  // namespace tether::datatest
