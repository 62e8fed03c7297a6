// Console and capture sinks for the debug log.
#include "engine/core/Log.h"

#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace tether {
namespace {
// Writes each log line to stderr when it reaches the console level, then passes it to the
// registered sinks whatever its level. LogCapture builds on that sink table: its constructor
// registers a callback that appends to its own lines, and its destructor removes it. The level,
// sink table, id counter and assertion handler are process-wide state shared by all callers.
LogLevel gConsoleLevel = LogLevel::Info;
std::map<int, Log::Sink>& Sinks() {
    static std::map<int, Log::Sink> sinks;
    return sinks;
}
int gNextSink = 1;
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
AssertHandler& Handler() {
    static AssertHandler h;
    return h;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (level >= gConsoleLevel) {
        // A string_view need not end in NUL, so the length is passed along with the pointer.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    // Sinks added during this call first see the next line.
    auto sinks = Sinks();  // a sink may remove itself
    for (auto& [id, sink] : sinks) sink(level, text);
}

void Log::SetConsoleLevel(LogLevel level) { gConsoleLevel = level; }

int Log::AddSink(Sink sink) {
    int id = gNextSink++;
    Sinks()[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) { Sinks().erase(id); }

LogCapture::LogCapture() {
    // The callback holds this object's address, so it must be unregistered before the lines go
    // away.
    _sink = Log::AddSink([this](LogLevel l, std::string_view t) {
        _lines.push_back({l, std::string(t)});
    });
}
LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : _lines) n += l.level == level;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : _lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Hands back the previous handler so that a caller can restore it later.
AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

// When an installed handler returns, execution goes on past the failed assertion; without one the
// process aborts.
void AssertFailed(const char* expr, const std::string& message, const char* file, int line) {
    if (Handler()) {
        Handler()(expr, message, file, line);
        return;
    }
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, expr, message.c_str());
    std::abort();
}

}  // namespace tether
