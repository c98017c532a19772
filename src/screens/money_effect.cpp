/*
 * Shows texts and icons that pop up and rise, or fly to a target, on an overlay canvas above the
 * screens. The controller is built on the first Instance call; it turns world points into screen
 * pixels, takes an idle MoneyEffect from its pool, places it and calls one of the effect's set-up
 * methods. From there a chain of tweens on the effect's child runs by itself and ends in Hide, and
 * the inactive object is what marks the effect as free again. The order is fixed: GetPool, Place,
 * then the set-up, since following is measured from the placed position. Methods ending in
 * _Overlay take screen pixels, their counterparts world points.
 */
#include "screens/money_effect.h"

#include <cctype>
#include <cmath>

#include "core/game_controller.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(MoneyEffect);
REGISTER_COMPONENT(MoneyEffectController);

namespace {
// Reads as empty once the controller's object is destroyed, and Instance then builds a new one.
eng::Ref<MoneyEffectController> s_controller;
constexpr int kEffectsCanvasOrder =
    4000;  // above every screen and the loading panel (1000); below the SDKs' own screens
}  // namespace

// ---- MoneyEffect ----

void MoneyEffect::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "canvasGroup", canvasGroup);
  reader.ReadRef(f, "iconItem", iconItem);
  reader.ReadRef(f, "addValueTxt", addValueTxt);
  reader.ReadRef(f, "textContent", textContent);
  reader.ReadRef(f, "childObj", childObj);
}

// Call after the effect has been placed, because the offset is taken from both current positions.
// With the effect at (300, 500) and the object at (280, 450) the offset is (20, 50), so an object
// moving to (400, 450) takes the effect to (420, 500). Calling it with false clears a follow left
// over from an earlier use.
void MoneyEffect::SetFollow(bool follow, eng::GameObject* followObject) {
  isFollowObject = follow;
  objectFollow.Reset(followObject);
  if (follow && followObject) offsetFollow = transform()->position() - followObject->transform()->position();
}

// Only the root is moved here while the tweens work on the child, so a rise adds to the followed
// movement. When the followed object is gone the effect stays where it last was.
void MoneyEffect::LateUpdate() {
  if (!isFollowObject) return;
  if (auto* o = objectFollow.get()) transform()->SetPosition(o->transform()->position() + offsetFollow);
}

// Clears what the last use of a pooled effect left behind. Tweens are killed first, or a leftover
// one would overwrite the scale and place set here.
void MoneyEffect::ResetChild(float scale, bool resetAlpha) {
  auto* child = childObj.get();
  if (child) {
    eng::Tweens::Kill(child);
    child->SetLocalScale(scale);
    child->SetLocalPosition({0, 0, 0});
  }
  // Flying icons pass false: they are never faded here, and the pool hands an effect out only for
  // its own type, so their alpha was not changed by a fly-up.
  if (resetAlpha)
    if (auto* g = canvasGroup.get()) {
      eng::Tweens::Kill(g);
      g->alpha = 1;
    }
}

// Deactivating also gives the effect back, as GetPool looks for inactive ones. Nothing may hide an
// effect while its tweens are still meant to finish.
void MoneyEffect::Hide() { gameObject()->SetActive(false); }

