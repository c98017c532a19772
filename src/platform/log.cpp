#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {

// A worker thread (remote configuration, asset reads) may log while the main thread does.
// The mutex is recursive so a sink that logs does not lock itself out.
std::recursive_mutex& LogMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

std::atomic<bool> enabled{true};

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

std::string FormatLine(LogLevel level, std::string_view message) {
  std::string line = "[";
  line += LevelName(level);
  line += "] ";
  line += message;
  return line;
}

bool Passes(LogLevel level) {
  if (enabled.load(std::memory_order_relaxed)) return true;
#ifndef NDEBUG
  // A developer build never loses a failure report, whatever the game switched off.
  return level != LogLevel::Info;
#else
  (void)level;
  return false;
#endif
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view message) {
  if (!Passes(level)) return;
  std::lock_guard lock(LogMutex());
  Sink& sink = CurrentSink();
  if (sink) {
    sink(level, std::string(message));
    return;
  }
  std::string line = FormatLine(level, message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

void SetEnabled(bool on) { enabled.store(on, std::memory_order_relaxed); }
bool Enabled() { return enabled.load(std::memory_order_relaxed); }

void SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  CurrentSink() = std::move(sink);
}

}  // namespace Log

LogCapture::LogCapture() {
  std::lock_guard lock(LogMutex());
  previous = std::move(CurrentSink());
  CurrentSink() = [this](LogLevel level, const std::string& message) {
    lines.push_back(FormatLine(level, message));
  };
}

LogCapture::~LogCapture() {
  std::lock_guard lock(LogMutex());
  CurrentSink() = std::move(previous);
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(LogMutex());
  for (const std::string& line : lines) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace eng
