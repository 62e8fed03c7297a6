/*
 * Turns YAML text into a node tree under fixed limits, and offers the small readers that the rest
 * of the loader uses on that tree. ParseYaml runs its checks from cheap to costly: size, NUL
 * bytes, nesting, a second document, then for longer texts a counting pass over parser events, and
 * at last the real load. The nesting check has to come before both parser passes, as they recurse
 * into nested values. Diagnostics collects the errors and keeps running totals of values and
 * objects, so the limits hold over everything read with it. Positions in errors count from 1,
 * while yaml-cpp marks count from 0.
 */
#include "engine/data/YamlRead.h"

#include "engine/core/NumberText.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

namespace tether::data {
namespace {
// Lists and maps nested past the limit, found before the YAML reader recurses into them:
// flow brackets outside quotes and comments, and block levels by indentation.
bool CheckDepth(std::string_view text, const std::string* file, Diagnostics& diag) {
    // The nesting at a point is the number of open block levels plus the open brackets in `flow`.
    // This is a scan of characters, not a parse, so it needs no recursion of its own.
    int line = 1, column = 0, flow = 0;
    std::vector<int> indents;  // block levels open at the current line
    char quote = 0;
    bool comment = false, lineStart = true;
    int indent = 0;
    auto fail = [&](int depth) {
        diag.Error({file, line, column},
                   "lists and maps nested " + std::to_string(depth) + " deep here; the limit is " +
                       std::to_string(kMaxYamlDepth));
        return false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Advanced before the character is examined, so the first one on a line is column 1.
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
            comment = false;
            lineStart = true;
            indent = 0;
            // A double quote stays open across lines, so brackets in the later lines of such a
            // text are still not counted.
            if (quote == '\'') quote = 0;  // single-quoted scalars rarely span lines here
            continue;
        }
        if (comment) continue;
        if (quote) {
            // A backslash in double quotes takes the next character with it, so \" does not end
            // the text.
            if (c == '\\' && quote == '"')
                ++i, ++column;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (lineStart) {
            if (c == ' ') {
                ++indent;
                continue;
            }
            lineStart = false;
            // Comment lines leave the levels alone, and inside brackets indentation carries no
            // structure, so neither touches the stack.
            if (c != '#' && flow == 0) {
                while (!indents.empty() && indents.back() >= indent) indents.pop_back();
                // Levels at the same or deeper indentation were closed just before, so siblings do
                // not add up: with 0, 2, 4 open, a line at 2 leaves 0, 2.
                indents.push_back(indent);
                if (static_cast<int>(indents.size()) > kMaxYamlDepth)
                    return fail(static_cast<int>(indents.size()));
            }
        }
        if (c == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
            comment = true;
        } else if ((c == '"' || c == '\'') &&
                   (i == 0 || std::string_view(" \t:[{,-").find(text[i - 1]) !=
                                  std::string_view::npos)) {
            // Opens a quote only after a blank or a YAML delimiter, so the apostrophe in a plain
            // word like don't does not hide what follows it.
            quote = c;
        } else if (c == '[' || c == '{') {
            // Block and bracket levels share one limit, since both make the parser recurse.
            if (static_cast<int>(indents.size()) + ++flow > kMaxYamlDepth)
                return fail(static_cast<int>(indents.size()) + flow);
        } else if ((c == ']' || c == '}') && flow > 0) {
            // The test for flow > 0 above keeps a stray closing bracket from taking the count
            // below zero, which would hide later nesting.
            --flow;
        } else if (c == '-' && flow == 0 && i + 1 < text.size() && text[i + 1] == ' ') {
            // "- - - x": each dash opens a level inside the line.
            indents.push_back(indent + column);
            // For "- - - x" at the margin the stack now holds 0, 1, 3, 5: the line's own level and
            // one per dash.
            if (static_cast<int>(indents.size()) > kMaxYamlDepth)
                return fail(static_cast<int>(indents.size()));
        }
    }
    return true;
}

// The size of the tree a document would build, read from the YAML reader's events before
// any node exists: a list (or map) longer than its limit, or more nodes than the file's
// length allows, stops the reading at the value that goes past the limit.
class TreeSizeCheck : public YAML::EventHandler {
public:
    // Thrown out of the event callbacks to stop the parser midway; ParseYaml catches it and turns
    // it into an error.
    struct TooLarge {
        YAML::Mark at;
        std::string message;
    };

