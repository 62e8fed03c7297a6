// File format: a header line, one "key=value" line per preference, and an end line with the
// count, so a truncated or garbled file is recognised as damaged.
#include "engine/core/Prefs.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace tether {
namespace {
constexpr std::string_view kHeader = "tether-prefs 1";

bool ValidKey(std::string_view key) {
    if (key.empty() || key.size() > 256) return false;
    for (char c : key)
        if (c == '=' || c == '\n' || c == '\r' || c == '\0') return false;
    return true;
}

bool ParseInt(std::string_view text, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

Prefs::Prefs(std::filesystem::path directory)
    : _directory(std::move(directory)), _file(_directory / "prefs.txt") {
    std::error_code ec;
    std::filesystem::create_directories(_directory, ec);
    Load();
}

void Prefs::Reload() {
    _values.clear();
    Load();
}

void Prefs::Load() {
    std::ifstream in(_file, std::ios::binary);
    if (!in) return;  // first run: defaults
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();

    std::map<std::string, int, std::less<>> values;
    bool ok = false;
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    if (std::getline(lines, line) && line == kHeader) {
        while (std::getline(lines, line)) {
            if (line.rfind("end ", 0) == 0) {
                int count = -1;
                ok = ParseInt(std::string_view(line).substr(4), count) && count == n &&
                     !std::getline(lines, line);
                break;
            }
            auto eq = line.find('=');
            int v = 0;
            if (eq == std::string::npos || !ValidKey(line.substr(0, eq)) ||
                !ParseInt(std::string_view(line).substr(eq + 1), v))
                break;
            values[line.substr(0, eq)] = v;
            ++n;
        }
    }
    if (ok) {
        _values = std::move(values);
        return;
    }
    // Damaged: keep a copy for inspection and start from defaults.
    _damagedCopy = _file;
    _damagedCopy += ".damaged";
    std::error_code ec;
    std::filesystem::copy_file(_file, _damagedCopy,
                               std::filesystem::copy_options::overwrite_existing, ec);
    Log::Warning("preferences file ", _file.string(), " is damaged; using defaults (copy kept at ",
                 _damagedCopy.string(), ")");
}

void Prefs::Save() const {
    std::filesystem::path tmp = _file;
    tmp += ".tmp";
    {
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) {
            Log::Error("cannot write preferences to ", tmp.string());
            return;
        }
        std::string out(kHeader);
        out += '\n';
        for (auto& [k, v] : _values) out += k + "=" + std::to_string(v) + "\n";
        out += "end " + std::to_string(_values.size()) + "\n";
        bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        written &= std::fflush(f) == 0;
        std::fclose(f);
        if (!written) {
            Log::Error("cannot write preferences to ", tmp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, _file, ec);
    if (ec) Log::Error("cannot replace preferences file ", _file.string(), ": ", ec.message());
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    if (!ValidKey(key)) {
        Log::Error("preference key refused: '", key, "'");
        return;
    }
    _values[std::string(key)] = value;
    Save();
}

bool Prefs::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    Save();
}

void Prefs::DeleteAll() {
    _values.clear();
    Save();
}

}  // namespace tether
