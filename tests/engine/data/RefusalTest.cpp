// Bad level data is refused whole, before anything is created, and each mistake is reported
// at its file, line and column with what was expected.
#include "engine/core/Scene.h"
#include "engine/data/SceneText.h"
#include "tests/engine/data/TestComponents.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

namespace tether::datatest {
namespace {

// Runs a table of malformed level texts through the loader, one test per row. A row holds the
// text, the template files it may refer to, the position an error must start with and a piece of
// that error's message. The single test body loads the text and looks for one error that matches
// both. Short texts stand in the row itself, while helper functions build the long and deep ones,
// whose expected positions follow from their shape. Lines and columns count from 1, so a change to
// a helper's wording or indentation moves the positions expected by the rows that use it.
struct Refusal {
    const char* name;
    std::string yaml;
    std::map<std::string, std::string> files;
    std::string where;     // "file:line:column"
    std::string fragment;  // part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Refusal. Without it a failing row would be printed as a dump of the struct's raw bytes. The yaml
// is left out because some rows hold more than 100000 characters.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

std::string Component(const std::string& fields) {
    return "objects:\n  - components:\n      - type: Target\n" + fields;
}

// The engine fixture already brings in ::testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would add a second Test base and make the class ambiguous.
class RefusalTest : public test::EngineFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, IsReportedWhereItIsAndCreatesNothing) {
    const Refusal& c = GetParam();
    // Both names must be in place before the load. The rows with "Playr" and "Bal" expect the
    // suggestions "Player" and "Ball", which come from these project lists.
    engine().project().layerNames[8] = "Player";
    engine().project().tags.push_back("Ball");
    auto r = data::LoadSceneFromString(engine(), c.yaml, c.files);
    // Two checks, because an object could be left in the scene without being listed among the
    // returned roots. They are EXPECTs, so a row that fails here still goes on to its error check.
    // The ASSERT after them stops a row that reported nothing, where the search below would have
    // nothing to look at.
    EXPECT_TRUE(r.roots.empty());
    EXPECT_EQ(scene().ObjectCount(), 0u);
    ASSERT_FALSE(r.errors.empty()) << c.name;
    bool found = false;
    // Position and fragment must match in the same error, but further errors beside it do not fail
    // the row. Calling rfind with start 0 and comparing with 0 tests for a prefix. The ": " added
    // to the position ends the column number, so an expected "4:1" cannot match an error at
    // "4:17". The fragment is sought in the message alone, so text in a file name cannot satisfy
    // it.
    for (auto& e : r.errors)
        found |= e.ToString().rfind(c.where + ": ", 0) == 0 &&
                 e.message.find(c.fragment) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": expected " << c.where << ": ..." << c.fragment << "\ngot:\n"
                       << r.ErrorText();
}

const std::map<std::string, std::string> kLoop{
    {"templates/a.yaml", "name: A\nchildren:\n  - template: templates/b.yaml\n"},
    {"templates/b.yaml", "name: B\nchildren:\n  - template: templates/a.yaml\n"},
    {"templates/self.yaml", "name: Self\nchildren:\n  - template: templates/self.yaml\n"},
    {"templates/plain.yaml", "name: Plain\n"},
};

std::string Nested(int depth) {
    std::string y = "objects:\n  - name: N0\n";
    std::string indent = "    ";
    for (int i = 1; i < depth; ++i) {
        y += indent + "children:\n" + indent + "  - name: N" + std::to_string(i) + "\n";
        indent += "    ";
    }
    return y;
}

/// `n` copies of `item` with `separator` between them.
std::string Repeated(const std::string& item, int n, const std::string& separator) {
    // Nothing is added before the first item or after the last, and n of 0 gives an empty string.
    // Item k, counted from 0, therefore starts k times the combined length of item and separator
    // after the first. In the "_weights" row the first 0 is at column 20 and each takes two
    // columns, so item 10000, the first past the cap, is at 20 + 20000 = 20020.
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? separator : "") + item;
    return out;
}

std::map<std::string, std::string> FanOut() {
    // Ten of ten of ten ... : a small file that would make a million objects.
    std::map<std::string, std::string> files;
    for (int i = 0; i < 6; ++i) {
        std::string y = "name: T" + std::to_string(i) + "\nchildren:\n";
        // The last template keeps a bare "children:" with nothing under it, which ends the chain.
        // Without this condition it would name templates/t6.yaml, which is not in the map.
        if (i < 5)
            for (int k = 0; k < 10; ++k)
                y += "  - template: templates/t" + std::to_string(i + 1) + ".yaml\n";
        files["templates/t" + std::to_string(i) + ".yaml"] = y;
    }
    return files;
}

// An unknown or repeated key is reported at the key, and a bad value where the value starts: "nam"
// at column 6, "Playr" at column 22. For position, rotation and scale lists the column is that of
// the opening bracket, and the message carries the index of the bad element. Row names become test
// names through the lambda at the end, so they must stay distinct after that conversion.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        Refusal{"unknown type",
                "objects:\n  - name: A\n    components:\n      - type: Targt\n",
                {},
                "<text>:4:15",
                "unknown component type \"Targt\" (did you mean \"Target\"?)"},
        Refusal{"unknown field",
                Component("        _sped: 2\n"),
                {},
                "<text>:4:9",
                "unknown field \"_sped\" of Target (did you mean \"_speed\"?)"},
        Refusal{"unknown object key",
                "objects:\n  - {nam: A}\n",
                {},
                "<text>:2:6",
                "unknown key \"nam\" of an object (did you mean \"name\"?)"},
        Refusal{"unknown layer",
                "objects:\n  - {name: A, layer: Playr}\n",
                {},
                "<text>:2:22",
                "unknown layer \"Playr\" (did you mean \"Player\"?)"},
        Refusal{"unknown tag",
                "objects:\n  - {name: A, tag: Bal}\n",
                {},
                "<text>:2:20",
                "unknown tag \"Bal\" (did you mean \"Ball\"?)"},
        Refusal{"unknown operation",
                Component("        _onPing: [{target: ., component: Target, call: Pong}]\n"),
                {},
                "<text>:4:56",
                "unknown operation \"Pong\" of Target (did you mean \"Ping\"?)"},
        Refusal{"unknown object operation",
                Component("        _onPing: [{target: ., call: SetActiv, args: [true]}]\n"),
                {},
                "<text>:4:37",
                "(did you mean \"SetActive\"?)"},
        Refusal{"unknown enum value",
                Component("        _mode: Chace\n"),
                {},
                "<text>:4:16",
                "expected a Mode (Idle, Chase, Flee), found \"Chace\" (did you mean \"Chase\"?)"},
        Refusal{"text for a number",
                Component("        _speed: fast\n"),
                {},
                "<text>:4:17",
                "expected a number, found \"fast\""},
        Refusal{"not a number",
                Component("        _speed: .nan\n"),
                {},
                "<text>:4:17",
                "expected a number"},
        Refusal{"short vector",
                Component("        _offset: [1, 2]\n"),
                {},
                "<text>:4:18",
                "expected a list of 3 numbers"},
        Refusal{"fraction for a whole number",
                Component("        _count: 1.5\n"),
                {},
                "<text>:4:17",
                "expected a whole number"},
        Refusal{"yes for a bool",
                Component("        _flag: yes\n"),
                {},
                "<text>:4:16",
                "expected true or false"},
        Refusal{"duplicate key",
                "objects:\n  - {name: A, name: B}\n",
                {},
                "<text>:2:15",
                "key \"name\" appears twice"},
        Refusal{"placed Transform",
                "objects:\n  - components: [{type: Transform}]\n",
                {},
                "<text>:2:25",
                "every object has its Transform"},
        Refusal{"unresolved object",
                "objects:\n  - name: Ball\n  - components:\n      - type: Target\n        _other: "
                "/Bal\n",
                {},
                "<text>:5:17",
                "unresolved reference \"/Bal\": no object \"Bal\" under \"/\" (did you mean "
                "\"Ball\"?)"},
        Refusal{"ambiguous path",
                "objects:\n  - name: Ball\n  - name: Ball\n  - components:\n      - type: Target\n "
                "       _other: /Ball\n",
                {},
                "<text>:6:17",
                "ambiguous reference \"/Ball\": 2 objects are named \"Ball\" under \"/\""},
        Refusal{"missing component",
                "objects:\n  - name: Ball\n  - components:\n      - type: Target\n        "
                "_probeRef: /Ball\n",
                {},
                "<text>:5:20",
                "\"Ball\" has no Probe"},
        Refusal{"relative path above the scene",
                Component("        _other: ../../X\n"),
                {},
                "<text>:4:17",
                "climbs above the scene's root"},
        Refusal{"unresolved listener target",
                Component("        _onPing: [{target: /Nowhere, call: SetActive, args: [true]}]\n"),
                {},
                "<text>:4:28",
                "no object \"Nowhere\""},
        Refusal{"argument count",
                Component("        _onPing: [{target: ., component: Target, call: SetValue, args: "
                          "[1, 2]}]\n"),
                {},
                "<text>:4:72",
                "takes (float), 1 argument(s), not 2"},
        Refusal{"argument type",
                Component("        _onPing: [{target: ., component: Target, call: SetValue, args: "
                          "[high]}]\n"),
                {},
                "<text>:4:73",
                "expected a number, found \"high\""},
        Refusal{"event arguments that do not fit",
                Component("        _onValue: [{target: ., component: Target, call: Hit}]\n"),
                {},
                "<text>:4:57",
                "operation \"Hit\" takes (GameObject) but the event passes (float)"},
        Refusal{"path leaving content",
                Component("        _spawn: ../secret.yaml\n"),
                {},
                "<text>:4:17",
                "leaves content/"},
        Refusal{"absolute path",
                Component("        _spawn: /etc/passwd.yaml\n"),
                {},
                "<text>:4:17",
                "is absolute"},
        Refusal{"missing asset",
                Component("        _picture: images/none.png\n"),
                {},
                "<text>:4:19",
                "no asset file \"images/none.png\""},
        Refusal{"instance leaving content",
                "objects:\n  - template: ../x.yaml\n",
                {},
                "<text>:2:15",
                "leaves content/"},
        Refusal{"missing template",
                "objects:\n  - template: templates/none.yaml\n",
                {},
                "<text>:2:15",
                "no template file"},
        Refusal{"template including itself", "objects:\n  - template: templates/self.yaml\n", kLoop,
                "templates/self.yaml:3:15",
                "includes itself (templates/self.yaml -> templates/self.yaml)"},
        Refusal{"templates including each other", "objects:\n  - template: templates/a.yaml\n",
                kLoop, "templates/b.yaml:3:15",
                "includes itself (templates/a.yaml -> templates/b.yaml -> templates/a.yaml)"},
        Refusal{"override of a missing component",
                "objects:\n  - template: templates/plain.yaml\n    overrides:\n      - component: "
                "Target\n        _speed: 2\n",
                kLoop, "<text>:4:20", "has no Target to override"},
        Refusal{
            "override of a missing object",
            "objects:\n  - template: templates/plain.yaml\n    overrides:\n      - object: Arm\n",
            kLoop, "<text>:4:17", "no object \"Arm\""},
        Refusal{"not YAML", "objects: [\n", {}, "<text>:2:1", "not valid YAML"},
        Refusal{"nesting too deep",
                Nested(70),
                {},
                "<text>:130:261",
                "objects nested deeper than 64 levels"},
        Refusal{"too many objects", "objects:\n  - template: templates/t0.yaml\n", FanOut(),
                "templates/t0.yaml:6:15", "too many objects"},
        // The element at fault is named, not just the shape of the whole value.
        Refusal{"NaN in a position", "objects:\n  - position: [1, .nan, 0]\n", {}, "<text>:2:15",
                "position[1] is NaN"},
        Refusal{"infinity in a position", "objects:\n  - position: [.inf, 0, 0]\n", {},
                "<text>:2:15", "position[0] is infinite"},
        Refusal{"text in a rotation", "objects:\n  - rotation: [0, left, 0]\n", {}, "<text>:2:15",
                "rotation[1] is not a number: \"left\""},
        Refusal{"short position", "objects:\n  - position: [1, 2]\n", {}, "<text>:2:15",
                "position has 2 numbers, expected 3"},
        Refusal{"position out of the world", "objects:\n  - position: [0, 0, 3e38]\n", {},
                "<text>:2:15", "position[2] is 3e+38: a position lies within 100000"},
        Refusal{"NaN in a vector field", Component("        _offset: [0, .nan, 0]\n"), {},
                "<text>:4:18", "item 1 is NaN"},
        // A scale of zero or below leaves bodies that nothing can touch.
        Refusal{"zero scale", "objects:\n  - scale: 0\n", {}, "<text>:2:12",
                "scale is 0: a scale is from 0.001 to 10000"},
        Refusal{"negative scale axis", "objects:\n  - scale: [1, -2, 1]\n", {}, "<text>:2:12",
                "scale[1] is -2: a scale is from 0.001 to 10000"},
        Refusal{"huge scale", "objects:\n  - scale: 3e38\n", {}, "<text>:2:12",
                "scale is 3e+38"},
        Refusal{"second document", "objects:\n  - name: A\n---\nobjects:\n  - name: B\n", {},
                "<text>:3:1", "a second YAML document starts here"},
        Refusal{"an event with more listeners than a call can run",
                [] {
                    // 1001 listeners is one more than an event may call, yet far below the 10000
                    // items a list may hold, so the listener limit is the one that answers. The
                    // error is expected at column 18, the opening bracket, since the list as a
                    // whole is at fault.
                    std::string listeners;
                    for (int i = 0; i < 1001; ++i)
                        listeners += std::string(i ? ", " : "") +
                                     "{target: ., call: SetActive, args: [true]}";
                    return Component("        _onPing: [" + listeners + "]\n");
                }(),
                {}, "<text>:4:18", "an event with 1001 listeners; one event calls at most 1000"},
        // Long lists are refused before the file's tree is built, at the item past the cap.
        Refusal{"a list past the item cap",
                Component("        _weights: [" + Repeated("0", 10001, ",") + "]\n"), {},
                "<text>:4:20020", "the list that starts at 4:19 has more than 10000 items"},
        Refusal{"a map past the entry cap",
                "objects:\n  - {" + Repeated("k: 0", 10001, ", ") + "}\n", {},
                // entry 10000's key: "  - {" then 10000 entries of "k: 0, "
                "<text>:2:" + std::to_string(6 + 10000 * 6),
                "the map that starts at 2:5 has more than 10000 entries"},
        Refusal{"more values than the file's length allows",
                // 60 lists of 1000 items in 120369 bytes may hold 40000 + 120369 / 64 = 41880
                // values; the 41881st (the root map, its key and the outer list come first,
                // then 1001 per line) is item 835 of line 43.
                "objects:\n" + Repeated("  - [" + Repeated("0", 1000, ",") + "]", 60, "\n") +
                    "\n",
                {}, "<text>:43:1676", "the file holds more than 41880 values"},
        Refusal{"flow lists nested far too deep",
                "objects:\n  - name: A\n    position: " + std::string(100000, '[') +
                    std::string(100000, ']') + "\n",
                {}, "<text>:3:268", "nested 257 deep here; the limit is 256"},
        Refusal{"block maps nested far too deep",
                [] {
                    // Each line opens a map one space deeper than the line before, and the root
                    // map counts as depth 1, so line n is at depth n and its key at column n. The
                    // first line past the limit of 256 is 257, at column 257. The 2000 levels go
                    // far beyond that, so the position shows that the first excess level is
                    // reported.
                    std::string y = "objects:\n";
                    for (int i = 0; i < 2000; ++i) y += std::string(i + 1, ' ') + "a:\n";
                    return y;
                }(),
                {}, "<text>:257:257", "the limit is 256"}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        // GoogleTest accepts letters, digits and underscores in these names and rejects
        // duplicates. Other characters become underscores, so "not a number" runs as
        // "not_a_number", and two row names that differ just in spaces or punctuation would clash.
        // The cast matters because isalnum is undefined for a negative char.
        std::string n;
        for (char ch : std::string(info.param.name))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

}  // namespace
}  // namespace tether::datatest
