/*
 * Runs the in-game HUD: background, countdown, hint count, progress bar and stars, the guiding
 * hand, and the buttons that open popups. Awake wires the buttons and the hint listener, and Init
 * then either fills the HUD and loads the background or, for a preview, hides the HUD's content.
 * SetLevelProcess turns progress into stars, and currentStar remembers the highest number reached
 * so that a star is not flown again. A hint runs as two cooperating routines, HintSequence and
 * MoveHand, and hintOwner tells an older pair that a newer hint has taken the hand. PraiseWord is
 * the floating word SetLevelProcess creates: it gets its text, then its place, then plays and
 * destroys itself.
 */
#include "gameplay/ui_game_controller.h"

#include <algorithm>
#include <cmath>

#include "core/config.h"
#include "core/game_config.h"
#include "core/loading_panel.h"
#include "core/music_manager.h"
#include "core/use_profile.h"
#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_access.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/level.h"
#include "gameplay/popups_bridge.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(UIGameController);
REGISTER_COMPONENT(PraiseWord);

using eng::Vec2;
using eng::Vec3;

using gameplay::Controller;
using gameplay::GameCamera;
using gameplay::WorldCamera;

namespace {
// The result has z = 0 so it can be used directly as a HUD position. Without a world camera the
// point comes back unconverted.
Vec3 WorldToScreen(Vec3 world) {
  if (auto* cam = WorldCamera()) {
    Vec2 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y, 0};
  }
  return world;
}
Vec3 ScreenToWorld(Vec3 screen) {
  if (auto* cam = WorldCamera()) return cam->ScreenToWorldPoint(screen.xy());
  return screen;
}
// Null when there is no config or no level is set, so callers need a fallback. The pointer refers
// to the object the config holds; read it at once rather than keep it.
const LevelData* CurrentLevelData() {
  auto* config = GameConfig::Instance();
  return config && config->currentLevelData ? &*config->currentLevelData : nullptr;
}
// Answers 0 without level data, which differs from 1, so the first level's free hint and hidden
// hint badges do not apply then.
int ShowId() {
  const LevelData* d = CurrentLevelData();
  return d ? d->showId : 0;
}
void SetActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->SetActive(on);
}
}  // namespace

void UIGameController::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "scrollController", scrollController);
  reader.ReadRef(f, "blockRaycast", blockRaycast);
  reader.ReadRef(f, "backgroundImage", backgroundImage);
  reader.ReadRef(f, "timeRemainText", timeRemainText);
  reader.ReadRef(f, "hintButton", hintButton);
  reader.ReadRef(f, "handTransform", handTransform);
  reader.ReadRef(f, "levelText", levelText);
  reader.ReadRef(f, "levelProcessImage", levelProcessImage);
  reader.ReadRef(f, "star1", star1);
  reader.ReadRef(f, "star2", star2);
  reader.ReadRef(f, "star3", star3);
  reader.Read(f, "starIconPrefab", starIconPrefab);
  reader.Read(f, "starParticle", starParticle);
  reader.Read(f, "starBurstPrefab", starBurstPrefab);
  reader.Read(f, "textAnimationPrefab", textAnimationPrefab);
  reader.ReadRef(f, "pauseButton", pauseButton);
  reader.ReadRef(f, "getMoreTimeButton", getMoreTimeButton);
  reader.ReadRef(f, "hintCountText", hintCountText);
  reader.ReadRef(f, "moreHintObject", moreHintObject);
  reader.ReadRef(f, "adsBreakPopUp", adsBreakPopUp);
  reader.Read(f, "wrongImagePrefab", wrongImagePrefab);
  reader.ReadRef(f, "topScrollPos", topScrollPos);
  reader.ReadRef(f, "tweezersController", tweezersController);
  reader.ReadRef(f, "contentCanvasGroup", contentCanvasGroup);
  reader.ReadRef(f, "nextOnWinButton", nextOnWinButton);
  reader.ReadRef(f, "closePreviewLevelButton", closePreviewLevelButton);
  reader.ReadRef(f, "completePieceButton", completePieceButton);
}

