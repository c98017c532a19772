#include "gameplay/popups_bridge.h"

#include "platform/log.h"

namespace plv {

void IGameplayPopups::OpenTimeOut(int stickerDoneCount) {
  eng::Log::Info("PopupsBridge: TimeOutPopUp is not built yet (" + std::to_string(stickerDoneCount) +
                 " stickers placed); the level stays lost");
}
void IGameplayPopups::OpenPause() { eng::Log::Info("PopupsBridge: PausePopUp is not built yet"); }
void IGameplayPopups::OpenMoreHint() { eng::Log::Info("PopupsBridge: GetMoreHintPopUp is not built yet"); }
void IGameplayPopups::OpenMoreTime() { eng::Log::Info("PopupsBridge: GetMoreTimePopUp is not built yet"); }
void IGameplayPopups::OpenWin() { eng::Log::Info("PopupsBridge: WinPopUp is not built yet"); }
void IGameplayPopups::ShowTextFlyUp(eng::Vec3, const std::string& text, eng::Color) {
  eng::Log::Info("PopupsBridge: fly-up text \"" + text + "\" (no fly-up effects yet)");
}

namespace PopupsBridge {
namespace {
std::shared_ptr<IGameplayPopups>& Current() {
  static std::shared_ptr<IGameplayPopups> current = std::make_shared<IGameplayPopups>();
  return current;
}
}  // namespace

IGameplayPopups& Get() { return *Current(); }

std::shared_ptr<IGameplayPopups> Set(std::shared_ptr<IGameplayPopups> popups) {
  auto previous = Current();
  Current() = popups ? std::move(popups) : std::make_shared<IGameplayPopups>();
  return previous;
}
}  // namespace PopupsBridge

}  // namespace plv
