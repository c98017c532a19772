// The in-level HUD: title, count-down, progress bar with three stars, hint button
// with its badge and hand, pause and more-time buttons, the debug place-one-piece button, the
// wrong mark, the next button after a win and the preview's close button. It owns the strip
// and loads the level's background.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "core/screen_message.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

class HScrollController;
class TweezersController;
class ObjectTarget;
class Piece;

class UIGameController : public eng::Component {
 public:
  eng::Ref<HScrollController> scrollController;
  eng::Ref<eng::GameObject> blockRaycast;
  eng::Ref<eng::Image> backgroundImage;
  eng::Ref<eng::Text> timeRemainText;
  eng::Ref<eng::Button> hintButton;
  eng::Ref<eng::RectTransform> handTransform;
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::Image> levelProcessImage;
  eng::Ref<eng::GameObject> star1, star2, star3;
  eng::TemplatePtr starIconPrefab;
  eng::TemplatePtr starParticle;
  eng::TemplatePtr starBurstPrefab;
  eng::TemplatePtr textAnimationPrefab;
  eng::Ref<eng::Button> pauseButton;
  eng::Ref<eng::Button> getMoreTimeButton;
  eng::Ref<eng::Text> hintCountText;
  eng::Ref<eng::GameObject> moreHintObject;
  eng::Ref<eng::GameObject> adsBreakPopUp;
  eng::TemplatePtr wrongImagePrefab;
  eng::Ref<eng::RectTransform> topScrollPos;
  eng::Ref<TweezersController> tweezersController;
  eng::Ref<eng::CanvasGroup> contentCanvasGroup;
  eng::Ref<eng::Button> nextOnWinButton;
  eng::Ref<eng::Button> closePreviewLevelButton;
  eng::Ref<eng::Button> completePieceButton;
  int currentStar = 0;

  // Level start of the HUD; `done` runs once the background load has answered.
  void Init(std::function<void()> done);
  void SetTimeRemainText(int timeRemain);
  void SetLevelProcess(bool fromData, float value, ObjectTarget* objectTarget);
  void SetHintItemCountText();
  void SetActiveCompletePieceButton();
  void OnHintButtonClicked();
  void ShowHint(Piece* pieceHint);
  void OnPauseButtonClicked();
  void OnGetMoreTimeButtonClicked();
  void OnCompletePieceButtonClicked();
  float GetTopScroll() const;
  // The part of the screen a target can be seen clear of the HUD, as fractions of the screen
  // height from the bottom: above the strip and its counter, below the top plates (title, timer,
  // stars). (0, 1) when the HUD has no such elements.
  void ClearBand(float& bottom, float& top) const;
  void SpawnWrongImage(eng::Vec3 position);
  void ShowNextOnWinButton();
  void OnNextOnWinButtonClicked();
  void ShowClosePreviewLevelButton();
  void OnClosePreviewLevelButtonClicked();
  void HideContentUI();
  void ShowAdsBreak() {}

  // Pure rules, for tests.
  static std::string TimeText(int seconds);
  static int StarCount(float value);
  // What the hint button does.
  enum class HintChoice { Nothing, FreeHint, PaidHint, MoreHintsPopUp };
  static HintChoice HintDecision(bool showingHint, bool playing, bool stripEmpty, bool free, int hintItems);
  static std::string BackgroundKey(int backgroundId);

  // The hint that owns the hand now (each ShowHint takes a new number).
  int hintOwner = 0;
  bool backgroundLoaded = false;

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Routine HintSequence(eng::Ref<Piece> piece, int token);
  eng::Routine MoveHand(eng::Ref<Piece> piece, int token);
  void FlyStar(int starIndex, eng::Vec3 fromWorld, int starsAfter);
  void ShowStars(int count);
  Callback hintListener;
  bool nextTapped = false;
};

// A praise word over a placed sticker: one of its "skins" (text keys) pops, rises and fades,
// then destroys itself (it stands in for an animated skeleton).
class PraiseWord : public eng::Component {
 public:
  std::vector<std::string> skins;
  eng::Ref<eng::Text> text;
  void SetSkin(const std::string& key);
  // Inside the screen's sides and, with a `ceiling` (screen pixels, y up), wholly below it
  // through the whole rise.
  void KeepOnScreen(float ceiling = -1);
  void Play();
  static constexpr float kRise = 60;  // pixels the word rises while it fades
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;
};

}  // namespace plv