void UIGameController::Awake() {
  // GetRatio's 9.67 assumes the reference canvas is matched on its tighter side (width on
  // screens taller than 9:16, height on wider ones), so a held piece has its sticker's size:
  // the canvas's fitting scale does that on every frame, a window resize included.
  if (auto* canvas = GetComponent<eng::Canvas>()) canvas->scaleMode = eng::Canvas::ScaleMode::FitReference;
  if (levelProcessImage) {
    // Templates cannot name an image's kind ("type" names the component): a left-to-right fill.
    levelProcessImage->type = eng::Image::Type::Filled;
    levelProcessImage->fillMethod = eng::Image::FillMethod::Horizontal;
    levelProcessImage->fillOrigin = 0;
    levelProcessImage->fillAmount = 0;
  }
  // Buttons missing from the template are skipped, so a layout may leave some of them out.
  auto bind = [&](const eng::Ref<eng::Button>& b, void (UIGameController::*m)()) {
    if (auto* button = b.get()) button->onClick.AddListener(eng::Bind(this, m));
  };
  bind(hintButton, &UIGameController::OnHintButtonClicked);
  bind(pauseButton, &UIGameController::OnPauseButtonClicked);
  bind(getMoreTimeButton, &UIGameController::OnGetMoreTimeButtonClicked);
  bind(nextOnWinButton, &UIGameController::OnNextOnWinButtonClicked);
  bind(closePreviewLevelButton, &UIGameController::OnClosePreviewLevelButtonClicked);
  bind(completePieceButton, &UIGameController::OnCompletePieceButtonClicked);
  // The listener is kept in a member because OnDestroy has to hand the same one back to the
  // dispatcher.
  hintListener =
      MakeListener(eng::Bind(this, [](UIGameController& me, const std::any&) { me.SetHintItemCountText(); }));
  EventDispatcher::Instance()->RegisterListener(EventID::HINT_ITEM_CHANGED, hintListener);
  if (auto* h = handTransform.get()) h->gameObject()->SetActive(false);
  if (auto* b = nextOnWinButton.get()) b->gameObject()->SetActive(false);
  if (auto* b = closePreviewLevelButton.get()) b->gameObject()->SetActive(false);
  SetActive(blockRaycast, false);
  ShowStars(0);
}

void UIGameController::OnDestroy() {
  // Checks for a dispatcher before asking for it, so teardown does nothing here when none exists.
  // Without the removal, the dispatcher would hold on to a listener whose owner is gone.
  if (EventDispatcher::HasInstance() && hintListener)
    EventDispatcher::Instance()->RemoveListener(EventID::HINT_ITEM_CHANGED, hintListener);
}

std::string UIGameController::BackgroundKey(int backgroundId) {
  return "Background/background_" + std::to_string(backgroundId) + ".png";
}

// Calls done on each path: at once for a preview, otherwise when the background load answers. The
// preview returns before the strip, the level text and the hint count are set up, so nothing there
// may rely on them.
void UIGameController::Init(std::function<void()> done) {
  auto* config = GameConfig::Instance();
  const LevelData* data = CurrentLevelData();
  bool preview = config && config->isPreviewLevel;
  if (preview) {
    if (auto* cam = GameCamera()) {
      cam->MoveToWin();
      cam->SetCanMove(true);
    }
    ShowClosePreviewLevelButton();
    if (auto* gc = Controller()) SetActive(gc->starParticle, true);
    // A look at the finished picture: it keeps the scene's own background, no load.
    if (done) done();
    return;
  }
  if (auto* t = levelText.get())
    t->SetText(eng::Localization::Get("s_level") + " " + std::to_string(ShowId()));
  if (auto* strip = scrollController.get()) strip->Init();
  SetHintItemCountText();
  SetActiveCompletePieceButton();
  // Without level data, background 1 is used.
  std::string key = BackgroundKey(data ? data->backgroundId : 1);
  eng::AssetStore::LoadAsync(
      key, eng::Bind(this, [key, done](UIGameController& me, const eng::AssetResult& result) {
        if (result.ok && result.sprite) {
          if (auto* img = me.backgroundImage.get()) img->sprite = result.sprite;
          // The image covers its screen-wide box at the picture's own shape, cut where it
          // overflows, and follows a resized window by itself.
          me.backgroundLoaded = true;
        } else {
          eng::Log::Error("Failed to load sprite: " + key + "\nError: " + result.error);
        }
        // Runs after a failed load too, so a missing picture does not stop whoever waits for done;
        // backgroundLoaded is then left as it was.
        if (done) done();
      }));
}

