// Shared helpers for reading YAML level data: marks, parsing with limits, map walking with
// duplicate-key and unknown-key checks, scalars read strictly.
#pragma once

#include "engine/data/DataError.h"
#include "engine/data/LoadLimits.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tether::data {

/// Errors and budgets of one load.
class Diagnostics {
public:
    explicit Diagnostics(DataErrors& errors) : _errors(errors) {}
    void Error(const Where& where, std::string message);
    bool failed() const { return _failed; }
    std::size_t count() const { return _errors.size(); }
    /// Counts a YAML node read; false (with one error) once the load has read too many.
    bool CountNode(const Where& where);
    /// Counts objects about to be created; false (with one error) past the limit.
    bool CountObjects(const Where& where, std::size_t n);

private:
    DataErrors& _errors;
    bool _failed = false;
    bool _overBudget = false;
    std::size_t _nodes = 0;
    std::size_t _objects = 0;
};

Where At(const YAML::Node& node, const std::string* file, const Where& fallback = {});

/// How large a tree one file may build, counted before it is built: the items of one list
/// (or entries of one map), and the values of the whole file, an allowance and one more for
/// each kBytesPerNode bytes of it.
struct TreeLimits {
    std::size_t listItems = kMaxListItems;
    std::size_t nodeAllowance = kFileNodeAllowance;
};

/// Parses one YAML document; nothing (with an error) when the text is not YAML, holds a
/// second document, nests lists and maps deeper than kMaxYamlDepth, or would build a tree
/// larger than `limits` allow.
std::optional<YAML::Node> ParseYaml(std::string_view text, const std::string* file,
                                    Diagnostics& diag, const TreeLimits& limits = {});

/// The entries of a map, checked: keys are plain scalars, each appears once.
struct MapEntry {
    std::string key;
    YAML::Node value;
    Where keyWhere;
    Where valueWhere;
};
std::optional<std::vector<MapEntry>> ReadMap(const YAML::Node& node, const std::string* file,
                                             const Where& where, Diagnostics& diag,
                                             std::string_view what);

/// A readable name of a node's kind for messages: "a list", "a map", "text", "nothing".
std::string KindName(const YAML::Node& node);

std::optional<double> ParseNumber(const YAML::Node& node);
std::optional<bool> ParseBool(const YAML::Node& node);
/// A list of exactly `n` numbers (any of `counts` when given).
std::optional<std::vector<float>> ParseFloats(const YAML::Node& node, std::size_t minCount,
                                              std::size_t maxCount);
/// A number as a message shows it: "0", "-3e+38", "0.001".
std::string FormatNumber(double v);
/// Why ParseFloats refuses `node`, naming the element: "position[1] is NaN",
/// "position has 2 numbers, expected 3"; empty when it does not.
std::string FloatsProblem(const YAML::Node& node, std::size_t minCount, std::size_t maxCount,
                          std::string_view label);

}  // namespace tether::data
