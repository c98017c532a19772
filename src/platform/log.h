// Logging for the engine and the game. One global switch turns the log off; warnings and
// errors stay on in debug builds so a developer never loses a failure report.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

// The global switch ("engine log enabled"). Off drops Info; in debug builds Warning and Error
// still pass.
void SetEnabled(bool enabled);
bool Enabled();

// A sink receives every line that passes the switch. Tests install one to read the log; the
// default sink writes to stderr. Passing nullptr restores the default.
using Sink = std::function<void(LogLevel, const std::string&)>;
void SetSink(Sink sink);
}  // namespace Log

// Collects log lines while alive (tests), each as the default sink writes it: "[warning] text".
// Lines stop at the capture; they reach stderr again when it ends.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  bool Contains(std::string_view fragment) const;
  const std::vector<std::string>& Lines() const { return lines; }
  void Clear() { lines.clear(); }

 private:
  std::vector<std::string> lines;
  Log::Sink previous;
};

}  // namespace eng
