/*
 * Runs four dialogs, each made from its window once and then reused: a yes/no question, a star
 * rating, a tracking consent question and a waiting screen. Setup finds or makes the shared box,
 * and the caller then fills it or starts it. Since a box is reused, ConfirmBox replaces its answer
 * listeners for each question, while the rating and consent boxes wire their buttons once behind a
 * flag. WaitingBox locks the back button through BoxController and lets go of it when it is hidden
 * or its timer ends.
 */
#include "screens/dialog_boxes.h"

#include "core/config.h"
#include "core/game_config.h"
#include "core/music_manager.h"
#include "core/services_bridge.h"
#include "core/use_profile.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "screens/ads_bridge.h"
#include "screens/ingame_popups.h"
#include "screens/money_effect.h"

namespace plv {

REGISTER_COMPONENT(ConfirmBox);
REGISTER_COMPONENT(DialogueRate);
REGISTER_COMPONENT(TrackingBox);
REGISTER_COMPONENT(WaitingBox);

namespace {
void ReplaceListener(const eng::Ref<eng::Button>& button, std::function<void()> listener) {
  if (auto* b = button.get()) {
    // Without this, the answers to earlier questions would still be attached to the shared box and
    // would run again with the new one.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(listener));
  }
}
void SetShown(const eng::Ref<eng::Button>& button, bool shown) {
  if (auto* b = button.get()) b->gameObject()->SetActive(shown);
}
}  // namespace

// ---- ConfirmBox ----

ConfirmBox* ConfirmBox::Setup() {
  // Activating the box opens it before it has any text, so the caller follows with one of the
  // AddMessage calls. Each of them sets the buttons it shows or hides, so nothing is carried over
  // from the last question.
  ConfirmBox* box = MakeBoxOnce(instance, "UI/Popups/ConfirmBox");
  if (box) box->gameObject()->SetActive(true);
  return box;
}

void ConfirmBox::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  BaseBox::Deserialize(f, reader);
  reader.ReadRef(f, "yesBtn", yesBtn);
  reader.ReadRef(f, "textYes", textYes);
  reader.ReadRef(f, "noBtn", noBtn);
  reader.ReadRef(f, "textNo", textNo);
  reader.ReadRef(f, "closeBtn", closeBtn);
  reader.ReadRef(f, "titleText", titleText);
  reader.ReadRef(f, "messegerText", messegerText);
}

void ConfirmBox::OnAwake() {
  // Overrides the value read from the window. Awake runs before OnEnable, so DoAppear already sees
  // it.
  isAnim = true;
  // The window's own close action: just close.
  if (auto* b = closeBtn.get()) b->onClick.AddListener(eng::Bind(this, &ConfirmBox::Close));
}

void ConfirmBox::SetTexts(const std::string& str, const std::string& message, Action actionYes) {
  if (auto* t = titleText.get()) t->SetText(str);
  if (auto* t = messegerText.get()) t->SetText(message);
  SetShown(yesBtn, true);
  eng::Ref<ConfirmBox> self(this);
  ReplaceListener(yesBtn, [self, actionYes] {
    // The box closes before the answer runs, so an action that asks a follow-up question through
    // the same shared box does not have its new question closed. The weak handle covers a box
    // destroyed in the meantime; the action runs even then.
    if (auto* c = self.get()) c->Close();
    if (actionYes) actionYes();
  });
}

void ConfirmBox::AddMessageYesNo(const std::string& str, const std::string& message, Action actionYes,
                                 Action actionNo, const std::string& stringYes, const std::string& stringNo) {
  SetTexts(str, message, std::move(actionYes));
  // An empty caption falls back to the localized word, and a caption given by the caller is shown
  // as it is.
  if (auto* t = textYes.get()) t->SetText(stringYes.empty() ? eng::Localization::Get("s_yes") : stringYes);
  SetShown(noBtn, true);
  eng::Ref<ConfirmBox> self(this);
  ReplaceListener(noBtn, [self, actionNo] {
    if (auto* c = self.get()) c->Close();
    if (actionNo) actionNo();
  });
  if (auto* t = textNo.get()) t->SetText(stringNo.empty() ? eng::Localization::Get("s_no") : stringNo);
  SetShown(closeBtn, false);
}