// The rise goes straight up from the effect's place, in canvas units, so it looks the same on
// every screen size; `fadeAfter` fades once the rise is over instead of during it.
void MoneyEffect::Rise(float distance, float riseTime, float fadeTime, bool fadeAfter) {
  auto* child = childObj.get();
  if (!child) {
    Hide();
    return;
  }
  // Works out to (0, distance, 0), a local offset from the effect's root: for a distance of 80 the
  // y is 0 + 1 + 79.
  eng::Vec3 target = GetPointDistanceFromObject(distance, {0, 1, 0}, {0, 0, 0});
  target.z = 0;
  auto move = eng::Tweens::LocalMove(child, target, riseTime);
  move->SetUpdate(true);
  eng::CanvasGroup* group = canvasGroup.get();
  if (!fadeAfter) {
    if (group) eng::Tweens::Fade(group, 0.f, fadeTime)->SetUpdate(true);
    // Hiding waits for the rise and not for the fade, so a fadeTime longer than riseTime would
    // still be under way when the effect disappears.
    move->OnComplete(eng::Bind(this, &MoneyEffect::Hide));
    return;
  }
  // The group is looked up again when the rise ends. Without one there is nothing to fade, and the
  // effect must still be hidden or it would stay on screen and never return to the pool.
  move->OnComplete(eng::Bind(this, [fadeTime](MoneyEffect& e) {
    auto* g = e.canvasGroup.get();
    if (!g) {
      e.Hide();
      return;
    }
    eng::Tweens::Fade(g, 0.f, fadeTime)->SetUpdate(true)->OnComplete(eng::Bind(&e, &MoneyEffect::Hide));
  }));
}

void MoneyEffect::SetMoveTextFlyUp(const std::string& value, eng::Color colorText, bool follow,
                                   eng::GameObject* followObject) {
  SetFollow(follow, followObject);
  typeMoveEffect = TypeMoveEffect::FlyUp;
  // Fly-ups of text and of icons share one pool, so each set-up switches all three parts on or off
  // instead of relying on the state it finds.
  if (auto* t = addValueTxt.get()) t->gameObject()->SetActive(false);
  if (auto* i = iconItem.get()) i->gameObject()->SetActive(false);
  if (auto* t = textContent.get()) {
    t->gameObject()->SetActive(true);
    t->SetText(value);
    t->color = colorText;
  }
  ResetChild(0, true);
  PopThenRise(kTextPop, kTextRise, kTextRiseTime, kTextFade, false);
}

// The pop runs from the child's present scale, so ResetChild has to come first. From 0 it grows
// into view with a slight overshoot; from 1, as in the player variants, the scale does not change
// and popTime is simply a pause before the rise.
void MoneyEffect::PopThenRise(float popTime, float distance, float riseTime, float fadeTime, bool fadeAfter) {
  auto* child = childObj.get();
  if (!child) {
    Hide();
    return;
  }
  eng::Tweens::Scale(child, 1.f, popTime)
      ->SetEase(eng::Ease::OutBack)
      ->SetUpdate(true)
      ->OnComplete(eng::Bind(this, [distance, riseTime, fadeTime, fadeAfter](MoneyEffect& e) {
        e.Rise(distance, riseTime, fadeTime, fadeAfter);
      }));
}

void MoneyEffect::SetMoveTextFlyUpTypePlayer(const std::string& value, eng::Color colorText, bool follow,
                                             eng::GameObject* followObject) {
  SetFollow(follow, followObject);
  typeMoveEffect = TypeMoveEffect::FlyUp;
  if (auto* t = addValueTxt.get()) {
    t->gameObject()->SetActive(false);
    t->color = colorText;
  }
  if (auto* i = iconItem.get()) i->gameObject()->SetActive(false);
  if (auto* t = textContent.get()) {
    t->gameObject()->SetActive(true);
    t->SetText(value);
    t->color = colorText;
  }
  // Starts at full size, so the text is readable at once, stands for kPlayerPop and fades only
  // after it has risen.
  ResetChild(1, true);
  PopThenRise(kPlayerPop, kPlayerRise, kPlayerTextRiseTime, kPlayerFade, true);
}

void MoneyEffect::SetMoveFlyUp(Item itemType, const std::string& value, eng::Color colorText, bool follow,
                               eng::GameObject* followObject) {
  if (auto* t = addValueTxt.get()) t->gameObject()->SetActive(true);
  if (auto* i = iconItem.get()) i->gameObject()->SetActive(true);
  if (auto* t = textContent.get()) t->gameObject()->SetActive(false);
  SetFollow(follow, followObject);
  typeMoveEffect = TypeMoveEffect::FlyUp;
  // Must follow the activation above, since it switches the icon off again for an item without a
  // sprite; the value then flies up alone.
  SetSpriteIcon(itemType);
  if (auto* t = addValueTxt.get()) {
    t->SetText(value);
    t->color = colorText;
  }
  ResetChild(0, true);
  PopThenRise(kIconPop, kIconRise, kIconRiseTime, kIconRiseTime, false);
}