    // The node limit grows with the file: a fixed allowance plus one node per kBytesPerNode bytes,
    // rounded down.
    TreeSizeCheck(std::size_t fileBytes, const TreeLimits& limits)
        : _maxItems(limits.listItems),
          _maxNodes(limits.nodeAllowance + fileBytes / kBytesPerNode) {}

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t) override { Value(mark); }
    // An alias counts as one value here, whatever the size of the part it repeats.
    // Diagnostics::CountNode charges the repeated content when it is read.
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override { Value(mark); }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                  const std::string&) override {
        Value(mark);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                         YAML::EmitterStyle::value) override {
        // Counted before the list is opened, so that it counts as a child of its parent and not of
        // itself. Maps do the same.
        Value(mark);
        _open.push_back({mark, false, 0});
    }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                    YAML::EmitterStyle::value) override {
        Value(mark);
        _open.push_back({mark, true, 0});
    }
    void OnSequenceEnd() override { _open.pop_back(); }
    void OnMapEnd() override { _open.pop_back(); }

private:
    // One list or map whose end has not been seen yet. Start and end events come in pairs, so the
    // top of the stack is the parent of the next value.
    struct Open {
        YAML::Mark start;
        bool map;
        std::size_t children;  // a map's keys and values, a list's items
    };

    void Value(const YAML::Mark& mark) {
        if (++_nodes > _maxNodes)
            throw TooLarge{mark, "the file holds more than " + std::to_string(_maxNodes) +
                                     " values, the most a file of its size may hold"};
        // The root value has no parent to charge.
        if (_open.empty()) return;
        Open& parent = _open.back();
        ++parent.children;
        // A map reports keys and values alike, so children are halved, rounding up: the fifth
        // child is the third key and gives (5 + 1) / 2 = 3. An entry over the limit is thus caught
        // at its key, before its value is parsed.
        const std::size_t items = parent.map ? (parent.children + 1) / 2 : parent.children;
        if (items > _maxItems)
            throw TooLarge{mark, std::string(parent.map ? "the map" : "the list") +
                                     " that starts at " + std::to_string(parent.start.line + 1) +
                                     ":" + std::to_string(parent.start.column + 1) +
                                     " has more than " + std::to_string(_maxItems) +
                                     (parent.map ? " entries" : " items")};
    }

    std::size_t _maxItems;
    std::size_t _maxNodes;
    std::size_t _nodes = 0;
    std::vector<Open> _open;
};

// Where a second document begins: a "---" after content, or content after a "..." end
// marker (markers count only at the start of a line, as YAML has it). Found in the text,
// because the YAML reader's own loop over documents can spin forever on broken input.
std::optional<Where> SecondDocument(std::string_view text, const std::string* file) {
    bool content = false, ended = false;
    int line = 0;
    // The marker must be followed by a blank or the end of the line, so "----" and "---x" are
    // ordinary content.
    auto marker = [](std::string_view l, std::string_view m) {
        return l.starts_with(m) && (l.size() == m.size() || l[m.size()] == ' ' ||
                                    l[m.size()] == '\t' || l[m.size()] == '\r');
    };
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t nl = text.find('\n', pos);
        std::string_view l = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++line;
        if (marker(l, "---")) {
            if (content || ended) return Where{file, line, 1};
            // Content may follow on the marker's own line, as in "--- a", and a comment there does
            // not count.
            std::size_t rest = l.find_first_not_of(" \t\r", 3);
            if (rest != std::string_view::npos && l[rest] != '#') content = true;
            continue;
        }
        if (marker(l, "...")) {
            // A "..." before any content closes nothing, so a document may still follow it.
            ended = ended || content;
            content = false;
            continue;
        }
        std::size_t first = l.find_first_not_of(" \t\r");
        // Blank lines, comments and % directives at the first column belong to no document, so
        // they may also follow the end marker.
        if (first == std::string_view::npos || l[first] == '#' || (first == 0 && l[0] == '%'))
            continue;
        if (ended) return Where{file, line, 1};
        content = true;
    }
    return std::nullopt;
}
}  // namespace

