// Durability of the real game: a child process boots the game on one data dir and plays (wins
// levels by placing their pieces, loses some on time and skips them with the loss pop-up's
// rewarded video); the test kills it with SIGKILL at random moments, some of them aimed at the
// saves of a win or a skip and at scene changes. The child reports each win and skip through a
// pipe right after it happens; after every kill the profile must open clean and still hold every
// reported one. A last start of the game reads them all back on its home screen.
//
// The normal run kills 40 times; scripts/kill-test [count] runs more (PLIVANE_KILL_COUNT).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "core/game_config.h"
#include "core/game_controller.h"
#include "core/level_data.h"
#include "core/loading_panel.h"
#include "core/use_profile.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/ui_game_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdk/ad_overlay.h"
#include "platform/store.h"
#include "robust/play_driver.h"
#include "screens/home.h"
#include "screens/ingame_popups.h"
#include "screens/level_end_popups.h"
#include "screens/popup.h"
#include "support/game_driver.h"

namespace {

namespace fs = std::filesystem;
using plv::LevelStatus;
using plv::UseProfile;
using robust::PlayDriver;
using Clock = std::chrono::steady_clock;

// What the child tells the test, one record a write (atomic on a pipe).
enum Kind : char {
  kBooted = 'B',
  kOpening = 'O',     // a level is being opened from the home screen (a scene change)
  kLastPiece = 'L',   // the last piece is about to be dropped (the win's save follows)
  kWon = 'W',         // level: won, and its save has returned
  kNext = 'N',        // the win pop-up's next button is being tapped (a scene change)
  kRewardDone = 'R',  // the skip's video is being closed (the skip's save follows)
  kSkipped = 'K',     // level: unlocked by a skip, and its save has returned
  kAllDone = 'E',     // every level is completed
  kStuck = 'X',       // the game did not reach the next screen: a fault
};
struct Report {
  char kind;
  int level;
};

void Send(int fd, Kind kind, int level = 0) {
  Report r{kind, level};
  ssize_t written = write(fd, &r, sizeof r);
  (void)written;
}

int ShownLevel() {
  auto* config = plv::GameConfig::Instance();
  return config && config->currentLevelData ? config->currentLevelData->showId : 0;
}

bool PlayingWithPieces() {
  auto* gc = plv::GamePlayController::Instance();
  return PlayDriver::SceneName() == "GameplayScene" && gc && gc->gameState == plv::StateGame::Playing &&
         PlayDriver::NextPiece() != nullptr;
}

bool Settled() {
  auto* panel = plv::LoadingPanel::Instance();
  return panel && !panel->IsChanging() && !panel->IsBlockingInput() && !eng::sdk::AdOverlay::Current();
}

// The player in the child process. It never returns into the test framework.
class Player {
 public:
  Player(test::GameDriver& g, int reportFd, uint64_t seed) : game(g), fd(reportFd), random(seed), play(g) {}

  [[noreturn]] void Run() {
    Send(fd, kBooted);
    for (;;) {
      if (!WaitSettled()) Stuck(1);
      const std::string scene = PlayDriver::SceneName();
      if (scene == "HomeScene") {
        OpenNextLevel();
      } else if (scene == "GameplayScene") {
        // After the last level the win's next button goes home instead.
        if (!WaitFor([] { return PlayingWithPieces() || PlayDriver::SceneName() == "HomeScene"; }, 60 * 30))
          Stuck(2);
        if (PlayDriver::SceneName() == "HomeScene") continue;
        if (std::uniform_int_distribution<int>(0, 9)(random) < 3) {
          LoseAndSkip(ShownLevel());
        } else {
          WinAndNext(ShownLevel());
        }
      } else {
        Stuck(3);
      }
    }
  }

 private:
  [[noreturn]] void Stuck(int where) {
    // What the screen shows, for the test's output (the child's stderr is the test's).
    auto* gc = plv::GamePlayController::Instance();
    std::string open;
    for (auto* p : eng::FindObjectsOfType<plv::PopUpBase>())
      if (p->IsOpen()) open += " " + p->gameObject()->name;
    if (auto* overlay = eng::sdk::AdOverlay::Current())
      open += " AdOverlay(" + std::to_string(overlay->Remaining()) + " s left)";
    std::fprintf(
        stderr, "[ game kill ] child stuck at step %d: scene \"%s\", level %d, state %s, %s, %s, open:%s\n",
        where, PlayDriver::SceneName().c_str(), ShownLevel(), gc ? plv::ToString(gc->gameState) : "-",
        PlayDriver::NextPiece() ? "a piece to place" : "no piece to place",
        gc && gc->refusal.size() ? ("refused: " + gc->refusal).c_str() : "not refused", open.c_str());
    Send(fd, kStuck, where);
    _exit(4);
  }

