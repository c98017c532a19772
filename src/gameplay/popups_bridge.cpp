/*
 * Supplies pop-ups that only write a log line, and the port through which Get() and Set() reach
 * the current ones. The methods have bodies, so an implementation may override just some of them
 * and the rest still log.
 */
#include "gameplay/popups_bridge.h"

#include <string>

#include "platform/log.h"
#include "platform/port.h"

namespace plv {

void IGameplayPopups::OpenTimeOut(int stickerDoneCount) {
  eng::Log::Info("PopupsBridge: no time-out pop-up installed (" + std::to_string(stickerDoneCount) +
                 " stickers placed); the level stays lost");
}
void IGameplayPopups::OpenPause() { eng::Log::Info("PopupsBridge: no pause pop-up installed"); }
void IGameplayPopups::OpenMoreHint() { eng::Log::Info("PopupsBridge: no more-hints pop-up installed"); }
void IGameplayPopups::OpenMoreTime() { eng::Log::Info("PopupsBridge: no more-time pop-up installed"); }
void IGameplayPopups::OpenWin() { eng::Log::Info("PopupsBridge: no win pop-up installed"); }

namespace PopupsBridge {
namespace {
eng::Port<IGameplayPopups>& PopupsPort() {
  // Built on the first call and never deleted, so it outlasts static destructors at exit.
  static auto* port = new eng::Port<IGameplayPopups>();
  return *port;
}
}  // namespace

IGameplayPopups& Get() { return PopupsPort().Get(); }

std::shared_ptr<IGameplayPopups> Set(std::shared_ptr<IGameplayPopups> popups) {
  return PopupsPort().Set(std::move(popups));
}
}  // namespace PopupsBridge

}  // namespace plv
