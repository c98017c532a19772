// plivane: the game. Flags:
//   --window WxH        window size in screen points (default 540x960)
//   --data-dir DIR      where the profile lives (default $XDG_DATA_HOME/plivane)
//   --headless          no window; frames are drawn by the software renderer
//   --frames N          stop after N frames
//   --screenshot FILE   with --at SECONDS: write a PNG of the frame at that game time and exit
//   --seed N            fixed randomness
//   --lang NAME         the device language for a first start ("French", "Unknown", ...)
//   --level N           open the level with id N at start (benchmarks, tests)
//   --draw              headless: draw frames as a window does, not only a screenshot's
//                       (benchmarks)
#include <cstdio>
#include <cstdlib>
#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/boot.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: plivane [--window WxH] [--data-dir DIR] [--headless] [--frames N]\n"
               "               [--screenshot FILE --at SECONDS] [--seed N] [--lang NAME]\n"
               "               [--level N] [--draw]\n");
}

bool ParseInt(const std::string& text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Pictures are decoded on worker threads and freed on this one once the window's renderer
  // holds them. A fixed threshold keeps such large blocks mapped, so they go back to the system
  // when freed instead of staying in a worker's arena (level 30 in a window: 286 MB -> 239 MB).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  plv::BootOptions options;
  long long frames = 0;
  std::string screenshot;
  bool draw = false;
  double at = -1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--draw") {
      draw = true;
    } else if (arg == "--window" && value(v)) {
      int w = 0, h = 0;
      if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 10000 || h > 10000) {
        std::fprintf(stderr, "plivane: --window wants WxH, for example 540x960\n");
        return 2;
      }
      options.width = w;
      options.height = h;
    } else if (arg == "--data-dir" && value(v)) {
      options.dataDir = v;
    } else if (arg == "--frames" && value(v) && ParseInt(v, n) && n >= 0) {
      frames = n;
    } else if (arg == "--screenshot" && value(v)) {
      screenshot = v;
    } else if (arg == "--at" && value(v)) {
      char* end = nullptr;
      at = std::strtod(v.c_str(), &end);
      if (!end || *end != '\0' || at < 0) {
        std::fprintf(stderr, "plivane: --at wants a number of seconds\n");
        return 2;
      }
    } else if (arg == "--seed" && value(v) && ParseInt(v, n)) {
      options.hasSeed = true;
      options.seed = static_cast<uint64_t>(n);
    } else if (arg == "--level" && value(v) && ParseInt(v, n) && n > 0 && n <= 1000000) {
      options.startLevel = static_cast<int>(n);
    } else if (arg == "--lang" && value(v)) {
      options.language = v;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "plivane: unknown or incomplete argument '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  if (!screenshot.empty() && at < 0) at = 0;

  if (!plv::Boot(options)) return 1;

  bool shotTaken = false, shotOk = true;
  // Headless frames are only drawn when someone will look at one: the software rasteriser
  // costs far more than the game's own frame.
  // Frames drawn (unchanged ones are not), for the benchmarks.
  long long drawnFrames = 0;
  eng::Engine::AddHook(eng::Engine::Phase::AfterRender, [&] {
    if (eng::Engine::FrameDrawn()) ++drawnFrames;
  });
  if (options.headless && !draw) {
    eng::Engine::SetRenderingEnabled(false);
    if (!screenshot.empty()) {
      eng::Engine::AddHook(eng::Engine::Phase::BeforeRender, [&] {
        if (eng::Time::time() + 1e-6 >= at) eng::Engine::SetRenderingEnabled(true);
      });
    }
  }
  if (!screenshot.empty()) {
    // The frame read is drawn even if it equals the one shown: a window's back buffer holds
    // nothing once presented.
    eng::Engine::AddHook(eng::Engine::Phase::BeforeRender, [&] {
      if (!shotTaken && eng::Time::time() + 1e-6 >= at) eng::Engine::RequestRedraw();
    });
    eng::Engine::AddHook(eng::Engine::Phase::AfterRender, [&] {
      if (shotTaken || eng::Time::time() + 1e-6 < at) return;
      shotTaken = true;
      auto* renderer = eng::Engine::GetRenderer();
      shotOk = renderer && renderer->SaveScreenshot(screenshot);
      eng::Engine::Quit();
    });
  }

  eng::Engine::Run(static_cast<int>(frames));

  // Not through the log: the game switches its log off once the ad SDKs start.
  auto* scene = eng::SceneManager::ActiveScene();
  std::printf("plivane: stopped in scene %s at %.2f s\n", scene ? scene->name().c_str() : "(none)",
              eng::Time::time());
  std::printf("plivane: drew %lld frames\n", drawnFrames);
  plv::ShutdownGame();
  if (!screenshot.empty() && (!shotTaken || !shotOk)) {
    std::fprintf(stderr, "plivane: the screenshot %s was not written\n", screenshot.c_str());
    return 1;
  }
  return 0;
}