void MoneyEffect::SetMoveFlyUpCoinPlayer(Item itemType, const std::string& value, eng::Color colorText,
                                         bool follow, eng::GameObject* followObject) {
  if (auto* t = addValueTxt.get()) t->gameObject()->SetActive(true);
  if (auto* i = iconItem.get()) i->gameObject()->SetActive(true);
  if (auto* t = textContent.get()) t->gameObject()->SetActive(false);
  SetFollow(follow, followObject);
  typeMoveEffect = TypeMoveEffect::FlyUp;
  SetSpriteIcon(itemType);
  if (auto* t = addValueTxt.get()) {
    t->SetText(PlusValue(value));
    t->color = colorText;
  }
  ResetChild(1, true);
  PopThenRise(kPlayerPop, kPlayerRise, kPlayerIconRiseTime, kPlayerFade, true);
}

// Pops the icon up in place, then flies it to posCome, a world point, and runs actionCome on
// arrival. The unnamed amount is not used. If StopFlyingIcons kills the tweens on the way, the
// action does not run.
void MoneyEffect::SetUpMoveCome(eng::Vec3 posCome, Item itemType, int, std::function<void()> actionCome,
                                bool follow, eng::GameObject* followObject) {
  if (auto* t = addValueTxt.get()) t->gameObject()->SetActive(false);
  if (auto* t = textContent.get()) t->gameObject()->SetActive(false);
  if (auto* i = iconItem.get()) i->gameObject()->SetActive(true);
  SetFollow(follow, followObject);
  typeMoveEffect = TypeMoveEffect::MoveToCome;
  ResetChild(0, false);
  auto* child = childObj.get();
  eng::Ref<MoneyEffect> self(this);
  // With nothing to animate the action still runs, straight away, so what the caller tied to the
  // arrival is not lost.
  if (!child) {
    Hide();
    if (actionCome) actionCome();
    return;
  }
  eng::Tweens::Scale(child, 1.f, kComePop)
      ->SetEase(eng::Ease::OutBack)
      ->SetUpdate(true)
      ->OnComplete([self, posCome, itemType, actionCome] {
        auto* e = self.get();
        if (!e || !e->childObj) return;
        // Converted only when the pop is over, so the target fits the camera as it is at that
        // moment. The result can be used as a world position because the overlay canvas is laid
        // out in pixels.
        eng::Vec2 screen = MoneyEffectController::WorldToScreen(posCome);
        e->SetSpriteIcon(itemType);
        if (auto* t = e->addValueTxt.get()) t->gameObject()->SetActive(false);
        eng::Tweens::Move(e->childObj.get(), {screen.x, screen.y, 0}, kComeMove)
            ->SetEase(eng::Ease::InBack)
            ->SetUpdate(true)
            ->OnComplete([self, actionCome] {
              if (auto* e2 = self.get()) e2->Hide();
              if (actionCome) actionCome();
            });
      });
}

// Hides the icon when the item has no entry or no sprite, which also removes the picture left by
// an earlier use. The tweens are not affected, so a flying effect without an icon still arrives
// and runs its action.
void MoneyEffect::SetSpriteIcon(Item itemType) {
  auto* icon = iconItem.get();
  if (!icon) return;
  GiftDatabase* db = GiftDatabase::Current();
  Gift gift;
  if (db && db->GetGift(itemType, gift) && gift.getGiftSprite()) {
    icon->sprite = gift.getGiftSprite();
    icon->gameObject()->SetActive(true);
  } else {
    icon->sprite = nullptr;
    icon->gameObject()->SetActive(false);
  }
}

