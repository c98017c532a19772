// The monkey: the real game, headless, under a seeded stream of random touches on whatever is on
// screen (home screen, level list, levels, pop-ups, boxes, ad overlays). It fails on a crash or
// a sanitizer report (the process dies), on a hang (a frame still running after 30 s of real
// time; the watch thread stops the process), and on a loading panel that covers the screen for
// more than 15 seconds of game time. How long frames take is the benchmarks' business: the
// slowest frame is printed, never judged, since a busy machine makes any limit flaky.
//
// The normal run plays 20,000 events; scripts/monkey [events] [seed] runs a long one, and a
// failure prints the seed and the event that replay it:
//   PLIVANE_MONKEY_EVENTS=200000 PLIVANE_MONKEY_SEED=1234 tests --gtest_filter='Monkey.*'
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/loading_panel.h"
#include "gameplay/gameplay_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/sdk/ad_overlay.h"
#include "platform/sdk/sdks.h"
#include "platform/sdk/settings.h"
#include "platform/ui.h"
#include "robust/play_driver.h"
#include "screens/box.h"
#include "screens/popup.h"
#include "support/game_driver.h"

namespace {

using eng::Vec2;
using Clock = std::chrono::steady_clock;

constexpr double kPanelLimitSeconds = 15.0;  // game time

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  char* end = nullptr;
  unsigned long long n = std::strtoull(value, &end, 10);
  return end && *end == '\0' ? n : fallback;
}