void ConfirmBox::AddMessageYes(const std::string& str, const std::string& message, Action actionYes) {
  SetTexts(str, message, std::move(actionYes));
  SetShown(noBtn, false);
  SetShown(closeBtn, false);
}

void ConfirmBox::AddMessageYesHasCloseBtn(const std::string& str, const std::string& message,
                                          Action actionYes) {
  SetTexts(str, message, std::move(actionYes));
  SetShown(noBtn, false);
  SetShown(closeBtn, true);
}

void ConfirmBox::DoClose() {
  // The base deactivates the object first; the shrink and actionHide come after that.
  // moreActionOff runs on every close and is kept, while actionHide is used up by one.
  BaseBox::DoClose();
  if (moreActionOff) moreActionOff();
  eng::RectTransform* panel = mainPanel.get();
  if (!panel) {
    // With no panel there is no tween to wait for, so actionHide runs at once instead of after the
    // half second.
    if (actionHide) {
      Action hide = std::move(actionHide);
      actionHide = nullptr;
      hide();
    }
    return;
  }
  eng::Tweens::Kill(panel);
  panel->SetLocalScale(1.f);
  eng::Tweens::Scale(panel, 0.f, 0.5f)
      ->SetEase(eng::Ease::InBack)
      ->SetUpdate(true)
      ->OnComplete(eng::Bind(this, [](ConfirmBox& c) {
        if (!c.actionHide) return;
        // Moved out before the call, so an actionHide set from inside the callback is kept for the
        // next close.
        Action hide = std::move(c.actionHide);
        c.actionHide = nullptr;
        hide();
      }));
}

// ---- DialogueRate ----

DialogueRate* DialogueRate::Setup() {
  DialogueRate* box = MakeBoxOnce(instance, "UI/Popups/RateGameBox");
  if (!box) return nullptr;
  box->Init();
  box->gameObject()->SetActive(true);
  return box;
}

void DialogueRate::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  BaseBox::Deserialize(f, reader);
  reader.ReadRef(f, "btnClose", btnClose);
  reader.ReadRef(f, "btnConfirm", btnConfirm);
  if (f.contains("lstSprStar") && f["lstSprStar"].is_array()) {
    lstSprStar.clear();
    for (auto& v : f["lstSprStar"]) {
      std::string error;
      // A sprite that fails to load still takes its place in the list, because ClickStar picks by
      // position: 0 is the unlit star and 1 the lit one.
      lstSprStar.push_back(eng::Sprite::FromField(v, error));
      if (!error.empty()) eng::Log::Error("DialogueRate: star sprite: " + error);
    }
  }
  reader.ReadRefList(f, "lstBtnStar", lstBtnStar);
  reader.ReadRefList(f, "lstImgStar", lstImgStar);
}

void DialogueRate::Init() {
  // Setup calls this on every opening; without the flag a second opening would add the listeners
  // again and one tap would act twice.
  if (wired) return;
  wired = true;
  if (auto* b = btnConfirm.get()) b->onClick.AddListener(eng::Bind(this, &DialogueRate::RateAction));
  if (auto* b = btnClose.get()) b->onClick.AddListener(eng::Bind(this, &DialogueRate::CloseAction));
  for (size_t i = 0; i < lstBtnStar.size(); ++i)
    if (auto* b = lstBtnStar[i].get()) {
      // Buttons count from 0 and ratings from 1, so the third button, i = 2, calls ClickStar(3).
      // The number is captured by value because the loop variable is gone by the time of the tap.
      int count = static_cast<int>(i) + 1;
      b->onClick.AddListener(eng::Bind(this, [count](DialogueRate& d) { d.ClickStar(count); }));
    }
}

void DialogueRate::Show() {
  BaseBox::Show();
  // The collapsible banner would cover the stars: take it down while the box asks.
  ServicesBridge::Ads().DestroyBannerCollapse();
}

