// The simulated network's full-screen advertisement: a house ad (a finished picture of the game
// with a short message), a visible count-down and a close button. For a rewarded video the
// reward is earned when the count-down reaches zero; closing before that earns nothing.
// While it is up the game is held (Engine::HoldGame), as a phone's advertisement screen would
// hold it; the overlay's count-down and buttons run on real time meanwhile.
#pragma once
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/object.h"

namespace eng::sdk {

struct AdOverlayOptions {
  std::string picture;  // a resource path; empty or unreadable: the message alone
  double seconds = 5;   // the count-down, in real time
  bool rewarded = true;
};

struct AdOverlayCallbacks {
  std::function<void()> clicked;   // the picture was tapped
  std::function<void()> rewarded;  // the count-down ended (rewarded ads)
  std::function<void()> closed;    // the close button; the overlay is gone
};

class AdOverlay : public Component {
 public:
  // Builds the overlay over everything; answers its root object.
  static GameObject* Open(const AdOverlayOptions& options, AdOverlayCallbacks callbacks);
  // The overlay on screen, if any (tests and screenshots).
  static AdOverlay* Current();

  double Remaining() const { return remaining; }
  bool RewardEarned() const { return earned; }
  // What the close button does (tests call it too).
  void Close();
  void ClickPicture();

 protected:
  void OnDestroy() override;

 private:
  void Tick();  // once a frame, held or not
  void Release();
  void Refresh();
  AdOverlayOptions options;
  AdOverlayCallbacks callbacks;
  double remaining = 0;
  bool earned = false;
  bool closing = false;
  bool holding = false;
  Engine::HookToken tick = 0;
  Ref<GameObject> countText, closeButton, rewardText;
};

}  // namespace eng::sdk
