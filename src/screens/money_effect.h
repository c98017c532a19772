// Fly-up feedback drawn over every screen: a text, or an item icon with a value, that pops at a
// point, rises and fades; and series of icons that fly from one point to another. The effects
// are pooled by kind under the controller's overlay canvas, which lives on the game
// controller's object for the whole run.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/ui.h"
#include "screens/items.h"

namespace plv {

class MoneyEffect : public eng::Component {
 public:
  enum class TypeMoveEffect : int { MoveToCome = 0, FlyUp = 1 };

  TypeMoveEffect typeMoveEffect = TypeMoveEffect::FlyUp;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::Image> iconItem;
  eng::Ref<eng::Text> addValueTxt;
  bool isFollowObject = false;
  eng::Ref<eng::GameObject> objectFollow;
  eng::Vec3 offsetFollow;
  eng::Ref<eng::Text> textContent;
  eng::Ref<eng::RectTransform> childObj;

  // Timings of the four forms (real time).
  static constexpr float kTextPop = 0.2f, kTextRise = 180, kTextRiseTime = 1.5f, kTextFade = 1.2f;
  static constexpr float kIconPop = 0.3f, kIconRise = 250, kIconRiseTime = 3.f;
  static constexpr float kPlayerPop = 0.1f, kPlayerRise = 65, kPlayerTextRiseTime = 0.45f,
                         kPlayerIconRiseTime = 1.f, kPlayerFade = 0.1f;
  static constexpr float kComePop = 0.3f, kComeMove = 1.f;

  void SetMoveTextFlyUp(const std::string& value, eng::Color colorText, bool follow = false,
                        eng::GameObject* followObject = nullptr);
  void SetMoveTextFlyUpTypePlayer(const std::string& value, eng::Color colorText, bool follow = false,
                                  eng::GameObject* followObject = nullptr);
  void SetMoveFlyUp(Item itemType, const std::string& value, eng::Color colorText, bool follow = false,
                    eng::GameObject* followObject = nullptr);
  void SetMoveFlyUpCoinPlayer(Item itemType, const std::string& value, eng::Color colorText,
                              bool follow = false, eng::GameObject* followObject = nullptr);
  void SetUpMoveCome(eng::Vec3 posCome, Item itemType, int value, std::function<void()> actionCome,
                     bool follow = false, eng::GameObject* followObject = nullptr);
  void SetSpriteIcon(Item itemType);
  static eng::Vec3 GetPointDistanceFromObject(float distance, eng::Vec3 direction, eng::Vec3 fromPoint);
  // "+5" for a whole number, the text itself otherwise (empty stays empty).
  static std::string PlusValue(const std::string& value);

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void LateUpdate() override;

 private:
  void SetFollow(bool follow, eng::GameObject* followObject);
  void ResetChild(float scale, bool resetAlpha);
  void Rise(float distance, float riseTime, float fadeTime, bool fadeAfter);
  // Pops the content in over `popTime`, then rises and fades it; hides at once without content.
  void PopThenRise(float popTime, float distance, float riseTime, float fadeTime, bool fadeAfter);
  void Hide();
};

class MoneyEffectController : public eng::Component {
 public:
  // The run's controller; made (with its overlay canvas, under the game controller's object
  // when there is one) on first use.
  static MoneyEffectController* Instance();

  eng::Vec3 posDestination_Enegry, posDestination_Coin, posDestination_Gem;
  eng::TemplatePtr moneyEffectPrefab;
  std::vector<eng::Ref<MoneyEffect>> poolEffect;
  eng::Ref<eng::Transform> parentPool;

  static constexpr float kSpawnInterval = 0.04f;
  static constexpr float kSpawnSpread = 0.3f;

  void SpawnEffectText_FlyUp(eng::Vec3 posSpawn, const std::string& value, eng::Color colorText,
                             bool isSpawnItemPlayer = false, bool follow = false,
                             eng::GameObject* followObject = nullptr);
  void SpawnEffectText_FlyUp_Overlay(eng::Vec3 posSpawn, const std::string& value, eng::Color colorText,
                                     bool isSpawnItemPlayer = false, bool follow = false,
                                     eng::GameObject* followObject = nullptr);
  void SpawnEffect_FlyUp(eng::Vec3 posSpawn, Item itemType, const std::string& value, eng::Color colorText,
                         bool isSpawnItemPlayer = false, bool follow = false,
                         eng::GameObject* followObject = nullptr);
  void SpawnEffect_FlyUp_Overlay(eng::Vec3 posSpawn, Item itemType, const std::string& value,
                                 eng::Color colorText, bool isSpawnItemPlayer = false, bool follow = false,
                                 eng::GameObject* followObject = nullptr);
  void SpawnEffect_GoDestination(eng::Vec3 posSpawn, Item itemType, int value,
                                 std::function<void()> actionCome, eng::Vec3 posCome, bool follow = false,
                                 eng::GameObject* followObject = nullptr);
  void SpawnEffect_GoDestination2(eng::Vec3 posSpawn, Item itemType, int value,
                                  std::function<void()> actionCome, eng::Vec3 posCome, bool follow = false,
                                  eng::GameObject* followObject = nullptr, int NumSpawn = 1);
  MoneyEffect* GetPool(MoneyEffect::TypeMoveEffect type);
  // Hides every icon still flying to its destination, without running its arrival action.
  void StopFlyingIcons();
  void InitState(eng::Vec3 energy, eng::Vec3 coin, eng::Vec3 gem);

  // The screen point (pixels) of a world point through the main camera; (0, 0) without one.
  static eng::Vec2 WorldToScreen(eng::Vec3 world);
  // The screen point (pixels) of a UI object's centre, as the overlay forms take it.
  static eng::Vec3 ScreenPointOf(const eng::GameObject* uiObject);

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 private:
  void Place(MoneyEffect* effect, eng::Vec2 screenPoint);
  eng::Routine GoDestinationHandle(eng::Vec3 posSpawn, Item itemType, int value,
                                   std::function<void()> actionCome, eng::Vec3 posCome, bool follow,
                                   eng::Ref<eng::GameObject> followObject, int count, bool onlyFirst);
};

}  // namespace plv
