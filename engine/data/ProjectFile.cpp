/*
 * Reads project settings from YAML over the values the caller already holds. LoadProjectSettings
 * fetches the text, ReadProjectSettings turns exceptions into errors, and ReadUnguarded does the
 * parsing, handing the navigation block to ReadNavigation. Layers are read ahead of the other keys
 * because collision pairs and navigation masks look layers up by name. Problems are collected
 * instead of ending the read at the first bad value, and the caller's settings are replaced only
 * when none was found.
 */
#include "engine/data/ProjectFile.h"

#include "engine/data/NearestName.h"
#include "engine/data/YamlRead.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace tether::data {

namespace {
// Uses %g so that limits read naturally in messages: 0.02 prints as "0.02" and 200 as "200", where
// std::to_string would pad both with zeros. Six significant digits always fit the buffer.
std::string FormatNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Unnamed layers are empty strings and are left out, so they are never offered as a suggestion.
std::vector<std::string> LayerNames(const ProjectSettings& p) {
    std::vector<std::string> names;
    for (auto& l : p.layerNames)
        if (!l.empty()) names.push_back(l);
    return names;
}

/// A list of layer names (or one name) as a mask.
std::optional<LayerMask> ReadLayers(const MapEntry& e, const std::string* f,
                                    const ProjectSettings& p, Diagnostics& diag) {
    std::vector<YAML::Node> items;
    if (e.value.IsScalar()) items.push_back(e.value);
    else if (e.value.IsSequence())
        for (const auto& n : e.value) items.push_back(n);
    else {
        diag.Error(e.valueWhere, "expected a list of layer names, found " + KindName(e.value));
        return std::nullopt;
    }
    LayerMask mask;
    bool ok = true;
    for (const auto& n : items) {
        // An item that is not a scalar has no name to look up, so it takes -1 and shares the error
        // path of an unknown name.
        const int layer = n.IsScalar() ? p.NameToLayer(n.Scalar()) : -1;
        if (layer < 0) {
            diag.Error(At(n, f, e.valueWhere),
                       "unknown layer " + KindName(n) +
                           (n.IsScalar() ? DidYouMean(n.Scalar(), LayerNames(p)) : ""));
            ok = false;
            continue;
        }
        mask.value |= LayerMask::Of(layer).value;
    }
    // The loop runs on after a bad name so that each one is reported, but a partial mask is never
    // returned. The caller then leaves its mask as it was.
    if (!ok) return std::nullopt;
    return mask;
}

/// The navigation block: layers the mesh reads, the walker's size, the grid.
void ReadNavigation(const MapEntry& block, const std::string* f, ProjectSettings& p,
                    Diagnostics& diag) {
    auto entries = ReadMap(block.value, f, block.valueWhere, diag, "navigation settings");
    if (!entries) return;
    // Values are written straight into p. That is acceptable because p is the working copy of
    // ReadUnguarded, which is dropped if any error was reported.
    NavigationSettings& nav = p.navigation;
    struct Number {
        const char* key;
        float* slot;
        float lo, hi;
    };
    // Each row ties a key to the float it fills and its inclusive range. The lower bound on
    // cellSize also keeps the border division below away from zero. A new number needs a row here
    // and its name in the suggestion list below.
    const Number numbers[] = {
        {"agentRadius", &nav.agentRadius, 0.01f, 10.0f},
        {"agentHeight", &nav.agentHeight, 0.01f, 20.0f},
        {"agentClimb", &nav.agentClimb, 0.0f, 10.0f},
        {"agentSlope", &nav.agentSlope, 0.0f, 89.0f},
        {"cellSize", &nav.cellSize, 0.02f, 2.0f},
        {"cellHeight", &nav.cellHeight, 0.02f, 2.0f},
    };
    for (auto& e : *entries) {
        if (e.key == "walkableLayers" || e.key == "obstacleLayers") {
            if (auto mask = ReadLayers(e, f, p, diag))
                (e.key == "walkableLayers" ? nav.walkableLayers : nav.obstacleLayers) = *mask;
            continue;
        }
        // Kept out of the table because it is an int and must be whole: 32 is accepted, 32.5 is
        // refused.
        if (e.key == "tileSize") {
            auto n = ParseNumber(e.value);
            if (!n || *n != static_cast<int>(*n) || *n < 8 || *n > 200)
                diag.Error(e.valueWhere,
                           "expected a whole number of cells from 8 to 200, found " +
                               KindName(e.value));
            else
                nav.tileSize = static_cast<int>(*n);
            continue;
        }
        // Stays null when no row matches, which marks the key as unknown.
        const Number* known = nullptr;
        for (const Number& n : numbers)
            if (e.key == n.key) known = &n;
        if (!known) {
            diag.Error(e.keyWhere, "unknown key \"" + e.key + "\" of navigation settings" +
                                       DidYouMean(e.key, {"walkableLayers", "obstacleLayers",
                                                          "agentRadius", "agentHeight",
                                                          "agentClimb", "agentSlope", "cellSize",
                                                          "cellHeight", "tileSize"}));
            continue;
        }
        auto n = ParseNumber(e.value);
        if (!n || *n < known->lo || *n > known->hi) {
            diag.Error(e.valueWhere, "expected a number from " + FormatNumber(known->lo) +
                                         " to " + FormatNumber(known->hi) + ", found " +
                                         KindName(e.value));
            continue;
        }
        *known->slot = static_cast<float>(*n);
    }
    // The walker must fit the grid: the tile and its border are stored in bytes.
    const int border = static_cast<int>(std::ceil(nav.agentRadius / nav.cellSize)) + 3;
    // Checked after the loop because the three values may come in any order or keep their earlier
    // settings. With radius 0.6 and cell size 0.25 the border is 3 + 3 = 6, so a tile of 200 needs
    // 212 cells and passes. With radius 10 the border is 43 and the same tile needs 286, which is
    // refused.
    if (nav.tileSize + 2 * border > 255)
        diag.Error(block.valueWhere, "tileSize plus the agent's border (" +
                                         std::to_string(2 * border) +
                                         " cells) must stay under 256 cells");
}

// May throw, so it is called through ReadProjectSettings. It returns false when the text does not
// parse, when the top level is not a readable map, or when any setting was refused.
bool ReadUnguarded(std::string_view text, const std::string& file, ProjectSettings& out,
                   DataErrors& errors) {
    // Marks hold a pointer to the file name, so it must be the interned copy and not the caller's
    // string.
    const std::string* f = InternFileName(file);
    Diagnostics diag(errors);
    auto doc = ParseYaml(text, f, diag);
    if (!doc) return false;
    auto entries = ReadMap(*doc, f, At(*doc, f, {f, 1, 1}), diag, "project settings");
    if (!entries) return false;
    // Work happens on a copy that starts from the caller's values. A key absent from the file
    // therefore keeps its value, and a refused file changes nothing in out.
    ProjectSettings p = out;
    // A time setting in seconds, inside the range the frame loop can run with.
    auto seconds = [&](const MapEntry& e, float& slot, double min, double max) {
        auto n = ParseNumber(e.value);
        if (!n) {
            diag.Error(e.valueWhere, "expected " + e.key + " in seconds, found " + KindName(e.value));
            return;
        }
        // Written as a negated "inside" test so that NaN, which fails every comparison, is refused
        // as well.
        if (!(*n >= min && *n <= max)) {
            diag.Error(e.valueWhere, e.key + " is " + FormatNumber(*n) + " s; it must be from " +
                                         FormatNumber(min) + " to " + FormatNumber(max) + " s");
            return;
        }
        slot = static_cast<float>(*n);
    };
    // Layers first: the collision pairs name them.
    for (auto& e : *entries) {
        if (e.key != "layers") continue;
        auto layers = ReadMap(e.value, f, e.valueWhere, diag, "layers (number: name)");
        if (!layers) continue;
        // A layers block replaces the whole table, so names from the caller's settings do not
        // linger beside those in the file.
        p.layerNames.fill({});
        std::set<std::string> names;
        for (auto& l : *layers) {
            // The map key arrives as text and is wrapped in a node so that ParseNumber can read it
            // like any value.
            auto n = ParseNumber(YAML::Node(l.key));
            // The bounds are tested before the cast, so the number fits an int and is a valid
            // index below. A key of 4.5 passes the bounds but differs from its cast, 4, and is
            // refused.
            if (!n || *n < 0 || *n > 31 || *n != static_cast<int>(*n)) {
                diag.Error(l.keyWhere,
                           "a layer number is a whole number from 0 to 31, not \"" + l.key + "\"");
                continue;
            }
            if (!l.value.IsScalar() || l.value.Scalar().empty()) {
                diag.Error(l.valueWhere, "expected a layer name, found " + KindName(l.value));
                continue;
            }
            // Layers are looked up by name, so one name on two numbers would be ambiguous. The
            // comparison is case-sensitive.
            if (!names.insert(l.value.Scalar()).second) {
                diag.Error(l.valueWhere, "layer name \"" + l.value.Scalar() + "\" is used twice");
                continue;
            }
            p.layerNames[static_cast<int>(*n)] = l.value.Scalar();
        }
    }
    for (auto& e : *entries) {
        if (e.key == "layers") continue;
        if (e.key == "tags") {
            if (!e.value.IsSequence()) {
                diag.Error(e.valueWhere, "expected a list of tags, found " + KindName(e.value));
                continue;
            }
            std::vector<std::string> tags;
            std::set<std::string> seen;
            for (const auto& t : e.value) {
                Where tw = At(t, f, e.valueWhere);
                if (!t.IsScalar() || t.Scalar().empty())
                    diag.Error(tw, "expected a tag name, found " + KindName(t));
                else if (!seen.insert(t.Scalar()).second)
                    diag.Error(tw, "tag \"" + t.Scalar() + "\" is listed twice");
                else
                    tags.push_back(t.Scalar());
            }
            // ObjectDesc starts with this tag, so a list without it would leave objects that name
            // no tag with an unknown one.
            if (!seen.count("Untagged"))
                diag.Error(e.valueWhere,
                           "the tags must include \"Untagged\", every object's default");
            p.tags = tags;
        } else if (e.key == "ignoreCollisions") {
            if (!e.value.IsSequence()) {
                diag.Error(e.valueWhere,
                           "expected a list of layer pairs [A, B], found " + KindName(e.value));
                continue;
            }
            // Starts again from "everything collides", so the pairs in the file are the complete
            // list of exceptions. Without the key, the matrix the caller passed in stays.
            p.collisionMatrix.fill(0xFFFFFFFFu);
            for (const auto& pair : e.value) {
                Where pw = At(pair, f, e.valueWhere);
                if (!pair.IsSequence() || pair.size() != 2) {
                    diag.Error(pw,
                               "expected a pair of layer names [A, B], found " + KindName(pair));
                    continue;
                }
                int layers[2];
                bool ok = true;
                // Both names are looked up even if the first fails, so a pair with two misspelt
                // layers gives two errors.
                for (std::size_t i = 0; i < 2; ++i) {
                    const YAML::Node n = pair[i];
                    layers[i] = n.IsScalar() ? p.NameToLayer(n.Scalar()) : -1;
                    if (layers[i] < 0) {
                        std::vector<std::string> names;
                        for (auto& l : p.layerNames)
                            if (!l.empty()) names.push_back(l);
                        diag.Error(At(n, f, pw),
                                   "unknown layer " + KindName(n) +
                                       (n.IsScalar() ? DidYouMean(n.Scalar(), names) : ""));
                        ok = false;
                    }
                }
                // Applied only when both names were found, since -1 is not a layer number.
                if (ok) p.SetLayersCollide(layers[0], layers[1], false);
            }
        } else if (e.key == "fixedDeltaTime") {
            seconds(e, p.fixedDeltaTime, kMinFixedDeltaTime, kMaxFixedDeltaTime);
        } else if (e.key == "maximumDeltaTime") {
            seconds(e, p.maximumDeltaTime, kMinFixedDeltaTime, kMaxMaximumDeltaTime);
        } else if (e.key == "gravity") {
            auto g = ParseFloats(e.value, 3, 3);
            if (!g) {
                diag.Error(e.valueWhere,
                           "expected gravity [x, y, z]: " + FloatsProblem(e.value, 3, 3, "gravity"));
                continue;
            }
            bool inside = true;
            // Stops at the first axis out of range, giving one error for the whole vector. The
            // limit applies to the magnitude, so -1000 and 1000 are both accepted.
            for (int i = 0; i < 3 && inside; ++i)
                if (std::abs((*g)[i]) > kMaxGravity) {
                    diag.Error(e.valueWhere, "gravity[" + std::to_string(i) + "] is " +
                                                 FormatNumber((*g)[i]) + " m/s²; it must be within " +
                                                 FormatNumber(kMaxGravity));
                    inside = false;
                }
            if (inside) p.gravity = Vec3((*g)[0], (*g)[1], (*g)[2]);
        } else if (e.key == "queriesHitTriggers") {
            auto b = ParseBool(e.value);
            if (!b)
                diag.Error(e.valueWhere, "expected true or false, found " + KindName(e.value));
            else
                p.queriesHitTriggers = *b;
        } else if (e.key == "referenceResolution") {
            auto r = ParseFloats(e.value, 2, 2);
            // Zero and negative sizes are refused along with lists of the wrong length.
            if (!r || (*r)[0] <= 0 || (*r)[1] <= 0)
                diag.Error(e.valueWhere,
                           "expected a size [width, height], found " + KindName(e.value));
            else
                p.referenceResolution = Vec2((*r)[0], (*r)[1]);
        } else if (e.key == "navigation") {
            ReadNavigation(e, f, p, diag);
        } else {
            diag.Error(e.keyWhere,
                       "unknown key \"" + e.key + "\" of project settings" +
                           DidYouMean(e.key, {"layers", "tags", "ignoreCollisions",
                                              "fixedDeltaTime", "maximumDeltaTime", "gravity",
                                              "queriesHitTriggers", "referenceResolution",
                                              "navigation"}));
        }
    }
    // Each value can be inside its own range and the pair still be wrong: a step of 0.1 with a
    // maximum of 0.05 is refused here, while equal values pass. It runs after the loop because
    // either key may come first or be absent, and it points at the top of the file since no single
    // line is to blame.
    if (p.fixedDeltaTime > p.maximumDeltaTime)
        diag.Error({f, 1, 1}, "fixedDeltaTime is longer than maximumDeltaTime");
    // Cross-checks and single values all report through diag, so this one test decides whether the
    // working copy is committed.
    if (diag.failed()) return false;
    out = p;
    return true;
}

}  // namespace

bool ReadProjectSettings(std::string_view text, const std::string& file, ProjectSettings& out,
                         DataErrors& errors) {
    // yaml-cpp reports some failures by throwing. Catching them here gives callers an ordinary
    // located error, placed at 1:1 because the exception's position is not used.
    try {
        return ReadUnguarded(text, file, out, errors);
    } catch (const std::exception& e) {
        errors.push_back({file, 1, 1, std::string("cannot read the file: ") + e.what()});
        return false;
    }
}

bool LoadProjectSettings(const ContentSource& content, ProjectSettings& out, DataErrors& errors) {
    // Content without the file is not an error at this level: out keeps the values it came with
    // and the call succeeds. A file that exists but cannot be read is refused.
    if (!content.Exists("project.yaml")) return true;
    auto text = content.Read("project.yaml");
    if (!text) {
        errors.push_back({"project.yaml", 1, 1, "cannot read the file"});
        return false;
    }
    return ReadProjectSettings(*text, "project.yaml", out, errors);
}

}  // namespace tether::data