// Minutes are not wrapped into hours: 125 gives "02:05" and 6000 gives "100:00".
std::string UIGameController::TimeText(int seconds) {
  if (seconds < 0) seconds = 0;  // a count-down never shows a negative time
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
  return buffer;
}

// Expected once per second of the countdown: below 6 each call turns the text red and shakes it,
// and the call with exactly 5 also starts the time-out sound. A value of 6 or more restores the
// normal colour, for example after time was added.
void UIGameController::SetTimeRemainText(int timeRemain) {
  eng::Text* text = timeRemainText.get();
  if (!text) return;
  text->SetText(TimeText(timeRemain));
  if (timeRemain < 6) {
    if (timeRemain == 5)
      if (auto* music = MusicManager::Current()) music->PlayTimeOutSound();
    text->color = {1, 0, 0, 1};
    eng::Transform* t = text->transform();
    // Ends the shake of the previous second before starting another, so that two do not work on
    // the same scale; the completion below puts the scale back to exactly 1.
    eng::Tweens::Kill(t);
    eng::Ref<eng::Transform> ref(t);
    eng::Tweens::ShakeScale(t, 0.4f, {0.2f, 0.2f, 0.2f}, 10, 90, true)
        ->SetEase(eng::Ease::InOutSine)
        ->OnComplete([ref] {
          if (auto* tr = ref.get()) tr->SetLocalScale(1);
        });
  } else {
    auto* config = GameConfig::Instance();
    text->color = config ? config->blueColor : eng::Color{0.16f, 0.45f, 0.85f, 1};
  }
}

// The limits are inclusive and tested from the top, so 0.6 gives two stars and 0.59 gives one.
int UIGameController::StarCount(float value) {
  if (value >= 0.8f) return 3;
  if (value >= 0.6f) return 2;
  if (value >= 0.3f) return 1;
  return 0;
}

// The stars are cumulative: a count of 2 shows the first two and hides the third, and 0 hides all
// three.
void UIGameController::ShowStars(int count) {
  SetActive(star1, count >= 1);
  SetActive(star2, count >= 2);
  SetActive(star3, count >= 3);
}

// With fromData the stars are simply set to match the value. Otherwise newly reached stars fly in
// from the target or, when there is no target, appear at once.
void UIGameController::SetLevelProcess(bool fromData, float value, ObjectTarget* objectTarget) {
  if (auto* bar = levelProcessImage.get()) {
    eng::Tweens::Kill(bar);
    eng::Tweens::FillAmount(bar, value, 0.3f);
  }
  int s = StarCount(value);
  if (fromData) {
    ShowStars(s);
  } else {
    if (objectTarget) {
      Vec3 at = objectTarget->transform()->position();
      if (starBurstPrefab) eng::Instantiate(starBurstPrefab, {at.x, at.y, 0});
      if (textAnimationPrefab) {
        float half = 0;
        if (auto* sticker = objectTarget->sticker.get()) half = sticker->bounds().h / 2;
        // Starts half a world unit above the sticker's top edge. The offset is added in world
        // space, before the conversion, so it scales with the camera's zoom.
        Vec3 above = WorldToScreen({at.x, at.y + half + 0.5f, 0});
        if (eng::GameObject* word = eng::Instantiate(textAnimationPrefab, transform())) {
          word->transform()->SetPosition(above);
          // The order matters: the text is chosen first because KeepOnScreen measures it, and the
          // word is placed before Play, which takes its current position as the start of the rise.
          if (auto* praise = word->GetComponent<PraiseWord>()) {
            if (!praise->skins.empty())
              praise->SetSkin(praise->skins[eng::Random::Range(0, static_cast<int>(praise->skins.size()))]);
            // Below the HUD's top plates: the title, timer and stars stay readable.
            float bottom = 0, top = 1;
            ClearBand(bottom, top);
            praise->KeepOnScreen(top * eng::Engine::ScreenSize().y);
            praise->Play();
          }
        }
      }
      // Every star reached flies in; flying only a rise of exactly one would leave the
      // skipped stars of a jump hidden for good.
      for (int k = currentStar + 1; k <= s; ++k) FlyStar(k, at, s);
    } else if (s > currentStar) {
      ShowStars(s);
    }
  }
  // Only ever raised, so a later, lower value does not make a star fly a second time.
  currentStar = std::max(currentStar, s);
}

