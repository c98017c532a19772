/*
 * Checks the logger by capturing what it writes: level prefixes, the on/off switch, replaceable
 * sinks, nested captures and writes from several threads. The switch and the sink are shared by
 * the whole process, so a test must undo what it sets. The fixture turns the switch back on after
 * each test, and a capture gives way to the previous receiver when its scope ends. What the switch
 * blocks depends on whether NDEBUG is defined.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <thread>

namespace eng {
namespace {

// Every test leaves the switch on, as the game starts.
class LogTest : public ::testing::Test {
 protected:
  void TearDown() override { Log::SetEnabled(true); }
};

TEST_F(LogTest, CaptureReadsEachLevelWithItsPrefix) {
  LogCapture capture;
  Log::Info("piece dropped");
  Log::Warning("store value out of range");
  Log::Error("level file refused");
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[0], "[info] piece dropped");
  EXPECT_EQ(capture.Lines()[1], "[warning] store value out of range");
  EXPECT_EQ(capture.Lines()[2], "[error] level file refused");
  EXPECT_TRUE(capture.Contains("out of range"));
  EXPECT_FALSE(capture.Contains("not logged"));
  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());
}

struct SwitchCase {
  LogLevel level;
  bool passesWhenOff;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SwitchCase.
void PrintTo(const SwitchCase& c, std::ostream* out) {
  *out << static_cast<int>(c.level) << (c.passesWhenOff ? " passes when off" : " dropped when off");
}

class LogSwitchTest : public LogTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LogSwitchTest, OffDropsInfoAndKeepsFailuresInDebugBuilds) {
  LogCapture capture;
  Log::SetEnabled(false);
  EXPECT_FALSE(Log::Enabled());
  Log::Write(GetParam().level, "message");
  EXPECT_EQ(capture.Lines().size(), GetParam().passesWhenOff ? 1u : 0u);
  // The capture is not cleared between the two writes, so the counts add up: an Info line gives 0
  // and then 1, a Warning in a debug build 1 and then 2.
  Log::SetEnabled(true);
  Log::Write(GetParam().level, "message");
  EXPECT_EQ(capture.Lines().size(), GetParam().passesWhenOff ? 2u : 1u);
}

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

INSTANTIATE_TEST_SUITE_P(Levels, LogSwitchTest,
                         ::testing::Values(SwitchCase{LogLevel::Info, false},
                                           SwitchCase{LogLevel::Warning, kDebugBuild},
                                           SwitchCase{LogLevel::Error, kDebugBuild}),
                         [](const auto& info) {
                           switch (info.param.level) {
                             case LogLevel::Info: return std::string("Info");
                             case LogLevel::Warning: return std::string("Warning");
                             case LogLevel::Error: return std::string("Error");
                           }
                           return std::string("Unknown");
                         });

TEST_F(LogTest, SinkReceivesLevelAndTextAndNullRestoresDefault) {
  std::vector<std::pair<LogLevel, std::string>> seen;
  Log::SetSink([&](LogLevel level, const std::string& text) { seen.emplace_back(level, text); });
  Log::Warning("low memory");
  // The sink holds a reference to the local list, so it must be removed before the test returns.
  // Removing it before the stderr capture also lets the default sink write the next line.
  Log::SetSink(nullptr);
  ::testing::internal::CaptureStderr();
  Log::Error("after restore");
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, LogLevel::Warning);
  EXPECT_EQ(seen[0].second, "low memory");
  EXPECT_EQ(err, "[error] after restore\n");
}

TEST_F(LogTest, NestedCaptureRestoresTheOuterOne) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Info("inner");
    EXPECT_TRUE(inner.Contains("inner"));
  }
  Log::Info("outer");
  ASSERT_EQ(outer.Lines().size(), 1u);
  EXPECT_EQ(outer.Lines()[0], "[info] outer");
}

TEST_F(LogTest, LinesFromSeveralThreadsAreWholeAndAllArrive) {
  LogCapture capture;
  constexpr int kThreads = 4, kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) Log::Info("thread " + std::to_string(t));
    });
  }
  // Joining first means that no thread is still writing while the lines are read. The expected
  // total is 4 * 500 = 2000, and rfind with position 0 tests only whether a line starts with the
  // prefix.
  for (auto& thread : threads) thread.join();
  ASSERT_EQ(capture.Lines().size(), static_cast<size_t>(kThreads * kLines));
  for (const auto& line : capture.Lines()) EXPECT_EQ(line.rfind("[info] thread ", 0), 0u) << line;
}

}  // namespace
}  // namespace eng
