// The shop: one free hint for a rewarded video, and a back button. Shown and hidden at once.
#pragma once
#include "platform/ui.h"
#include "screens/popup.h"

namespace plv {

class ShopPanel : public PopUp<ShopPanel> {
 public:
  static const char* ClassName() { return "ShopPanel"; }
  eng::Ref<eng::Button> backButton, watchAdsButton;

  void ShowPopUp() override {}
  // Hides at once and runs `action` (a caller's action is never dropped).
  void ClosePopUp(Action action = nullptr) override;
  void OnBackButtonClicked();
  void OnWatchAdsButtonClicked();
  void ClaimHint(int hintCount);
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

}  // namespace plv