  // Steps until no scene change, panel or advertisement is in the way; ads are watched to
  // their end and closed.
  bool WaitSettled() {
    for (int frame = 0; frame < 60 * 60; ++frame) {
      if (Settled()) return true;
      CloseFinishedAd();
      play.Frames(1);
    }
    return Settled();
  }

  // Waits with the advertisements of the game's own timing (an interstitial after a level)
  // watched and closed, as a player would.
  bool WaitFor(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      CloseFinishedAd();
      if (!eng::sdk::AdOverlay::Current() && condition()) return true;
      play.Frames(1);
    }
    return !eng::sdk::AdOverlay::Current() && condition();
  }

  // Taps the button once it is ready, no advertisement covers it, and it has had half a second
  // to finish appearing.
  bool TapWhenReady(const std::function<eng::Button*()>& find, int maxFrames,
                    const std::function<void()>& beforeTap = {}) {
    auto ready = [&] {
      auto* b = find();
      return b && b->gameObject()->activeInHierarchy() && b->IsInteractable();
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!WaitFor(ready, maxFrames)) return false;
      play.Frames(30);
      if (eng::sdk::AdOverlay::Current() || !ready()) continue;
      if (beforeTap) beforeTap();
      return play.TapButton(find());
    }
    return false;
  }

  void CloseFinishedAd() {
    auto* overlay = eng::sdk::AdOverlay::Current();
    if (overlay && overlay->Remaining() <= 0)
      if (auto* close = game.Find("AdOverlay/CloseButton")) play.Tap(game.ScreenPosition(close));
  }

  // The lowest level not yet completed: the cell's play button when the list shows it, else the
  // same hand-off the button makes.
  void OpenNextLevel() {
    auto* gc = plv::GameController::Instance();
    if (!gc || !gc->levelDatabase) Stuck(4);
    int level = 0;
    for (auto& data : gc->levelDatabase->listLevelData)
      if (UseProfile::GetLevelUnlockStatus(data.showId) != LevelStatus::Completed) {
        level = data.showId;
        break;
      }
    if (level == 0) {
      Send(fd, kAllDone);
      for (;;) pause();
    }
    Send(fd, kOpening, level);
    plv::LevelButtonCellView* cell = nullptr;
    for (auto* c : eng::FindObjectsOfType<plv::LevelButtonCellView>())
      if (c->levelData && c->levelData->showId == level) cell = c;
    eng::Vec2 screen = eng::Engine::ScreenSize();
    if (cell && cell->levelStatus == LevelStatus::Unlock && cell->playButton.get()) {
      eng::Vec2 at = game.ScreenPosition(cell->playButton->gameObject());
      if (at.x > 0 && at.y > 0 && at.x < screen.x && at.y < screen.y) {
        play.Tap(at);
      } else {
        cell->OnPlayButtonClicked();
      }
    } else {
      auto* config = plv::GameConfig::Instance();
      if (!config) Stuck(5);
      config->isPreviewLevel = false;
      for (auto& data : gc->levelDatabase->listLevelData)
        if (data.showId == level) config->currentLevelData = data;
      plv::LoadingPanel::Instance()->GotoScene("GameplayScene", nullptr);
    }
    if (!WaitFor([level] { return PlayingWithPieces() && ShownLevel() == level; }, 60 * 30)) Stuck(6);
  }

  void WinAndNext(int level) {
    for (int guard = 0; guard < 400; ++guard) {
      auto* gc = plv::GamePlayController::Instance();
      if (!gc || gc->won) break;
      auto* piece = PlayDriver::NextPiece();
      if (!piece) {
        play.Frames(10);
        continue;
      }
      auto* strip = piece->controller.get();
      int left = 0;
      if (strip)
        for (auto& p : strip->currentPieces)
          if (p && !p->isDone) ++left;
      if (left == 1) Send(fd, kLastPiece, level);
      play.PlacePiece(piece);
    }
    auto* gc = plv::GamePlayController::Instance();
    if (!gc || !gc->won) Stuck(7);
    // WinGame saved before it returned.
    Send(fd, kWon, level);
    auto hudNext = []() -> eng::Button* {
      auto* g = plv::GamePlayController::Instance();
      auto* hud = g ? g->uiGameController.get() : nullptr;
      return hud ? hud->nextOnWinButton.get() : nullptr;
    };
    auto popupNext = []() -> eng::Button* {
      auto* popup = plv::WinPopUp::Instance();
      if (!popup || !popup->IsOpen() || !popup->panel.get() || !popup->panel->interactable) return nullptr;
      return popup->nextButton.get();
    };
    if (!TapWhenReady(hudNext, 60 * 20)) Stuck(8);
    if (!TapWhenReady(popupNext, 60 * 20, [&] { Send(fd, kNext, level + 1); })) Stuck(9);
    // The pop-up closes, then the loading panel takes over.
    play.WaitFor([] { return plv::LoadingPanel::Instance() && plv::LoadingPanel::Instance()->IsChanging(); },
                 60 * 3);
  }

  void LoseAndSkip(int level) {
    auto* gc = plv::GamePlayController::Instance();
    gc->timeRemain = 1;  // the count-down runs out a second from now
    auto timeOutClose = []() -> eng::Button* {
      auto* popup = plv::TimeOutPopUp::Instance();
      if (!popup || !popup->IsOpen() || !popup->panel.get() || !popup->panel->interactable) return nullptr;
      return popup->closeButton.get();
    };
    auto lossSkip = []() -> eng::Button* {
      auto* popup = plv::LossGamePopUp::Instance();
      if (!popup || !popup->IsOpen() || !popup->panel.get() || !popup->panel->interactable) return nullptr;
      return popup->skipLevelButton.get();
    };
    if (!TapWhenReady(timeOutClose, 60 * 20)) Stuck(11);
    if (!TapWhenReady(lossSkip, 60 * 20)) Stuck(12);
    if (!play.WaitFor([] { return eng::sdk::AdOverlay::Current() != nullptr; }, 60 * 10)) Stuck(13);
    if (!play.WaitFor(
            [] { return eng::sdk::AdOverlay::Current() && eng::sdk::AdOverlay::Current()->RewardEarned(); },
            60 * 10))
      Stuck(14);
    play.Frames(3);
    Send(fd, kRewardDone, level + 1);
    auto* close = game.Find("AdOverlay/CloseButton");
    if (!close) Stuck(15);
    play.Tap(game.ScreenPosition(close));
    // The skip saves the unlock, then hands the next level to the loading panel; after the last
    // level there is none, and the way leads home.
    auto* controller = plv::GameController::Instance();
    const bool last =
        !controller || !controller->levelDatabase || !controller->levelDatabase->At(level).has_value();
    if (last) {
      if (!play.WaitFor([] { return plv::LoadingPanel::Instance()->IsChanging(); }, 60 * 10)) Stuck(17);
      return;
    }
    if (!play.WaitFor([level] { return ShownLevel() == level + 1; }, 60 * 10)) Stuck(16);
    Send(fd, kSkipped, level + 1);
  }

  test::GameDriver& game;
  int fd;
  std::mt19937_64 random;
  PlayDriver play;
};