// Flies an icon from the sticker to the star's slot in stages: a punch of random length up to a
// second, a half-second move, then a sparkle, and 1.25 seconds later the real star. Each stage
// looks its objects up again, since they may have been destroyed in between. If there is no
// anchor, prefab or icon, the stars are shown directly.
void UIGameController::FlyStar(int starIndex, Vec3 fromWorld, int starsAfter) {
  eng::GameObject* anchor = starIndex == 1 ? star1.get() : starIndex == 2 ? star2.get() : star3.get();
  if (!anchor || !starIconPrefab) {
    ShowStars(starsAfter);
    return;
  }
  // The icon is made under the star's parent because the star itself is still hidden; landing is
  // therefore a position local to that parent.
  eng::Transform* parent = anchor->transform()->parent();
  eng::GameObject* icon = eng::Instantiate(starIconPrefab, parent);
  if (!icon) {
    ShowStars(starsAfter);
    return;
  }
  icon->transform()->SetPosition(WorldToScreen({fromWorld.x, fromWorld.y, 0}));
  icon->transform()->SetLocalRotation(0);
  if (auto* music = MusicManager::Current()) music->PlayStageCompleteSound();
  const Vec3 landing{-0.04f, 0.05f, 0};
  eng::Ref<eng::GameObject> iconRef(icon);
  eng::Ref<UIGameController> self(this);
  eng::TemplatePtr sparkle = starParticle;
  eng::Tweens::PunchPosition(icon->transform(), {0, 30, 0}, eng::Random::Range(0.f, 1.f), 10, 1)
      ->SetEase(eng::Ease::InOutElastic)
      ->OnComplete([iconRef, self, landing, sparkle, starIndex, starsAfter] {
        eng::GameObject* i = iconRef.get();
        if (!i) return;
        eng::Tweens::LocalMove(i->transform(), landing, 0.5f)
            ->SetEase(eng::Ease::InBack)
            ->OnComplete([iconRef, self, landing, sparkle, starIndex, starsAfter] {
              UIGameController* me = self.get();
              eng::GameObject* i2 = iconRef.get();
              if (!me || !i2) return;
              // The parent is read before the icon is destroyed, because the sparkle needs it
              // afterwards.
              eng::Transform* slot = i2->transform()->parent();
              eng::Destroy(i2);
              if (starIndex == 2) me->ShowAdsBreak();
              // The sparkle lives in the HUD beside the star, so it shows over the bar it lands on.
              if (sparkle && slot)
                if (eng::GameObject* s = eng::Instantiate(sparkle, slot))
                  s->transform()->SetLocalPosition(landing);
              eng::Tweens::DelayedCall(
                  1.25f,
                  [self, starsAfter] {
                    // Progress may have moved on during the flight: if this flight began with two
                    // stars and currentStar is now 3, three are shown instead of hiding the third
                    // again.
                    if (auto* m = self.get()) m->ShowStars(std::max(starsAfter, m->currentStar));
                  },
                  true)
                  ->SetTarget(me);
            });
      });
}

