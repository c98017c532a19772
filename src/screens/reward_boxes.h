// Boxes that present rewards: a grid of reward cells under a claim button, claimed exactly
// once per showing (by the button or by the box closing), and an empty congratulation box.
#pragma once
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "screens/box.h"
#include "screens/items.h"

namespace plv {

class RewardElement : public eng::Component {
 public:
  bool smallRewardElement = false;
  eng::Ref<eng::Transform> animParent;
  eng::Ref<eng::Image> branchIcon;
  eng::Ref<eng::Image> iconImg;
  eng::Ref<eng::Text> valueTxt;
  eng::Ref<eng::GameObject> rotateObj;
  eng::Ref<eng::Transform> aura;
  int value = 0;

  static constexpr float kAuraSpeed = 30;  // degrees per second of game time
  static constexpr float kPop = 0.3f, kCountStep = 0.02f;

  virtual void Init(eng::SpritePtr iconSpr, int amount, eng::TemplatePtr rewardAnim = nullptr,
                    bool isAnim = true);
  void Init(int playerId);
  void MakeX2();
  // The amounts a doubling count shows, in order: from value to 2 x value in steps of
  // max(1, value / 10); nothing for 0 or less.
  static std::vector<int> CountSteps(int value);
  // The doubling count on `text` (the routine of both cell kinds): each step pulses the text's
  // scale to 1.1 and back, shows the next amount of CountSteps(value), then waits 0.02 s.
  static eng::Routine CountDouble(eng::Ref<eng::Text> text, int value);
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Update() override;
  eng::Routine DoX2();
};

class SmallRewardElement : public RewardElement {
 public:
  void Init(eng::SpritePtr iconSpr, int amount, eng::TemplatePtr rewardAnim = nullptr,
            bool isAnim = true) override;

 protected:
  void Start() override {}
};

class RewardPackElement : public eng::Component {
 public:
  eng::Ref<eng::Transform> animParent;
  eng::Ref<eng::Image> iconImg;
  eng::Ref<eng::Text> valueTxt;
  eng::Ref<eng::GameObject> rotateObj;
  eng::Ref<eng::Transform> aura;
  int value = 0;

  void Init(eng::SpritePtr iconSpr, int amount, eng::TemplatePtr rewardAnim = nullptr, bool isAnim = true);
  void Init(int playerId);
  void MakeX2();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Update() override;
  eng::Routine DoX2();
};

class PopupRewardBase : public BaseBox {
 public:
  static PopupRewardBase* Setup(bool smallReward = false, bool isSaveBox = false,
                                Action actionOpenBoxSave = nullptr);
  static PopupRewardBase* Current() { return instance.get(); }
  std::string ClassName() const override { return "PopupRewardBase"; }

  eng::TemplatePtr rewardPrefab, smallRewardPrefab;
  bool smallReward = false;
  eng::Ref<eng::Transform> contentPool;
  eng::Ref<eng::Button> claimBtn;
  std::vector<eng::Ref<RewardElement>> _poolReward;
  std::vector<GiftRewardShow> _reward;
  Action _actionClaim;
  bool isX2Reward = false;
  bool isClickedClaim = false;
  bool isClosing = false;
  bool isAddValueItem = false;
  std::vector<eng::Ref<eng::ParticleEmitter>> parslayer;
  eng::Ref<eng::Canvas> canvasRewardContent;
  Action actionMoreClaim;
  eng::AudioClipPtr rewardClip;

  void Init() {}
  void InitState(bool _smallReward) { smallReward = _smallReward; }
  PopupRewardBase* Show(const std::vector<GiftRewardShow>& reward, Action actionClaim = nullptr,
                        float timeShowClaimNow = 0);
  using BaseBox::Show;
  RewardElement* GetRewardElement();
  void ClearPool();
  static eng::SpritePtr GetIcon(Item type);
  static eng::TemplatePtr GetAnim(Item type);
  void Claim();
  void ClaimSuccess();
  eng::Routine ClaimWithDelay();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 private:
  void OnHidden();
  static inline eng::Ref<PopupRewardBase> instance;
};

class CongratulationBox : public BaseBox {
 public:
  static CongratulationBox* Setup(bool isSaveBox = false, Action actionOpenBoxSave = nullptr);
  std::string ClassName() const override { return "CongratulationBox"; }
  void Init() {}
  void InitState() {}

 private:
  static inline eng::Ref<CongratulationBox> instance;
};

}  // namespace plv
