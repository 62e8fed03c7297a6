#include "engine/data/YamlRead.h"

#include <charconv>
#include <cmath>
#include <set>

namespace tether::data {

void Diagnostics::Error(const Where& where, std::string message) {
    _failed = true;
    if (_errors.size() >= kMaxErrors) return;
    _errors.push_back({where.file ? *where.file : std::string("<text>"), where.line, where.column,
                       std::move(message)});
    if (_errors.size() == kMaxErrors)
        _errors.push_back({where.file ? *where.file : std::string("<text>"), where.line,
                           where.column, "too many errors; the rest are not shown"});
}

bool Diagnostics::CountNode(const Where& where) {
    if (++_nodes <= kMaxNodes) return true;
    if (!_overBudget)
        Error(where,
              "the file holds too many values (more than " + std::to_string(kMaxNodes) + ")");
    _overBudget = true;
    return false;
}

bool Diagnostics::CountObjects(const Where& where, std::size_t n) {
    _objects += n;
    if (_objects <= kMaxObjects) return true;
    if (!_overBudget)
        Error(where,
              "the file creates too many objects (more than " + std::to_string(kMaxObjects) + ")");
    _overBudget = true;
    return false;
}

Where At(const YAML::Node& node, const std::string* file, const Where& fallback) {
    if (!node.IsDefined()) return fallback;
    YAML::Mark m = node.Mark();
    if (m.line < 0 || m.column < 0) return fallback.file ? fallback : Where{file, 0, 0};
    return {file, m.line + 1, m.column + 1};
}

std::optional<YAML::Node> ParseYaml(std::string_view text, const std::string* file,
                                    Diagnostics& diag) {
    if (text.size() > kMaxFileBytes) {
        diag.Error({file, 1, 1},
                   "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return std::nullopt;
    }
    if (text.find('\0') != std::string_view::npos) {
        diag.Error({file, 1, 1}, "the file holds a NUL byte: not a text file");
        return std::nullopt;
    }
    try {
        return YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        Where w{file, e.mark.line >= 0 ? e.mark.line + 1 : 1,
                e.mark.column >= 0 ? e.mark.column + 1 : 1};
        diag.Error(w, "not valid YAML: " + e.msg);
    } catch (const std::exception& e) {
        diag.Error({file, 1, 1}, std::string("not valid YAML: ") + e.what());
    }
    return std::nullopt;
}

std::optional<std::vector<MapEntry>> ReadMap(const YAML::Node& node, const std::string* file,
                                             const Where& where, Diagnostics& diag,
                                             std::string_view what) {
    if (!node.IsMap()) {
        diag.Error(where,
                   "expected " + std::string(what) + " as a map of keys, found " + KindName(node));
        return std::nullopt;
    }
    std::vector<MapEntry> out;
    std::set<std::string> seen;
    bool ok = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const YAML::Node key = it->first;
        const YAML::Node value = it->second;
        Where kw = At(key, file, where);
        if (!diag.CountNode(kw)) return std::nullopt;
        if (!key.IsScalar()) {
            diag.Error(kw, "a key must be a plain name, found " + KindName(key));
            ok = false;
            continue;
        }
        if (!seen.insert(key.Scalar()).second) {
            diag.Error(kw, "key \"" + key.Scalar() + "\" appears twice");
            ok = false;
            continue;
        }
        out.push_back({key.Scalar(), value, kw, At(value, file, kw)});
    }
    if (!ok) return std::nullopt;
    return out;
}

std::string KindName(const YAML::Node& node) {
    switch (node.Type()) {
        case YAML::NodeType::Map:
            return "a map";
        case YAML::NodeType::Sequence:
            return "a list";
        case YAML::NodeType::Scalar:
            return "\"" + node.Scalar().substr(0, 40) + "\"";
        default:
            return "nothing";
    }
}

std::optional<double> ParseNumber(const YAML::Node& node) {
    if (!node.IsScalar()) return std::nullopt;
    std::string_view s = node.Scalar();
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.size() > 64) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> ParseBool(const YAML::Node& node) {
    if (!node.IsScalar()) return std::nullopt;
    const std::string& s = node.Scalar();
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

std::optional<std::vector<float>> ParseFloats(const YAML::Node& node, std::size_t minCount,
                                              std::size_t maxCount) {
    if (!node.IsSequence() || node.size() < minCount || node.size() > maxCount) return std::nullopt;
    std::vector<float> out;
    for (const auto& item : node) {
        auto v = ParseNumber(item);
        if (!v || std::abs(*v) > 3.0e38) return std::nullopt;
        out.push_back(static_cast<float>(*v));
    }
    return out;
}

}  // namespace tether::data