void UIGameController::SetHintItemCountText() {
  int count = UseProfile::HintItem();
  eng::Text* text = hintCountText.get();
  if (text) text->SetText(std::to_string(count));
  // The count's badge is the parent object of its text, so moving the text in the layout changes
  // what is hidden here.
  eng::GameObject* badge =
      text && text->transform()->parent() ? text->transform()->parent()->gameObject() : nullptr;
  if (ShowId() == 1) {
    if (badge) badge->SetActive(false);
    SetActive(moreHintObject, false);
    return;
  }
  // Exactly one of the two shows: the badge while hints remain, the offer of more at zero.
  if (badge) badge->SetActive(count > 0);
  SetActive(moreHintObject, count <= 0);
}

void UIGameController::SetActiveCompletePieceButton() {
  if (auto* b = completePieceButton.get()) b->gameObject()->SetActive(UseProfile::IsCheat());
}

// The order of the tests is the rule. A hint that cannot be shown costs nothing, and a free one is
// recognised before the stock is looked at, so level 1 with 0 items still gives FreeHint rather
// than the popup.
UIGameController::HintChoice UIGameController::HintDecision(bool showingHint, bool playing, bool stripEmpty,
                                                            bool free, int hintItems) {
  if (showingHint || !playing || stripEmpty) return HintChoice::Nothing;
  if (free) return HintChoice::FreeHint;
  if (hintItems <= 0) return HintChoice::MoreHintsPopUp;
  return HintChoice::PaidHint;
}

void UIGameController::OnHintButtonClicked() {
  auto* gc = Controller();
  if (!gc) return;
  HScrollController* strip = scrollController.get();
  // A missing strip counts as empty, which makes the button do nothing.
  bool empty = !strip || !strip->GetOnePieceNotDone();
  // Free on level 1 or with the debug flag.
  bool free = ShowId() == 1 || UseProfile::IsCheat();
  switch (HintDecision(gc->isShowingHint, gc->gameState == StateGame::Playing, empty, free,
                       UseProfile::HintItem())) {
    case HintChoice::Nothing: return;
    case HintChoice::MoreHintsPopUp: PopupsBridge::Get().OpenMoreHint(); return;
    // The item is taken here, before the hint starts; the free case skips this line and meets it
    // again at the shared call below.
    case HintChoice::PaidHint: UseProfile::AddHintItem(-1); break;
    case HintChoice::FreeHint: break;
  }
  gc->ShowHint();
}

void UIGameController::ShowHint(Piece* pieceHint) {
  if (!pieceHint) return;
  if (auto* h = handTransform.get()) {
    h->gameObject()->SetActive(true);
    h->SetAsLastSibling();
  }
  // Raising hintOwner makes the running HintSequence and MoveHand, which hold a smaller token,
  // give up the hand.
  int token = ++hintOwner;
  StartRoutine(HintSequence(eng::Ref<Piece>(pieceHint), token));
}

namespace {
// A piece that no longer exists counts as placed, so callers may use the pointer safely once this
// has answered false.
bool DraggedOrPlaced(const eng::Ref<Piece>& piece) {
  Piece* p = piece.get();
  return !p || p->isDragging || p->isDone;
}
}  // namespace

// Repeats the hand's movement every two seconds, up to three passes. The third pass, or a piece
// already dragged or placed, clears isShowingHint before the wait, and the check after the wait
// then hides the hand. If the piece is still untouched at that point, its target's highlight
// starts to blink.
eng::Routine UIGameController::HintSequence(eng::Ref<Piece> piece, int token) {
  int i = 0;
  for (;;) {
    StartRoutine(MoveHand(piece, token));
    if ((i == 2 || DraggedOrPlaced(piece)) && Controller() && token == hintOwner)
      Controller()->isShowingHint = false;
    co_await eng::WaitRealtime(2.0f);
    // The controller is fetched again after the wait, since it may have gone away during those two
    // seconds.
    auto* gc = Controller();
    if (!gc) co_return;
    if (!gc->isShowingHint || DraggedOrPlaced(piece)) {
      // Only the hint that owns the hand may end it.
      if (token != hintOwner) co_return;
      gc->isShowingHint = false;
      if (auto* h = handTransform.get()) h->gameObject()->SetActive(false);
      if (!DraggedOrPlaced(piece))
        if (ObjectTarget* target = piece->objectTarget.get())
          if (eng::SpriteRenderer* highlight = target->Highlight()) {
            // One blink at a time: a second hint on the same target restarts it (F13).
            eng::Tweens::Kill(highlight);
            highlight->color.a = 0;
            eng::Tweens::Fade(highlight, 1, 0.5f)->SetLoops(-1, eng::LoopType::Yoyo);
          }
      co_return;
    }
    // Reached on the third pass when isShowingHint is set although this sequence cleared it or no
    // longer owns the hand; the count then ends the routine without touching the hand.
    if (++i == 3) co_return;
  }
}