// Marks the load as failed before the limit is tested, so an error whose text is dropped still
// counts as a failure. The file name is copied, and a null file is shown as "<text>".
void Diagnostics::Error(const Where& where, std::string message) {
    _failed = true;
    if (_errors.size() >= kMaxErrors) return;
    _errors.push_back({where.file ? *where.file : std::string("<text>"), where.line, where.column,
                       std::move(message)});
    // Adds one closing notice, so the list ends at kMaxErrors + 1 entries and the test above turns
    // away whatever comes later.
    if (_errors.size() == kMaxErrors)
        _errors.push_back({where.file ? *where.file : std::string("<text>"), where.line,
                           where.column, "too many errors; the rest are not shown"});
}

// Charges one value to the budget; false tells the caller to stop. Content reached through several
// aliases is charged at each visit, which limits a small file that repeats large parts of itself.
bool Diagnostics::CountNode(const Where& where) {
    if (++_nodes <= kMaxNodes) return true;
    if (!_overBudget)
        Error(where,
              "the file holds too many values (more than " + std::to_string(kMaxNodes) + ")");
    _overBudget = true;
    return false;
}

// Takes a whole group of n objects at once. The over-budget flag is shared with CountNode, so
// whichever limit is passed first gives the one message, though both calls still return false.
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

// A nullopt from here comes with an error in `diag`. An empty text is not an error: it loads as a
// null node, and the caller decides whether that will do.
std::optional<YAML::Node> ParseYaml(std::string_view text, const std::string* file,
                                    Diagnostics& diag, const TreeLimits& limits) {
    if (text.size() > kMaxFileBytes) {
        diag.Error({file, 1, 1},
                   "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return std::nullopt;
    }
    if (text.find('\0') != std::string_view::npos) {
        diag.Error({file, 1, 1}, "the file holds a NUL byte: not a text file");
        return std::nullopt;
    }
    if (!CheckDepth(text, file, diag)) return std::nullopt;
    try {
        if (auto second = SecondDocument(text, file)) {
            diag.Error(*second, "a second YAML document starts here; a file holds one document");
            return std::nullopt;
        }
        std::string copy(text);
        // The densest YAML makes under two values per byte and needs two bytes per item of a
        // list or map, so a shorter file cannot reach either limit and is not counted.
        if (text.size() > std::min(limits.nodeAllowance / 2, limits.listItems * 2)) {
            // A pass over the parser's events that stores no nodes, so an oversized file is
            // refused before memory is spent on its tree. Malformed YAML may already throw here
            // and is caught by the same handlers as for the load.
            std::istringstream in(copy);
            YAML::Parser parser(in);
            TreeSizeCheck check(text.size(), limits);
            parser.HandleNextDocument(check);
        }
        return YAML::Load(copy);
    } catch (const TreeSizeCheck::TooLarge& e) {
        diag.Error({file, e.at.line >= 0 ? e.at.line + 1 : 1,
                    e.at.column >= 0 ? e.at.column + 1 : 1},
                   e.message);
    } catch (const YAML::DeepRecursion& e) {
        // DeepRecursion derives from YAML::Exception, so its handler must stay ahead of the
        // general one or it would not be reached. A negative mark becomes position 1.
        Where w{file, e.mark.line >= 0 ? e.mark.line + 1 : 1,
                e.mark.column >= 0 ? e.mark.column + 1 : 1};
        diag.Error(w, "lists and maps nested too deeply for the YAML reader");
    } catch (const YAML::Exception& e) {
        Where w{file, e.mark.line >= 0 ? e.mark.line + 1 : 1,
                e.mark.column >= 0 ? e.mark.column + 1 : 1};
        diag.Error(w, "not valid YAML: " + e.msg);
    } catch (const std::exception& e) {
        diag.Error({file, 1, 1}, std::string("not valid YAML: ") + e.what());
    }
    return std::nullopt;
}

// Splits a map into entries with their positions, for callers that then match the keys. `what`
// names the expected thing in the message. Bad keys are reported together, and one of them refuses
// the whole map.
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
        // Charges the key; the value is charged when it is read in its turn. False ends the loop
        // at once, as the budget is spent.
        if (!diag.CountNode(kw)) return std::nullopt;
        if (!key.IsScalar()) {
            diag.Error(kw, "a key must be a plain name, found " + KindName(key));
            ok = false;
            continue;
        }
        // yaml-cpp keeps both pairs of a repeated key, so the repeat has to be found here;
        // otherwise it would depend on the caller which of the two values counts.
        if (!seen.insert(key.Scalar()).second) {
            diag.Error(kw, "key \"" + key.Scalar() + "\" appears twice");
            ok = false;
            continue;
        }
        // A value without a position of its own is reported at its key.
        out.push_back({key.Scalar(), value, kw, At(value, file, kw)});
    }
    if (!ok) return std::nullopt;
    return out;
}