[[noreturn]] void PlayerChild(const std::string& dataDir, int fd, uint64_t seed) {
  eng::Log::SetEnabled(false);
  test::GameDriverOptions options;
  options.dataDir = dataDir;
  options.seed = seed;
  test::GameDriver game(options);
  if (!game.Booted()) {
    Send(fd, kStuck, 0);
    _exit(3);
  }
  Player(game, fd, seed).Run();
}

// What the children reported since the profile was new: the levels won and not opened again
// since (a replayed level counts as not completed until it is won again), and every level a
// win or a skip unlocked (which no later play locks again).
struct Expected {
  std::set<int> won, unlocked;
  void Clear() { won.clear(), unlocked.clear(); }
};

// Opens the profile as the game's start does and checks every reported win and skip in it;
// answers the first fault, or "".
std::string CheckProfile(const std::string& path, const Expected& expected, bool& allDone, int lastLevel) {
  eng::LogCapture log;
  std::string fault;
  eng::Store::Install(eng::OpenSqliteStore(path));
  for (int level : expected.won)
    if (fault.empty() && UseProfile::GetLevelUnlockStatus(level) != LevelStatus::Completed)
      fault = "level " + std::to_string(level) + " was won but is not completed";
  for (int level : expected.unlocked)
    if (fault.empty() && level <= lastLevel && UseProfile::GetLevelUnlockStatus(level) == LevelStatus::Lock)
      fault = "level " + std::to_string(level) + " was unlocked by a win or a skip but is locked";
  allDone = UseProfile::GetLevelUnlockStatus(lastLevel) == LevelStatus::Completed;
  eng::Store::Install(eng::CreateMemoryStore());  // lets the file go
  if (fault.empty())
    for (auto& line : log.Lines())
      if (line.find("corrupt") != std::string::npos) fault = "the profile opened as corrupt: " + line;
  return fault;
}

