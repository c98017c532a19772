// Where the gameplay reports to the online services' analytics. The core's bridge
// (core/services_bridge.h) has no analytics calls, so the gameplay declares the two it makes
// here, as a port (platform/port.h) whose stand-in records nothing;
// src/services/services_wiring.cpp installs the real one.
#pragma once
#include <memory>

namespace plv {

class IGameplayAnalytics {
 public:
  virtual ~IGameplayAnalytics() = default;
  virtual void LogStartLevel(int levelId) { (void)levelId; }              // "level_start"
  virtual void LogLevelEnd(int levelId, int playSeconds, bool success) {  // "level_end"
    (void)levelId, (void)playSeconds, (void)success;
  }
};

namespace GameplayServices {
IGameplayAnalytics& Analytics();
std::shared_ptr<IGameplayAnalytics> SetAnalytics(std::shared_ptr<IGameplayAnalytics> analytics);
}  // namespace GameplayServices

}  // namespace plv