// One pass takes about 1.9 seconds: a half-second pause on the piece, one second of travel and a
// hold of 0.4. That fits the two-second rhythm of HintSequence, so one pass ends before the next
// begins.
eng::Routine UIGameController::MoveHand(eng::Ref<Piece> piece, int token) {
  eng::RectTransform* hand = handTransform.get();
  if (!hand || !piece) co_return;
  Vec3 start = piece->transform()->position();
  hand->SetPosition(start);
  co_await eng::WaitRealtime(0.5f);
  float elapsed = 0;
  while (elapsed < 1.0f) {
    // Checked again after each wait, because a newer hint may own the hand by now, or the piece or
    // the hand may be gone.
    if (token != hintOwner || !piece || !handTransform) co_return;
    elapsed += eng::Time::deltaTime();
    ObjectTarget* target = piece->objectTarget.get();
    if (!target) co_return;
    // The target is converted anew each frame, so the hand still arrives correctly when the camera
    // moves. The start stays fixed: at 0.25 seconds the hand is a quarter of the way from there to
    // the target's current place.
    Vec3 end = WorldToScreen(target->transform()->position());
    float k = std::min(elapsed / 1.0f, 1.0f);
    handTransform->SetPosition({start.x + (end.x - start.x) * k, start.y + (end.y - start.y) * k, start.z});
    co_await eng::NextFrame();
  }
  float hold = 0;
  while (hold < 0.4f) {
    if (token != hintOwner || !piece || !handTransform) co_return;
    hold += eng::Time::deltaTime();
    if (ObjectTarget* target = piece->objectTarget.get())
      handTransform->SetPosition(WorldToScreen(target->transform()->position()));
    co_await eng::NextFrame();
  }
}

void UIGameController::OnPauseButtonClicked() {
  auto* gc = Controller();
  if (!gc || gc->gameState != StateGame::Playing) return;
  PopupsBridge::Get().OpenPause();
}

void UIGameController::OnGetMoreTimeButtonClicked() {
  auto* gc = Controller();
  if (!gc || gc->gameState != StateGame::Playing) return;
  PopupsBridge::Get().OpenMoreTime();
}

void UIGameController::OnCompletePieceButtonClicked() {
  auto* gc = Controller();
  if (!gc || gc->gameState != StateGame::Playing) return;
  if (auto* strip = scrollController.get()) strip->CompleteOnePiece();
  eng::Button* b = completePieceButton.get();
  if (!b) return;
  // Blocks the button for half a second so that quick taps do not complete several pieces at once.
  b->interactable = false;
  eng::Ref<eng::Button> ref(b);
  eng::Tweens::DelayedCall(
      0.5f,
      [ref] {
        if (auto* button = ref.get()) button->interactable = true;
      },
      true)
      ->SetTarget(b);
}