void DialogueRate::InitState() {
  eng::SpritePtr unlit = lstSprStar.empty() ? nullptr : lstSprStar[0];
  for (auto& img : lstImgStar)
    if (auto* i = img.get()) i->sprite = unlit;
  countStar = 0;
}

void DialogueRate::ClickStar(int index) {
  // The clamp keeps the lighting loop inside lstImgStar. With five images, ClickStar(3) first sets
  // all five to unlit, then lights positions 0 to 2; a later ClickStar(1) leaves only position 0
  // lit.
  index = std::clamp(index, 0, static_cast<int>(lstImgStar.size()));
  countStar = index;
  eng::SpritePtr unlit = lstSprStar.size() > 0 ? lstSprStar[0] : nullptr;
  eng::SpritePtr lit = lstSprStar.size() > 1 ? lstSprStar[1] : nullptr;
  for (auto& img : lstImgStar)
    if (auto* i = img.get()) i->sprite = unlit;
  for (int k = 0; k < index; ++k)
    if (auto* i = lstImgStar[static_cast<size_t>(k)].get()) i->sprite = lit;
}

void DialogueRate::RateAction() {
  if (auto* m = MusicManager::Current()) m->PlayClickSound();
  // With no star chosen the box stays open and only asks for one, so the rating prompt is not used
  // up.
  if (countStar <= 0) {
    // The button's position is a screen point already: it must not go through the camera.
    if (auto* effects = MoneyEffectController::Instance())
      effects->SpawnEffectText_FlyUp_Overlay(
          MoneyEffectController::ScreenPointOf(btnConfirm ? btnConfirm->gameObject() : nullptr),
          eng::Localization::Get("s_please_choose_the_star"), {1, 0, 0, 1});
    return;
  }
  ShowTextThankRate();
  // Ratings from 1 to 4 end with the thanks, and only five stars open the store page. A link that
  // does not open changes nothing here: the box closes either way.
  if (countStar == 5) {
    UseProfile::SetCanShowRate(false);
    OpenGameLink(Config::OPEN_LINK_RATE, "store page");
  }
  CloseAction();
}

void DialogueRate::CloseAction() {
  // Closing without a rating also switches the prompt off, the same as giving one.
  UseProfile::SetCanShowRate(false);
  if (auto* m = MusicManager::Current()) m->PlayClickSound();
  Close();
}

void DialogueRate::ShowTextThankRate() {
  if (auto* effects = MoneyEffectController::Instance())
    effects->SpawnEffectText_FlyUp_Overlay(
        MoneyEffectController::ScreenPointOf(btnConfirm ? btnConfirm->gameObject() : nullptr),
        eng::Localization::Get("s_thank_review"), PopUpHelpers::SuccessColor(), true);
}

// ---- TrackingBox ----

TrackingBox* TrackingBox::Setup(bool, Action) {
  // Both parameters are ignored. The box is made and wired but not activated here, and the close
  // callback comes through Show.
  TrackingBox* box = MakeBoxOnce(instance, "UI/TrackingBox");
  if (box) box->Init();
  return box;
}

void TrackingBox::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  BaseBox::Deserialize(f, reader);
  reader.ReadRef(f, "yesTrackingBtn", yesTrackingBtn);
  reader.ReadRef(f, "noTrackingBtn", noTrackingBtn);
}

void TrackingBox::Init() {
  if (wired) return;
  wired = true;
  if (auto* b = yesTrackingBtn.get())
    b->onClick.AddListener(eng::Bind(this, &TrackingBox::OnClickYesTracking));
  if (auto* b = noTrackingBtn.get()) b->onClick.AddListener(eng::Bind(this, &TrackingBox::OnClickNoTracking));
}

// Only stores the callback for the two answer buttons; unlike BaseBox::Show it does not activate
// the object.
void TrackingBox::Show(Action actionClose) { actionCloseBox = std::move(actionClose); }