// Describes a node for "found ..." messages. Scalars are quoted and cut to 40 bytes so that a long
// text cannot flood the error; null and undefined nodes both read "nothing".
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

// The whole text must be a finite number: "3m", NaN and infinities give nullopt, so callers can
// compare and round the result without testing for them. One leading plus sign is removed first,
// so "+1.5" reads as 1.5.
std::optional<double> ParseNumber(const YAML::Node& node) {
    if (!node.IsScalar()) return std::nullopt;
    std::string_view s = node.Scalar();
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.size() > 64) return std::nullopt;
    double v = 0;
    auto [end, ec] = ReadDouble(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Accepts just these two lower-case words; "yes", "on" and "True" are refused.
std::optional<bool> ParseBool(const YAML::Node& node) {
    if (!node.IsScalar()) return std::nullopt;
    const std::string& s = node.Scalar();
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

// Keeps six significant digits: 0.25 stays "0.25" and 1234567 becomes "1.23457e+06".
std::string FormatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Explains why ParseFloats refused a node, so its tests must stay in step with that function's.
// Reports the first problem found, or empty text when there is none.
std::string FloatsProblem(const YAML::Node& node, std::size_t minCount, std::size_t maxCount,
                          std::string_view label) {
    const std::string name = label.empty() ? std::string("the list") : std::string(label);
    if (!node.IsSequence())
        return name + " is a list of numbers, found " + KindName(node);
    auto count = [](std::size_t n) {
        return std::to_string(n) + (n == 1 ? " number" : " numbers");
    };
    if (node.size() < minCount || node.size() > maxCount)
        return name + " has " + count(node.size()) + ", expected " +
               (minCount == maxCount ? std::to_string(minCount)
                                     : std::to_string(minCount) + " to " + std::to_string(maxCount));
    std::size_t i = 0;
    for (const auto& item : node) {
        // Elements count from 0: without a label the third is "item 2", with the label "size" it
        // is "size[2]".
        const std::string element = label.empty() ? "item " + std::to_string(i++)
                                                  : name + "[" + std::to_string(i++) + "]";
        if (!item.IsScalar()) return element + " is " + KindName(item) + ", not a number";
        std::string_view s = item.Scalar();
        std::string lower;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes beyond ASCII can have as plain char.
        for (char c : s) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == ".nan" || lower == "nan") return element + " is NaN";
        if (lower.find("inf") != std::string::npos) return element + " is infinite";
        auto v = ParseNumber(item);
        if (!v) {
            // ParseNumber does not say why it failed, so the text is parsed once more to tell a
            // number that overflows, such as 1e999, from one that is no number.
            double parsed = 0;
            std::string_view t = s.starts_with('+') ? s.substr(1) : s;
            auto [end, ec] = ReadDouble(t.data(), t.data() + t.size(), parsed);
            if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(parsed)))
                return element + " is too large";
            return element + " is not a number: " + KindName(item);
        }
        // A value like 1e39 is a valid double but is beyond what ParseFloats accepts for a float.
        if (std::abs(*v) > 3.0e38) return element + " is too large";
    }
    return {};
}

// All or nothing: one bad element refuses the list. Both counts are inclusive, so a caller that
// allows 2 to 4 numbers but not 3 must test the size itself, as the curve reader does.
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
