// Debug log: lines go to the console and to any capture a test installs.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tether {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    template <class... A>
    static void Debug(A&&... a) { Write(LogLevel::Debug, Concat(std::forward<A>(a)...)); }
    template <class... A>
    static void Info(A&&... a) { Write(LogLevel::Info, Concat(std::forward<A>(a)...)); }
    template <class... A>
    static void Warning(A&&... a) { Write(LogLevel::Warning, Concat(std::forward<A>(a)...)); }
    template <class... A>
    static void Error(A&&... a) { Write(LogLevel::Error, Concat(std::forward<A>(a)...)); }

    /// Lines below this level are dropped from the console (captures still see them).
    static void SetConsoleLevel(LogLevel level);
    /// Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    template <class... A>
    static std::string Concat(A&&... a) {
        std::ostringstream out;
        (out << ... << a);
        return out.str();
    }
};

/// Collects log lines while alive (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;

private:
    int _sink;
    std::vector<Line> _lines;
};

}  // namespace tether