// Goes one whole direction vector from the start and then distance - 1 units further along it.
// This equals the distance only for a direction of length 1: (0, 1, 0) with 80 ends at y 80, but
// (0, 3, 0) at 3 + 79 = 82.
eng::Vec3 MoneyEffect::GetPointDistanceFromObject(float distance, eng::Vec3 direction, eng::Vec3 fromPoint) {
  float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  eng::Vec3 n{0, 0, 0};
  // A zero direction has no unit vector; n then stays zero and the result is fromPoint, without a
  // division by zero.
  if (length > 1e-5f) n = {direction.x / length, direction.y / length, direction.z / length};
  return {fromPoint.x + direction.x + n.x * (distance - 1), fromPoint.y + direction.y + n.y * (distance - 1),
          fromPoint.z + direction.z + n.z * (distance - 1)};
}

// Puts a plus before an unsigned whole number, so "50" becomes "+50". Empty text and text with
// other characters, such as "x2", come back unchanged.
std::string MoneyEffect::PlusValue(const std::string& value) {
  if (value.empty()) return value;
  size_t i = (value[0] == '-' || value[0] == '+') ? 1 : 0;
  if (i == value.size()) return value;
  // The cast matters for bytes above 127, as in UTF-8 text: isdigit is undefined for negative
  // values.
  for (size_t k = i; k < value.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(value[k]))) return value;
  return "+" + value;
}

// ---- MoneyEffectController ----

MoneyEffectController* MoneyEffectController::Instance() {
  if (auto* c = s_controller.get()) return c;
  eng::Transform* holder = nullptr;
  // Under the root of the game controller the effects share its lifetime; without one, the new
  // object has to be kept over scene changes itself.
  if (auto* gc = GameController::Instance()) holder = gc->transform()->root();
  auto* object = eng::GameObject::Create("MoneyEffectController", holder, true);
  if (!holder) eng::DontDestroyOnLoad(object);
  auto* canvas = object->AddComponent<eng::Canvas>();
  canvas->sortingOrder = kEffectsCanvasOrder;
  auto* controller = object->AddComponent<MoneyEffectController>();
  controller->parentPool.Reset(object->transform());
  controller->moneyEffectPrefab = eng::Resources::LoadTemplate("UI/Popups/MoneyEffect");
  // The controller is returned even so: GetPool then gives nullptr and the spawn methods do
  // nothing, so callers need no check of their own.
  if (!controller->moneyEffectPrefab)
    eng::Log::Error("MoneyEffectController: the effect window is missing; no fly-ups");
  s_controller.Reset(controller);
  // Icons flying to a point of the old scene must not land (and run their arrival actions)
  // in the next one: they stop when their scene ends. Text fly-ups go on over the change.
  eng::SceneManager::OnSceneUnloaded([self = eng::Ref<MoneyEffectController>(controller)](eng::Scene&) {
    if (auto* c = self.get()) c->StopFlyingIcons();
  });
  return controller;
}

void MoneyEffectController::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "moneyEffectPrefab", moneyEffectPrefab);
  reader.ReadRef(f, "parentPool", parentPool);
}

// Routines are stopped first, so that GoDestinationHandle adds no more icons after the loop.
// Killing the child's tween also cuts the chain that would have called the arrival action.
void MoneyEffectController::StopFlyingIcons() {
  StopAllRoutines();
  for (auto& ref : poolEffect) {
    MoneyEffect* e = ref.get();
    if (!e || e->typeMoveEffect != MoneyEffect::TypeMoveEffect::MoveToCome) continue;
    if (auto* child = e->childObj.get()) eng::Tweens::Kill(child);
    e->gameObject()->SetActive(false);
  }
}

void MoneyEffectController::InitState(eng::Vec3 energy, eng::Vec3 coin, eng::Vec3 gem) {
  posDestination_Enegry = energy;
  posDestination_Coin = coin;
  posDestination_Gem = gem;
}