// "Answered" and "consented" stay two flags: a no records that the question was answered and
// never that the player agreed.
void TrackingBox::OnClickYesTracking() {
  // Both flags are written before the callback, so code it starts reads the final answer. The
  // callback runs before Close, while the box is still open.
  UseProfile::SetIsTrackedPremission(true);
  UseProfile::SetIsAcceptTracker(true);
  if (actionCloseBox) actionCloseBox();
  Close();
}

void TrackingBox::OnClickNoTracking() {
  UseProfile::SetIsTrackedPremission(true);
  UseProfile::SetIsAcceptTracker(false);
  if (actionCloseBox) actionCloseBox();
  Close();
}

// ---- WaitingBox ----

WaitingBox* WaitingBox::Setup() {
  WaitingBox* box = instance.get();
  if (!box) {
    eng::TemplatePtr tmpl = eng::Resources::LoadTemplate("UI/Popups/WaitingBox");
    if (!tmpl) {
      eng::Log::Error("WaitingBox: the window \"UI/Popups/WaitingBox\" is missing");
      return nullptr;
    }
    eng::GameObject* object = eng::Instantiate(tmpl);
    box = object ? object->GetComponent<WaitingBox>() : nullptr;
    // Covers both a refused window and one without the component; only the second leaves an object
    // to destroy. The handle is set only on success, so the next Setup tries again.
    if (!box) {
      if (object) eng::Destroy(object);
      eng::Log::Error("WaitingBox: the window holds no WaitingBox");
      return nullptr;
    }
    instance.Reset(box);
  }
  box->gameObject()->SetActive(true);
  return box;
}

void WaitingBox::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "msgText", msgText);
}

void WaitingBox::ShowWaiting(bool useTimeout) {
  // Back presses are ignored from here until HideWaiting writes the flag again.
  if (auto* c = BoxController::Ensure()) c->isLockEscape = true;
  gameObject()->SetActive(true);
  if (auto* t = msgText.get()) eng::Tweens::Kill(t);
  if (useTimeout) TimeOut(kDefaultTimeout);
}

void WaitingBox::ShowWaiting(float time) {
  // Clears a callback left by an earlier wait, so that it does not run when this one times out.
  action = nullptr;
  // This starts the default timer, and the TimeOut below cancels it and starts one with the given
  // time, so only the last timer runs.
  ShowWaiting(true);
  TimeOut(time);
}

void WaitingBox::ShowWaiting(float time, Action onTimeout) {
  ShowWaiting(true);
  action = std::move(onTimeout);
  eng::Log::Info("stop all waitingbox");
  TimeOut(time);
}

void WaitingBox::CancelTimer() {
  // The handle is weak, so a timer that no longer exists gives nothing to kill and the call is
  // harmless.
  if (auto t = _waitDispose.lock()) t->Kill();
  _waitDispose.reset();
}

bool WaitingBox::TimerRunning() const {
  auto t = _waitDispose.lock();
  return t && t->IsActive();
}

void WaitingBox::TimeOut(float time) {
  // There is at most one tracked timer; starting a new one stops the one before it.
  CancelTimer();
  auto timer = eng::Tweens::DelayedCall(time,
                                        eng::Bind(this,
                                                  [](WaitingBox& w) {
                                                    eng::Log::Info("TimeOut");
                                                    // Forgotten first, so the CancelTimer inside
                                                    // HideWaiting does not kill the timer whose callback
                                                    // is running now.
                                                    w._waitDispose.reset();
                                                    w.HideWaiting(false);
                                                    // Runs after the box is hidden and the back button
                                                    // released, so the action may open another box or
                                                    // start a new wait.
                                                    if (w.action) w.action();
                                                  }),
                                        true);
  timer->SetTarget(this);
  _waitDispose = timer;
}

void WaitingBox::HideWaiting(bool isLockEscape) {
  // The argument is the lock state to leave behind: false gives the back button back, true hides
  // the box but keeps back presses ignored.
  if (auto* c = BoxController::Instance()) c->isLockEscape = isLockEscape;
  gameObject()->SetActive(false);
  CancelTimer();
}

// Stops the pending timeout together with its box, so no timer is left running for a destroyed
// one.
void WaitingBox::OnDestroy() { CancelTimer(); }

}  // namespace plv
