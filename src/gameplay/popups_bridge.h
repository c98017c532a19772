// Where the gameplay opens the pop-ups of "Screens and pop-ups".
//
// The gameplay only knows this small interface, a port (platform/port.h);
// src/services/services_wiring.cpp installs the screens' pop-ups. Unset, the stand-in logs
// each call and opens nothing: the time-out leaves the level in Lose, and the others leave the
// state as it is (the real pop-ups set Pause themselves when they open).
//
// What the pop-ups call back on the gameplay (all on the main thread):
//   GamePlayController::Instance()->PauseForPopUp()     when a pause/more-hints/more-time opens
//   GamePlayController::Instance()->ResumeFromPopUp()   when it closes (never undoes a win)
//   GamePlayController::Instance()->AddTime()           the more-time reward
//   GamePlayController::Instance()->ContinueGame()      the time-out reward
//   GamePlayController::Instance()->ShowHint()          after a hint was granted and used
#pragma once
#include <memory>

namespace plv {

class IGameplayPopups {
 public:
  virtual ~IGameplayPopups() = default;
  // PopUp<TimeOutPopUp>.Init(), then SetProcessValue(stickerDoneCount).
  virtual void OpenTimeOut(int stickerDoneCount);
  virtual void OpenPause();     // PopUp<PausePopUp>.Init()
  virtual void OpenMoreHint();  // PopUp<GetMoreHintPopUp>.Init()
  virtual void OpenMoreTime();  // PopUp<GetMoreTimePopUp>.Init()
  virtual void OpenWin();       // PopUp<WinPopUp>.Init()
};

namespace PopupsBridge {
IGameplayPopups& Get();
std::shared_ptr<IGameplayPopups> Set(std::shared_ptr<IGameplayPopups> popups);
}  // namespace PopupsBridge

}  // namespace plv