// Returns an inactive effect of this type, or a new one when all are busy. The caller must
// activate it, through Place, before asking again, or the same effect would be handed out twice.
// The pool never shrinks: ten icons in flight together leave ten for later use. Refs to destroyed
// effects are passed over.
MoneyEffect* MoneyEffectController::GetPool(MoneyEffect::TypeMoveEffect type) {
  for (auto& ref : poolEffect) {
    MoneyEffect* e = ref.get();
    if (e && e->typeMoveEffect == type && !e->gameObject()->activeSelf()) return e;
  }
  if (!moneyEffectPrefab) return nullptr;
  eng::GameObject* object = eng::Instantiate(moneyEffectPrefab, parentPool ? parentPool.get() : transform());
  MoneyEffect* effect = object ? object->GetComponent<MoneyEffect>() : nullptr;
  if (!effect) {
    if (object) eng::Destroy(object);
    eng::Log::Error("MoneyEffectController: the effect window holds no MoneyEffect");
    moneyEffectPrefab = nullptr;  // one report, then no more tries
    return nullptr;
  }
  // A new effect leaves in the same state as a reused one, inactive and with its type set, so
  // callers need not tell them apart.
  object->SetActive(false);
  effect->typeMoveEffect = type;
  poolEffect.emplace_back(effect);
  return effect;
}

// Without a main camera the result is (0, 0), a corner of the screen, and the effect still plays
// there.
eng::Vec2 MoneyEffectController::WorldToScreen(eng::Vec3 world) {
  if (auto* camera = eng::Camera::main()) return camera->WorldToScreenPoint(world);
  return {0, 0};
}

// Gives a point for the _Overlay methods. A UI object's rectangle is taken as pixels already and
// its centre used, whatever its pivot; other objects go through the camera.
eng::Vec3 MoneyEffectController::ScreenPointOf(const eng::GameObject* uiObject) {
  if (!uiObject) return {0, 0, 0};
  if (auto* rt = uiObject->rectTransform()) {
    eng::Vec2 c = rt->WorldRect().Center();
    return {c.x, c.y, 0};
  }
  eng::Vec2 s = WorldToScreen(uiObject->transform()->position());
  return {s.x, s.y, 0};
}

// Activating takes the effect out of the pool's free ones, and moving it to the last sibling draws
// the newest one on top.
void MoneyEffectController::Place(MoneyEffect* effect, eng::Vec2 screenPoint) {
  effect->gameObject()->SetActive(true);
  effect->transform()->SetAsLastSibling();
  // Our overlay canvas lays its world space out in screen pixels.
  effect->transform()->SetPosition({screenPoint.x, screenPoint.y, 0});
}

void MoneyEffectController::SpawnEffectText_FlyUp(eng::Vec3 posSpawn, const std::string& value,
                                                  eng::Color colorText, bool isSpawnItemPlayer, bool follow,
                                                  eng::GameObject* followObject) {
  SpawnEffectText_FlyUp_Overlay(
      [&] {
        eng::Vec2 s = WorldToScreen(posSpawn);
        return eng::Vec3{s.x, s.y, 0};
      }(),
      value, colorText, isSpawnItemPlayer, follow, followObject);
}

void MoneyEffectController::SpawnEffectText_FlyUp_Overlay(eng::Vec3 posSpawn, const std::string& value,
                                                          eng::Color colorText, bool isSpawnItemPlayer,
                                                          bool follow, eng::GameObject* followObject) {
  MoneyEffect* effect = GetPool(MoneyEffect::TypeMoveEffect::FlyUp);
  if (!effect) return;
  Place(effect, {posSpawn.x, posSpawn.y});
  if (isSpawnItemPlayer)
    effect->SetMoveTextFlyUpTypePlayer(value, colorText, follow, followObject);
  else
    effect->SetMoveTextFlyUp(value, colorText, follow, followObject);
}

