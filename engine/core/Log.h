#pragma once
// The engine's log: messages and errors (no warning level). Lines go to
// standard error unless a capture is installed; tests install a LogCapture
// to assert on what was logged. Logging never throws and never stops the game.
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class LogLevel { Message, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Message(std::string_view text);
    static void Error(std::string_view text);
    // Captured lines are also echoed to standard error unless this is set
    // to false (echo is on by default, so a failing test shows its log).
    static void SetEcho(bool echo);
};

// Records every line logged while it exists (nests: the innermost wins).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    bool HasErrors() const;
    void Clear() { lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines;
    LogCapture* previous = nullptr;
};

}  // namespace qv