// Finds the part of the screen height the HUD leaves open, as fractions from the bottom. With a
// height of 2000, a top plate reaching down to 1800 and a strip reaching up to 500, the result is
// 0.25 and 0.9. Without visible content, or when the plates leave no gap, it stays 0 to 1.
void UIGameController::ClearBand(float& bottom, float& top) const {
  bottom = 0;
  top = 1;
  // Laid out for the screen as it is now, also in the frame a window was resized in.
  if (auto* canvas = GetComponent<eng::Canvas>()) canvas->UpdateRootRect();
  eng::CanvasGroup* group = contentCanvasGroup.get();
  // A hidden HUD (the preview) covers nothing.
  eng::Transform* content = group && group->alpha > 0 ? group->transform() : nullptr;
  eng::Vec2 screen = eng::Engine::ScreenSize();
  float height = screen.y;
  if (!content || height <= 0) return;
  float middle = screen.x / 2;
  float low = 0, high = height;
  for (int i = 0; i < content->childCount(); ++i) {
    eng::Transform* child = content->GetChild(i);
    eng::RectTransform* rt = child->gameObject()->rectTransform();
    if (!rt || !child->gameObject()->activeInHierarchy()) continue;
    eng::Rect r = rt->WorldRect();
    // Empty rectangles are skipped so that a collapsed element does not narrow the band.
    if (r.w <= 0 || r.h <= 0) continue;
    // Plates along the top edge, and what lies across the middle of the bottom edge (the strip,
    // its counter); the round side buttons leave the picture beside them open.
    if (rt->anchorMin.y >= 1 && rt->anchorMax.y >= 1)
      high = std::min(high, r.y);
    else if (rt->anchorMax.y <= 0 && r.x <= middle && r.xMax() >= middle)
      low = std::max(low, r.yMax());
  }
  if (high <= low) return;
  bottom = low / height;
  top = high / height;
}

float UIGameController::GetTopScroll() const {
  eng::RectTransform* marker = topScrollPos.get();
  // A height far below any real position, so without a marker SpawnWrongImage accepts every drop.
  if (!marker) return -1e30f;
  return ScreenToWorld(marker->position()).y;
}

void UIGameController::SpawnWrongImage(Vec3 position) {
  // A drop at or below the strip's top edge counts as putting the piece back: it gets neither the
  // mark nor the sound.
  if (position.y <= GetTopScroll()) return;
  if (wrongImagePrefab)
    if (eng::GameObject* mark = eng::Instantiate(wrongImagePrefab, transform())) {
      mark->transform()->SetPosition(WorldToScreen(position));
      mark->transform()->SetLocalRotation(0);
    }
  if (auto* music = MusicManager::Current()) music->PlayWrongSound();
}

void UIGameController::ShowNextOnWinButton() {
  eng::Button* b = nextOnWinButton.get();
  if (!b) return;
  // Allows the win popup one opening for each time the button is shown.
  nextTapped = false;
  eng::Transform* t = b->transform();
  b->gameObject()->SetActive(true);
  t->SetAsLastSibling();
  eng::Tweens::Kill(t);
  t->SetLocalScale(0);
  eng::Ref<eng::Transform> ref(t);
  // The endless pulse starts only after the pop-in is done, as both animate the same scale.
  eng::Tweens::Scale(t, 1, 0.3f)->SetEase(eng::Ease::OutBack)->OnComplete([ref] {
    if (auto* tr = ref.get())
      eng::Tweens::Scale(tr, 1.2f, 0.6f)->SetEase(eng::Ease::Linear)->SetLoops(-1, eng::LoopType::Yoyo);
  });
}

void UIGameController::OnNextOnWinButtonClicked() {
  eng::Button* b = nextOnWinButton.get();
  if (!b) return;
  eng::Transform* t = b->transform();
  // Stops the endless pulse, which would otherwise work against the shrinking.
  eng::Tweens::Kill(t);
  eng::Tweens::Scale(t, 0, 0.3f)
      ->SetEase(eng::Ease::InBack)
      ->OnComplete(eng::Bind(this, [](UIGameController& me) {
        if (auto* button = me.nextOnWinButton.get()) button->gameObject()->SetActive(false);
        if (auto* cam = GameCamera()) cam->SetCanMove(false);
        // The button can be tapped again while it shrinks; the flag makes sure that only the first
        // completed shrink opens the popup.
        if (me.nextTapped) return;
        me.nextTapped = true;
        PopupsBridge::Get().OpenWin();
      }));
}