void MoneyEffectController::SpawnEffect_FlyUp(eng::Vec3 posSpawn, Item itemType, const std::string& value,
                                              eng::Color colorText, bool isSpawnItemPlayer, bool follow,
                                              eng::GameObject* followObject) {
  eng::Vec2 s = WorldToScreen(posSpawn);
  SpawnEffect_FlyUp_Overlay({s.x, s.y, 0}, itemType, value, colorText, isSpawnItemPlayer, follow,
                            followObject);
}

void MoneyEffectController::SpawnEffect_FlyUp_Overlay(eng::Vec3 posSpawn, Item itemType,
                                                      const std::string& value, eng::Color colorText,
                                                      bool isSpawnItemPlayer, bool follow,
                                                      eng::GameObject* followObject) {
  MoneyEffect* effect = GetPool(MoneyEffect::TypeMoveEffect::FlyUp);
  if (!effect) return;
  Place(effect, {posSpawn.x, posSpawn.y});
  if (isSpawnItemPlayer)
    effect->SetMoveFlyUpCoinPlayer(itemType, value, colorText, follow, followObject);
  else
    effect->SetMoveFlyUp(itemType, value, colorText, follow, followObject);
}

// The value is also the number of icons, and actionCome runs as each one lands: a value of 5 sends
// five icons and makes five calls. With 0 there are no icons and no call.
void MoneyEffectController::SpawnEffect_GoDestination(eng::Vec3 posSpawn, Item itemType, int value,
                                                      std::function<void()> actionCome, eng::Vec3 posCome,
                                                      bool follow, eng::GameObject* followObject) {
  StartRoutine(GoDestinationHandle(posSpawn, itemType, value, std::move(actionCome), posCome, follow,
                                   eng::Ref<eng::GameObject>(followObject), value, false));
}

// NumSpawn sets the number of icons apart from the value, and only the first icon carries
// actionCome: with 5 icons it runs once, when the first lands, while the others may still be
// flying.
void MoneyEffectController::SpawnEffect_GoDestination2(eng::Vec3 posSpawn, Item itemType, int value,
                                                       std::function<void()> actionCome, eng::Vec3 posCome,
                                                       bool follow, eng::GameObject* followObject,
                                                       int NumSpawn) {
  StartRoutine(GoDestinationHandle(posSpawn, itemType, value, std::move(actionCome), posCome, follow,
                                   eng::Ref<eng::GameObject>(followObject), NumSpawn, true));
}

// The parameters are taken by value because the routine goes on after the caller has returned,
// when references to its arguments would dangle. The followed object is held as a Ref, as it can
// be destroyed between two icons.
eng::Routine MoneyEffectController::GoDestinationHandle(eng::Vec3 posSpawn, Item itemType, int value,
                                                        std::function<void()> actionCome, eng::Vec3 posCome,
                                                        bool follow, eng::Ref<eng::GameObject> followObject,
                                                        int count, bool onlyFirst) {
  for (int i = 0; i < count; ++i) {
    // Both offsets are zero or more, so the icons scatter to one side of posSpawn and not around
    // it. They are added in world units, before the conversion to pixels.
    float dx = eng::Random::Range(0.f, kSpawnSpread);
    float dy = eng::Random::Range(0.f, kSpawnSpread);
    MoneyEffect* effect = GetPool(MoneyEffect::TypeMoveEffect::MoveToCome);
    if (effect) {
      Place(effect, WorldToScreen({posSpawn.x + dx, posSpawn.y + dy, 0}));
      // Set before the pop so that a pooled effect does not grow into view with the icon of its
      // last use; SetUpMoveCome sets the icon again only after the pop.
      effect->SetSpriteIcon(itemType);
      std::function<void()> action = (!onlyFirst || i == 0) ? actionCome : std::function<void()>([] {});
      effect->SetUpMoveCome(posCome, itemType, value, action, follow, followObject.get());
    }
    // Spaces the icons out in time, which makes them arrive one after another in the order they
    // were spawned.
    co_await eng::WaitRealtime(kSpawnInterval);
  }
}

}  // namespace plv
