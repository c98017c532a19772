/*
 * Turns each request of the gameplay port into the opening of one pop-up, so that gameplay code
 * needs no knowledge of the screen classes.
 */
#include "screens/gameplay_popups.h"

#include "screens/ingame_popups.h"
#include "screens/level_end_popups.h"

namespace plv {

namespace {
class ScreensGameplayPopups : public IGameplayPopups {
 public:
  void OpenTimeOut(int stickerDoneCount) override {
    // The pop-up exists only after Init, so the count is passed second; if Init answers null, the
    // count is dropped.
    if (auto* p = PopUp<TimeOutPopUp>::Init()) p->SetProcessValue(stickerDoneCount);
  }
  void OpenPause() override { PopUp<PausePopUp>::Init(); }
  void OpenMoreHint() override { PopUp<GetMoreHintPopUp>::Init(); }
  void OpenMoreTime() override { PopUp<GetMoreTimePopUp>::Init(); }
  void OpenWin() override { PopUp<WinPopUp>::Init(); }
};
}  // namespace

std::shared_ptr<IGameplayPopups> MakeGameplayPopups() { return std::make_shared<ScreensGameplayPopups>(); }

}  // namespace plv