void UIGameController::ShowClosePreviewLevelButton() {
  if (auto* g = contentCanvasGroup.get()) g->alpha = 0;
  if (auto* b = closePreviewLevelButton.get()) b->gameObject()->SetActive(true);
}

void UIGameController::OnClosePreviewLevelButtonClicked() {
  if (auto* panel = LoadingPanel::Instance())
    panel->GotoScene(SceneName::HOME_SCENE, nullptr);
  else
    eng::SceneManager::LoadScene(SceneName::HOME_SCENE);
}

void UIGameController::HideContentUI() {
  // Once the fade has reached 0, ClearBand treats the HUD as hidden and reports the full height.
  if (auto* g = contentCanvasGroup.get()) eng::Tweens::Fade(g, 0, 0.5f);
}

// ---- PraiseWord ----

void PraiseWord::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "text", text);
  // A list in the template replaces the current one, and entries that are not strings are dropped.
  // Without a list the skins stay as they are.
  if (f.contains("skins") && f["skins"].is_array()) {
    skins.clear();
    for (auto& s : f["skins"])
      if (s.is_string()) skins.push_back(s.get<std::string>());
  }
}

void PraiseWord::SetSkin(const std::string& key) {
  eng::Text* t = text ? text.get() : GetComponentInChildren<eng::Text>();
  if (t) t->SetText(eng::Localization::Get(key));
}

// Call it before Play, which sets the scale to 0 and would make the sizes measured here 0 as well.
void PraiseWord::KeepOnScreen(float ceiling) {
  // A word over a sticker at the picture's edge would be cut by the screen's edge.
  eng::Text* t = text ? text.get() : GetComponentInChildren<eng::Text>();
  eng::RectTransform* rt = gameObject()->rectTransform();
  if (!t || !rt) return;
  float scale = rt->lossyScale().x;
  // Takes the narrower of the text and its box, so a short word in a wide box is not pushed
  // further than needed; 12 units of margin are added at the same scale.
  float half = std::min(t->PreferredSize().x, rt->size().x) * 0.5f * scale + 12 * scale;
  Vec2 screen = eng::Engine::ScreenSize();
  Vec3 p = rt->position();
  // Skipped when the word is wider than the screen, because clamp needs its lower limit not to
  // exceed the upper one. On a screen 1080 wide, a half width of 200 moves x = 100 to 200.
  if (screen.x > 2 * half) p.x = std::clamp(p.x, half, screen.x - half);
  if (ceiling > 0) {
    float halfHeight = std::min(t->PreferredSize().y, rt->size().y) * 0.5f * scale;
    // Leaves room for the rise that Play adds, so the word's top edge is still under the ceiling
    // at the end of its climb. A ceiling of 0 or less turns this limit off.
    p.y = std::min(p.y, ceiling - halfHeight - kRise);
  }
  rt->SetPosition(p);
}

// Pops the word up in 0.35 seconds, then lifts and fades it together over 0.7, and destroys its
// object at the end.
void PraiseWord::Play() {
  eng::Transform* t = transform();
  eng::Tweens::Kill(t);
  t->SetLocalScale(0);
  auto seq = eng::Tweens::Sequence();
  seq->Append(eng::Tweens::Scale(t, 1, 0.35f)->SetEase(eng::Ease::OutBack));
  Vec3 p = t->position();
  seq->Append(eng::Tweens::Move(t, {p.x, p.y + kRise, p.z}, 0.7f)->SetEase(eng::Ease::OutSine));
  eng::Text* txt = text ? text.get() : GetComponentInChildren<eng::Text>();
  // Join runs the fade alongside the rise just appended; without a text the word only rises.
  if (txt) seq->Join(eng::Tweens::Fade(txt, 0, 0.7f)->SetEase(eng::Ease::InQuad));
  seq->AppendCallback(eng::Bind(this, [](PraiseWord& me) { eng::Destroy(me.gameObject()); }));
  seq->SetTarget(t);
}

// ---- ScreenMessage ----

}  // namespace plv