std::string WithoutClone(std::string name) {
  const std::string clone = "(Clone)";
  if (name.size() > clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
    name.resize(name.size() - clone.size());
  return name;
}

// A frame that never ends cannot be timed by the loop that steps it: this thread stops the
// process, with the seed and the event, when one frame has run for half a minute.
class HangWatch {
 public:
  explicit HangWatch(uint64_t seed) : seed(seed), thread([this] { Watch(); }) {}
  ~HangWatch() {
    stop = true;
    thread.join();
  }
  void FrameStarts(uint64_t event, uint64_t frame) {
    currentEvent = event;
    currentFrame = frame;
    startedAt = Clock::now().time_since_epoch().count();
  }
  void FrameEnds() { startedAt = 0; }

 private:
  void Watch() {
    while (!stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const auto started = startedAt.load();
      if (started == 0) continue;
      const double running =
          std::chrono::duration<double>(Clock::now().time_since_epoch() - Clock::duration(started)).count();
      if (running > 30) {
        std::fprintf(
            stderr,
            "[ monkey ] frame %llu has run for %.0f s of real time at event %llu: a hang; replay with "
            "PLIVANE_MONKEY_SEED=%llu\n",
            static_cast<unsigned long long>(currentFrame.load()), running,
            static_cast<unsigned long long>(currentEvent.load()), static_cast<unsigned long long>(seed));
        std::abort();
      }
    }
  }
  const uint64_t seed;
  std::atomic<bool> stop{false};
  std::atomic<uint64_t> currentEvent{0}, currentFrame{0};
  std::atomic<Clock::rep> startedAt{0};
  std::thread thread;
};

class Monkey {
 public:
  Monkey(test::GameDriver& g, uint64_t seed)
      : game(g), random(seed), play(g, [this] { Frame(); }), hang(seed) {}

  // Runs until `events` gestures are done or a fault stops it; answers the fault, or "".
  std::string Run(uint64_t events) {
    lastFrameEnd = Clock::now();
    for (event = 0; event < events && failure.empty(); ++event) {
      if (eng::Engine::QuitRequested()) {
        ++relaunches;
        if (!game.Relaunch()) return "the game did not boot again after a quit";
        eng::Log::SetEnabled(false);
        lastFrameEnd = Clock::now();
      }
      NoteScreen();
      Gesture();
    }
    return failure;
  }

  void Print(uint64_t seed, double seconds) const {
    std::printf("[ monkey ] seed %llu: %llu events (%s) in %llu frames, %.0f s of game time, %.1f s real\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(event),
                Counts().c_str(), static_cast<unsigned long long>(frames), static_cast<double>(frames) / 60.0,
                seconds);
    std::printf(
        "[ monkey ] slowest frame %.1f ms (%s); loading panel up at most %.1f s; %d levels won, %d "
        "relaunches\n",
        worstFrame * 1000.0, worstWhere.c_str(), longestPanel, wins, relaunches);
    std::string seen;
    for (auto& s : screens) seen += (seen.empty() ? "" : ", ") + s;
    std::printf("[ monkey ] screens: %s\n", seen.c_str());
  }

  uint64_t event = 0;
  std::set<std::string> screens;

 private:
  // One frame, watched: its real time and how long the loading panel has been up.
  void Frame() {
    hang.FrameStarts(event, frames);
    game.StepFrames(1);
    hang.FrameEnds();
    ++frames;
    const auto now = Clock::now();
    const double took = std::chrono::duration<double>(now - lastFrameEnd).count();
    lastFrameEnd = now;
    if (took > worstFrame) {
      worstFrame = took;
      worstWhere = Where();
    }
    auto* panel = plv::LoadingPanel::Instance();
    if (panel && panel->IsBlockingInput()) {
      panelUp += test::TestWorld::kFrame;
      if (panelUp > longestPanel) longestPanel = panelUp;
      if (panelUp > kPanelLimitSeconds && failure.empty())
        failure =
            "the loading panel has been up for " + std::to_string(panelUp) + " s of game time on " + Where();
    } else {
      panelUp = 0;
    }
    auto* gc = plv::GamePlayController::Instance();
    bool won = gc && gc->won;
    if (won && !wasWon) ++wins;
    wasWon = won;
  }

  std::string Where() const {
    return "scene \"" + robust::PlayDriver::SceneName() + "\" at event " + std::to_string(event);
  }

  void NoteScreen() {
    screens.insert(robust::PlayDriver::SceneName());
    for (auto* p : eng::FindObjectsOfType<plv::PopUpBase>())
      if (p->IsOpen()) screens.insert(WithoutClone(p->gameObject()->name));
    for (auto* b : eng::FindObjectsOfType<plv::BaseBox>())
      screens.insert(WithoutClone(b->gameObject()->name));
    if (eng::sdk::AdOverlay::Current()) screens.insert("AdOverlay");
  }

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  Vec2 AnyPoint() {
    Vec2 s = eng::Engine::ScreenSize();
    return {Uniform(0, s.x), Uniform(0, s.y)};
  }

  // An interactable button on screen, or null.
  eng::Button* AnyButton() {
    Vec2 s = eng::Engine::ScreenSize();
    std::vector<eng::Button*> buttons;
    for (auto* b : eng::FindObjectsOfType<eng::Button>()) {
      if (!b->IsInteractable() || !b->gameObject()->activeInHierarchy()) continue;
      Vec2 at = game.ScreenPosition(b->gameObject());
      if (at.x >= 0 && at.y >= 0 && at.x <= s.x && at.y <= s.y) buttons.push_back(b);
    }
    if (buttons.empty()) return nullptr;
    return buttons[static_cast<size_t>(Between(0, static_cast<int>(buttons.size()) - 1))];
  }

  void Gesture() {
    const int roll = Between(0, 99);
    Vec2 s = eng::Engine::ScreenSize();
    // In a running level, a purposeful move now and then, so levels get won and the win
    // screens get their turn.
    auto* gc = plv::GamePlayController::Instance();
    if (gc && gc->gameState == plv::StateGame::Playing && Between(0, 99) < 20)
      if (auto* piece = robust::PlayDriver::NextPiece()) {
        ++counts["piece"];
        play.PlacePiece(piece);
        return;
      }
    if (roll < 30) {
      ++counts["button"];
      if (auto* b = AnyButton()) {
        play.TapButton(b);
      } else {
        play.Tap(AnyPoint());
      }
    } else if (roll < 55) {
      ++counts["tap"];
      play.Tap(AnyPoint(), Between(0, 1));
    } else if (roll < 72) {
      ++counts["drag"];
      // Half of the drags start in the strip at the bottom, where pieces are lifted from.
      Vec2 from = Between(0, 1) ? Vec2{Uniform(0, s.x), Uniform(0, s.y * 0.2f)} : AnyPoint();
      play.Drag(from, AnyPoint(), Between(1, 20));
    } else if (roll < 80) {
      ++counts["pinch"];
      play.Pinch(AnyPoint(), Uniform(20, s.x), Uniform(20, s.x), Between(2, 12));
    } else if (roll < 88) {
      ++counts["long press"];
      play.LongPress(AnyPoint(), Between(20, 90));
    } else if (roll < 99) {
      ++counts["wait"];
      play.Frames(Between(1, 60));
    } else {
      // Hands off for a while: count-downs run out, ads finish, timers fire.
      ++counts["long wait"];
      play.Frames(Between(60 * 5, 60 * 80));
    }
  }

  std::string Counts() const {
    std::string text;
    for (auto& [name, n] : counts) text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + name;
    return text;
  }

  test::GameDriver& game;
  std::mt19937_64 random;
  robust::PlayDriver play;
  HangWatch hang;
  std::map<std::string, uint64_t> counts;
  std::string failure, worstWhere;
  Clock::time_point lastFrameEnd;
  uint64_t frames = 0;
  double worstFrame = 0, panelUp = 0, longestPanel = 0;
  int wins = 0, relaunches = 0;
  bool wasWon = false;
};

TEST(Monkey, RandomTouchesOnEveryScreenNeitherCrashNorStallNorHoldTheLoadingPanel) {
  const uint64_t events = EnvNumber("PLIVANE_MONKEY_EVENTS", 20000);
  const uint64_t seed = EnvNumber("PLIVANE_MONKEY_SEED", 20270101);
  std::printf(
      "[ monkey ] seed %llu, %llu events (replay: PLIVANE_MONKEY_SEED=%llu PLIVANE_MONKEY_EVENTS=%llu)\n",
      static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events),
      static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events));
  std::fflush(stdout);
  eng::sdk::Sdks::ResetAll();
  eng::sdk::ReloadSettings();
  test::GameDriverOptions options;
  options.seed = seed;
  test::GameDriver game(options);
  ASSERT_TRUE(game.Booted());
  // Hundreds of thousands of touches log far too much to read; faults speak through the test.
  eng::Log::SetEnabled(false);
  Monkey monkey(game, seed);
  const auto start = Clock::now();
  const std::string failure = monkey.Run(events);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  eng::Log::SetEnabled(true);
  monkey.Print(seed, seconds);
  EXPECT_EQ(failure, "") << "replay with PLIVANE_MONKEY_SEED=" << seed << " PLIVANE_MONKEY_EVENTS=" << events;
  EXPECT_EQ(monkey.event, events);
  // A monkey that never left the first screen proves little.
  EXPECT_GE(monkey.screens.size(), 3u);
  RecordProperty("seed", std::to_string(seed));
  RecordProperty("events", std::to_string(monkey.event));
  eng::sdk::Sdks::ResetAll();
}

}  // namespace
