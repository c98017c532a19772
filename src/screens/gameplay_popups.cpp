// The pop-ups the gameplay opens, registered behind its bridge at start-up.
#include "gameplay/popups_bridge.h"
#include "screens/ingame_popups.h"
#include "screens/level_end_popups.h"
#include "screens/money_effect.h"

namespace plv {

namespace {
class ScreensGameplayPopups : public IGameplayPopups {
 public:
  void OpenTimeOut(int stickerDoneCount) override {
    if (auto* p = PopUp<TimeOutPopUp>::Init()) p->SetProcessValue(stickerDoneCount);
  }
  void OpenPause() override { PopUp<PausePopUp>::Init(); }
  void OpenMoreHint() override { PopUp<GetMoreHintPopUp>::Init(); }
  void OpenMoreTime() override { PopUp<GetMoreTimePopUp>::Init(); }
  void OpenWin() override { PopUp<WinPopUp>::Init(); }
  void ShowTextFlyUp(eng::Vec3 worldPoint, const std::string& text, eng::Color color) override {
    if (auto* effects = MoneyEffectController::Instance()) effects->SpawnEffectText_FlyUp(worldPoint, text, color);
  }
};

const bool s_registered = [] {
  PopupsBridge::Set(std::make_shared<ScreensGameplayPopups>());
  return true;
}();
}  // namespace

}  // namespace plv
