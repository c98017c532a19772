#include "platform/sdk/dispatch.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/time.h"

namespace eng::sdk {

namespace {
struct Pending {
  double due = 0;
  unsigned long long frame = 0;  // never in the frame that asked
  unsigned long long order = 0;
  std::function<void()> call;
};
std::mutex g_mutex;
std::vector<Pending> g_pending;
unsigned long long g_order = 0;
bool g_hooked = false;

void RunDue() {
  std::vector<Pending> due;
  {
    std::lock_guard lock(g_mutex);
    double now = Time::realtimeSinceStartup();
    auto frame = Time::frameCount();
    auto it = std::stable_partition(g_pending.begin(), g_pending.end(),
                                    [&](const Pending& p) { return !(p.due <= now && p.frame < frame); });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(g_pending.end()));
    g_pending.erase(it, g_pending.end());
  }
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& p : due)
    if (p.call) p.call();
}

void EnsureHook() {
  if (g_hooked) return;
  g_hooked = true;
  // Not while the game is held: what the SDKs report during a full-screen advertisement
  // reaches the game once it runs again, in the order it was reported.
  Engine::AddHook(Engine::Phase::BeforeUpdate, RunDue, -100);
}
}  // namespace

void Later(double seconds, std::function<void()> call) {
  if (!MainThread::IsMainThread()) {
    // A worker's answer: hop to the main thread first, then wait.
    MainThread::Post([seconds, call = std::move(call)]() mutable { Later(seconds, std::move(call)); });
    return;
  }
  EnsureHook();
  std::lock_guard lock(g_mutex);
  g_pending.push_back({Time::realtimeSinceStartup() + std::max(0.0, seconds), Time::frameCount(), ++g_order,
                       std::move(call)});
}

int PendingCalls() {
  std::lock_guard lock(g_mutex);
  return static_cast<int>(g_pending.size());
}

void ClearPending() {
  std::lock_guard lock(g_mutex);
  g_pending.clear();
}

}  // namespace eng::sdk