int LastLevel() {
  auto db = plv::LevelDatabase::Load("Data/LevelDatabase.json");
  int last = 0;
  if (db)
    for (auto& data : db->listLevelData) last = std::max(last, data.showId);
  return last;
}

// Reads what is in the pipe, waiting at most `timeoutMs` for the first record; answers false
// at the end of the pipe.
bool ReadReports(int fd, int timeoutMs, const std::function<void(const Report&)>& onReport) {
  pollfd p{fd, POLLIN, 0};
  int wait = timeoutMs;
  for (;;) {
    if (poll(&p, 1, wait) <= 0) return true;
    Report r{};
    ssize_t n = read(fd, &r, sizeof r);
    if (n != static_cast<ssize_t>(sizeof r)) return false;
    onReport(r);
    wait = 0;
  }
}

TEST(GameKillTest, SigkillDuringPlayKeepsEveryReportedWinAndSkip) {
  int kills = 40;
  if (const char* env = std::getenv("PLIVANE_KILL_COUNT"); env && std::atoi(env) > 0) kills = std::atoi(env);
  uint64_t seed = 20270202;
  if (const char* env = std::getenv("PLIVANE_KILL_SEED"); env && *env) seed = std::strtoull(env, nullptr, 10);
  std::printf("[ game kill ] seed %llu, %d kills\n", static_cast<unsigned long long>(seed), kills);
  std::fflush(stdout);

  const int lastLevel = LastLevel();
  ASSERT_GT(lastLevel, 1);
  std::string pattern = (fs::temp_directory_path() / "plivane-game-kill-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string profile = (dir / "profile.db").string();
  struct RemoveAtEnd {  // also when an assertion ends the test early
    fs::path path;
    ~RemoveAtEnd() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } removeAtEnd{dir};

  std::mt19937_64 random(seed);
  Expected expected;
  std::map<char, int> killedAfter;  // the last report before each kill
  int totalWins = 0, totalSkips = 0, boots = 0, rounds = 0, savedBeforeReport = 0;
  // The moments a kill is aimed at: after the last piece (the win's save), the end of a skip's
  // video (the skip's save), a level's opening and the next button (scene changes), or any.
  constexpr char kStartUp = 'S';  // not a report: a kill while the child opens the profile and boots
  const char aims[] = {kLastPiece, kRewardDone, kOpening, kNext, kStartUp, 0, 0};

  for (int k = 0; k < kills; ++k) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fflush(nullptr);
    const uint64_t childSeed = random();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PlayerChild(dir.string(), fds[1], childSeed);
    }
    close(fds[1]);

    const char aim = aims[std::uniform_int_distribution<size_t>(0, sizeof aims - 1)(random)];
    // Unaimed kills land anywhere in the two seconds after the fork (the start-up included) or
    // after the child's start-up; aimed ones within 30 ms of the reported moment, or at the latest
    // four seconds into play. Counting from the start-up keeps the play time the same on a slow
    // (sanitizer) build, whose start-up takes longer.
    const int spreadUs = aim == kStartUp ? 60'000 : aim ? 4'000'000 : 2'000'000;
    const auto spread = std::chrono::microseconds(std::uniform_int_distribution<int>(0, spreadUs)(random));
    const bool fromStartUp = aim != kStartUp && (aim || std::uniform_int_distribution<int>(0, 1)(random));
    auto deadline = Clock::now() + (fromStartUp ? std::chrono::microseconds(60'000'000) : spread);
    char last = 0;
    int lastLevelReported = 0;
    bool ended = false, aimed = false, stuck = false;
    int stuckAt = 0;
    auto note = [&](const Report& r) {
      last = r.kind;
      lastLevelReported = r.level;
      switch (r.kind) {
        case kBooted:
          ++boots;
          if (fromStartUp) deadline = Clock::now() + spread;
          break;
        case kWon: expected.won.insert(r.level), expected.unlocked.insert(r.level + 1), ++totalWins; break;
        case kSkipped: expected.unlocked.insert(r.level), expected.won.erase(r.level), ++totalSkips; break;
        case kOpening:
        case kNext: expected.won.erase(r.level); break;
        case kStuck: stuck = true, stuckAt = r.level; break;
        default: break;
      }
      if (aim && aim != kStartUp && r.kind == aim) aimed = true;
    };
    while (!ended && !aimed && !stuck && Clock::now() < deadline) {
      const int ms = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      ended = !ReadReports(fds[0], std::max(1, ms), note);
    }
    if (aimed)
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30'000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Every report written before the kill is still in the pipe.
    ReadReports(fds[0], 0, note);
    close(fds[0]);
    ASSERT_FALSE(stuck) << "the game got stuck (step " << stuckAt << ") before kill " << k + 1;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended on its own before kill " << k + 1 << " (status " << status << ")";
    ++killedAfter[last ? last : '-'];

    bool allDone = false;
    const std::string fault = CheckProfile(profile, expected, allDone, lastLevel);
    // A kill between a win's save and its report: the profile holds more than was reported,
    // which is right (the report only ever lags the save).
    if (last == kLastPiece) {
      eng::Store::Install(eng::OpenSqliteStore(profile));
      if (UseProfile::GetLevelUnlockStatus(lastLevelReported) == LevelStatus::Completed) ++savedBeforeReport;
      eng::Store::Install(eng::CreateMemoryStore());
    }
    ASSERT_EQ(fault, "") << "after kill " << k + 1 << " (the last report was '" << (last ? last : '-')
                         << "')";
    for (const auto& entry : fs::directory_iterator(dir))
      ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
          << "kill " << k + 1 << " made the profile look corrupt: " << entry.path();
    if (allDone || last == kAllDone) {
      // The catalogue is through: a new player starts over on a fresh profile.
      ++rounds;
      expected.Clear();
      std::error_code ignored;
      fs::remove_all(dir, ignored);
      fs::create_directories(dir);
    }
  }

  // A last, ordinary start of the game finds everything still reported as done.
  {
    test::GameDriverOptions options;
    options.dataDir = dir.string();
    test::GameDriver game(options);
    ASSERT_TRUE(game.Booted());
    PlayDriver play(game);
    play.WaitFor(
        [] {
          return Settled() && !PlayDriver::SceneName().empty() && PlayDriver::SceneName() != "BootScene";
        },
        60 * 30);
    for (int level : expected.won)
      EXPECT_EQ(UseProfile::GetLevelUnlockStatus(level), LevelStatus::Completed) << level;
    for (int level : expected.unlocked) {
      if (level > lastLevel) continue;
      EXPECT_NE(UseProfile::GetLevelUnlockStatus(level), LevelStatus::Lock) << level;
    }
  }

  std::string moments;
  for (auto& [kind, n] : killedAfter)
    moments += std::string(moments.empty() ? "" : ", ") + kind + ":" + std::to_string(n);
  std::printf(
      "[ game kill ] %d SIGKILLs, %d starts, %d wins and %d skips reported, %d rounds through the catalogue; "
      "last report before each kill: %s; %d kills after a win's save and before its report\n",
      kills, boots, totalWins, totalSkips, rounds, moments.c_str(), savedBeforeReport);
  RecordProperty("kills", kills);
  RecordProperty("wins", totalWins);
  RecordProperty("skips", totalSkips);
  // Kills must land in play, not only in start-up.
  // (A sanitizer build on a busy machine plays few levels in 40 kills; scripts/kill-test sees
  // hundreds of both.)
  EXPECT_GT(totalWins, 0);
  EXPECT_GT(totalWins + totalSkips, 1);
}

}  // namespace
