/*
 * Writes log lines to standard error and appends them to the innermost capture, if one is
 * installed. The mutex guards the current capture, the echo flag and the appending of lines.
 * Captures form a chain through their previous pointers, which construction extends and
 * destruction unwinds.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace qv {
namespace {
std::mutex logMutex;
LogCapture* activeCapture = nullptr;
bool echo = true;

// Takes the mutex itself, so callers must not hold it: std::mutex is not recursive.
void Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(logMutex);
    if (activeCapture == nullptr || echo) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "[error] " : "",
                     static_cast<int>(text.size()), text.data());
    }
}
}  // namespace

void Log::Message(std::string_view text) {
    Write(LogLevel::Message, text);
    std::lock_guard lock(logMutex);
    if (activeCapture != nullptr) activeCapture->lines.push_back({LogLevel::Message, std::string(text)});
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
    std::lock_guard lock(logMutex);
    if (activeCapture != nullptr) activeCapture->lines.push_back({LogLevel::Error, std::string(text)});
}

void Log::SetEcho(bool value) {
    std::lock_guard lock(logMutex);
    echo = value;
}

LogCapture::LogCapture() {
    std::lock_guard lock(logMutex);
    // The destructor puts this one back, so nested captures must end in reverse order of creation.
    previous = activeCapture;
    activeCapture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex);
    activeCapture = previous;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines) {
        if (line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

bool LogCapture::HasErrors() const {
    for (const auto& line : lines) {
        if (line.level == LogLevel::Error) return true;
    }
    return false;
}

}  // namespace qv
