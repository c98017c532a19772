// Small modal windows on the box stack: a message box with yes, no and close buttons, a
// five-star rate box, the tracking question, and a waiting overlay with a time-out. No screen
// of the game opens them yet; they are complete for the screens that will.
#pragma once
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/ui.h"
#include "screens/box.h"

namespace plv {

// A single box serves the program through the static reference at the bottom. Current() only reads
// that reference and creates nothing, so a caller that has not run Setup() must be ready for null.
class ConfirmBox : public BaseBox {
 public:
  static ConfirmBox* Setup();
  static ConfirmBox* Current() { return instance.get(); }
  std::string ClassName() const override { return "ConfirmBox"; }

  Action moreActionOff;
  Action actionCloseButton;
  Action actionHide;
  eng::Ref<eng::Button> yesBtn;
  eng::Ref<eng::Text> textYes;
  eng::Ref<eng::Button> noBtn;
  eng::Ref<eng::Text> textNo;
  eng::Ref<eng::Button> closeBtn;
  eng::Ref<eng::Text> titleText, messegerText;

  void AddMessageYesNo(const std::string& str, const std::string& message, Action actionYes, Action actionNo,
                       const std::string& stringYes = "", const std::string& stringNo = "");
  // The action may be left out here; the variant with the close button has no default, so its
  // caller must pass one, even if it is nullptr.
  void AddMessageYes(const std::string& str, const std::string& message, Action actionYes = nullptr);
  void AddMessageYesHasCloseBtn(const std::string& str, const std::string& message, Action actionYes);
  void DoClose() override;
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  // The empty body replaces whatever start step BaseBox has, so nothing runs for this box at that
  // point.
  void OnStart() override {}
  void OnAwake() override;

 private:
  void SetTexts(const std::string& str, const std::string& message, Action actionYes);
  static inline eng::Ref<ConfirmBox> instance;
};

// Shares one instance in the same way as ConfirmBox. The star lists are parallel by position, and
// ClickStar takes an index, so buttons and images must stay in the same order.
class DialogueRate : public BaseBox {
 public:
  static DialogueRate* Setup();
  static DialogueRate* Current() { return instance.get(); }
  std::string ClassName() const override { return "DialogueRate"; }
  static constexpr int MIN_API_LEVEL_REVIEW = 21;

  eng::Ref<eng::Button> btnClose, btnConfirm;
  std::vector<eng::SpritePtr> lstSprStar;  // [unlit, lit]
  std::vector<eng::Ref<eng::Button>> lstBtnStar;
  std::vector<eng::Ref<eng::Image>> lstImgStar;
  int countStar = 0;

  void Init();
  void Show() override;
  void InitState();
  void ClickStar(int index);
  void RateAction();
  void CloseAction();
  void ShowTextThankRate();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 private:
  bool wired = false;
  static inline eng::Ref<DialogueRate> instance;
};

class TrackingBox : public BaseBox {
 public:
  static TrackingBox* Setup(bool isSaveBox = false, Action actionOpenBoxSave = nullptr);
  static TrackingBox* Current() { return instance.get(); }
  std::string ClassName() const override { return "TrackingBox"; }

  eng::Ref<eng::Button> yesTrackingBtn, noTrackingBtn;
  Action actionCloseBox;

  void Init();
  // Declaring this overload alone would hide the Show() inherited from BaseBox, as C++ name lookup
  // stops at the first class that has the name. The using line below brings it back, so a call
  // without an argument still compiles.
  void Show(Action actionClose);
  using BaseBox::Show;
  void OnClickYesTracking();
  void OnClickNoTracking();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 private:
  bool wired = false;
  static inline eng::Ref<TrackingBox> instance;
};

// Unlike the other boxes this one derives from eng::Component, not BaseBox, so it inherits no
// Show, DoClose or OnStart from there.
class WaitingBox : public eng::Component {
 public:
  static WaitingBox* Setup();
  static WaitingBox* Current() { return instance.get(); }
  static constexpr float kDefaultTimeout = 40;

  Action action;
  eng::Ref<eng::Text> msgText;

  void ShowWaiting(bool useTimeout = true);
  // Pass a real float, such as 40.f. With a plain 40 or 40.0 the bool and float overloads convert
  // equally well, and the call is ambiguous and does not compile.
  void ShowWaiting(float time);
  void ShowWaiting(float time, Action onTimeout);
  void HideWaiting(bool isLockEscape = false);
  void TimeOut(float time);
  bool TimerRunning() const;
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void OnDestroy() override;

 private:
  void CancelTimer();
  // A weak reference does not keep the tween alive. It has to be locked before use, and it reads
  // as expired once the tween's owners have let it go.
  std::weak_ptr<eng::Tween> _waitDispose;
  static inline eng::Ref<WaitingBox> instance;
};

}  // namespace plv
