/*
 * Fills reward cells with an icon or animation and an amount, counts an amount up to its double,
 * and runs the box that presents the cells. Show takes inactive cells from the pool or makes new
 * ones, initialises each and stores the claim action. The claim button and the box's close hook
 * both lead to Claim, whose flag lets the first one through and stops the other. ClaimSuccess
 * closes the box before it runs the stored action, and OnHidden also runs the one-off extra
 * action.
 */
#include "screens/reward_boxes.h"

#include "core/music_manager.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "screens/ui_components.h"

namespace plv {

REGISTER_COMPONENT(RewardElement);
REGISTER_COMPONENT(SmallRewardElement);
REGISTER_COMPONENT(RewardPackElement);
REGISTER_COMPONENT(PopupRewardBase);
REGISTER_COMPONENT(CongratulationBox);

namespace {
// Hands the earlier animation objects back to the pool rather than destroying them. The loop walks
// a local list, so it does not depend on the parent's children while they are despawned.
void ClearAnimParent(eng::Transform* parent) {
  if (!parent) return;
  auto children = parent->Children();
  for (auto* c : children) ObjectPool::Despawn(c->gameObject());
}
// Zero gives an empty text on an active object, so a reward without a count shows no "0".
void SetAmount(eng::Text* text, int amount) {
  if (!text) return;
  text->gameObject()->SetActive(true);
  text->SetText(amount == 0 ? std::string() : std::to_string(amount));
}
}  // namespace

// ---- RewardElement ----

void RewardElement::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "animParent", animParent);
  reader.ReadRef(f, "branchIcon", branchIcon);
  reader.ReadRef(f, "iconImg", iconImg);
  reader.ReadRef(f, "valueTxt", valueTxt);
  reader.ReadRef(f, "rotateObj", rotateObj);
  reader.ReadRef(f, "aura", aura);
}

void RewardElement::Init(eng::SpritePtr iconSpr, int amount, eng::TemplatePtr rewardAnim, bool isAnim) {
  smallRewardElement = false;
  ClearAnimParent(animParent.get());
  if (auto* i = iconImg.get()) i->gameObject()->SetActive(false);
  value = amount;
  // An animation takes the icon's place here; the icon stays hidden even when a sprite was passed.
  // RewardPackElement shows both.
  if (rewardAnim) {
    ObjectPool::Spawn(rewardAnim, animParent ? animParent.get() : transform());
  } else if (auto* i = iconImg.get(); i && iconSpr) {
    i->sprite = iconSpr;
    i->gameObject()->SetActive(true);
  }
  SetAmount(valueTxt.get(), amount);
  if (isAnim) {
    transform()->SetLocalScale(0.f);
    eng::Tweens::Kill(transform());
    eng::Tweens::Scale(transform(), 1.f, kPop)
        ->SetEase(eng::Ease::InBack)
        ->SetUpdate(true)
        ->OnComplete(eng::Bind(this, [](RewardElement& e) {
          // The rotating object is switched on once the cell has reached full size; without the
          // pop-in this method leaves it as it was.
          if (auto* r = e.rotateObj.get()) r->SetActive(true);
        }));
  } else {
    transform()->SetLocalScale(1.f);
  }
}

// Hides the cell instead of filling it, which also makes it free for reuse by GetRewardElement.
void RewardElement::Init(int) {
  if (auto* i = iconImg.get()) i->gameObject()->SetActive(false);
  if (auto* t = valueTxt.get()) t->gameObject()->SetActive(false);
  gameObject()->SetActive(false);
}

// The start amount is left out and the last step is cut to land exactly on the double. For 25 the
// step is 2, giving 27, 29 and so on to 49, then 50: 13 amounts. For 7 the step is 1, giving 8 to
// 14.
std::vector<int> RewardElement::CountSteps(int v) {
  std::vector<int> out;
  if (v <= 0) return out;
  int target = 2 * v;
  int step = (v >= 10 || v <= -10) ? v / 10 : 1;
  int cur = v;
  while (cur < target) {
    cur = std::min(cur + step, target);
    out.push_back(cur);
  }
  return out;
}

// The field value keeps the single amount; the doubling changes the text alone.
eng::Routine RewardElement::DoX2() {
  eng::Routine count = CountDouble(valueTxt, value);
  co_await count;
}

// The text is held by a weak handle and looked up again at each step, because the cell may be gone
// after a wait. The two halves of the pulse take 0.02 s together, the same as the wait, so a count
// from 25 lasts about 0.26 s.
eng::Routine RewardElement::CountDouble(eng::Ref<eng::Text> text, int value) {
  for (int shown : CountSteps(value)) {
    if (auto* t = text.get()) {
      // Each step pops the amount a little, so the count reads as growing.
      auto seq = eng::Tweens::Sequence();
      seq->Append(eng::Tweens::Scale(t->transform(), 1.1f, 0.01f))
          ->Append(eng::Tweens::Scale(t->transform(), 1.f, 0.01f));
      seq->SetTarget(t->transform());
      t->SetText(std::to_string(shown));
    }
    co_await eng::WaitSeconds(kCountStep);
  }
}

void RewardElement::MakeX2() { StartRoutine(DoX2()); }

void RewardElement::Update() {
  // At 30 degrees per second a full turn takes 12 seconds of game time.
  if (auto* a = aura.get()) a->SetLocalRotation(a->localRotation() + kAuraSpeed * eng::Time::deltaTime());
}

void SmallRewardElement::Init(eng::SpritePtr iconSpr, int amount, eng::TemplatePtr rewardAnim, bool isAnim) {
  RewardElement::Init(std::move(iconSpr), amount, std::move(rewardAnim), isAnim);
  // Must follow the base Init, which clears the flag; GetRewardElement compares it to reuse a cell
  // of the right size.
  smallRewardElement = true;
}

// ---- RewardPackElement ----

void RewardPackElement::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "animParent", animParent);
  reader.ReadRef(f, "iconImg", iconImg);
  reader.ReadRef(f, "valueTxt", valueTxt);
  reader.ReadRef(f, "rotateObj", rotateObj);
  reader.ReadRef(f, "aura", aura);
}

void RewardPackElement::Init(eng::SpritePtr iconSpr, int amount, eng::TemplatePtr rewardAnim, bool isAnim) {
  ClearAnimParent(animParent.get());
  if (auto* i = iconImg.get()) i->gameObject()->SetActive(false);
  value = amount;
  if (auto* i = iconImg.get(); i && iconSpr) {
    i->sprite = iconSpr;
    i->gameObject()->SetActive(true);
  }
  SetAmount(valueTxt.get(), amount);
  if (rewardAnim) {
    if (auto* o = ObjectPool::Spawn(rewardAnim, animParent ? animParent.get() : transform())) {
      // Scale and position are set on every spawn, so nothing left from an earlier use of a pooled
      // object shows.
      o->transform()->SetLocalScale(1.f);
      o->transform()->SetPosition({0, 0, 0});
      if (auto* rt = o->rectTransform()) rt->anchoredPosition = {0, 0};
    }
  }
  if (isAnim) {
    transform()->SetLocalScale(0.f);
    eng::Tweens::Kill(transform());
    eng::Tweens::Scale(transform(), 1.f, RewardElement::kPop)
        ->SetEase(eng::Ease::InBack)
        ->SetUpdate(true)
        ->OnComplete(eng::Bind(this, [](RewardPackElement& e) {
          if (auto* r = e.rotateObj.get()) r->SetActive(true);
        }));
  } else {
    transform()->SetLocalScale(1.f);
  }
}

void RewardPackElement::Init(int) {
  if (auto* i = iconImg.get()) i->gameObject()->SetActive(false);
  if (auto* t = valueTxt.get()) t->gameObject()->SetActive(false);
  gameObject()->SetActive(false);
}

void RewardPackElement::MakeX2() { StartRoutine(DoX2()); }

eng::Routine RewardPackElement::DoX2() {
  eng::Routine count = RewardElement::CountDouble(valueTxt, value);
  co_await count;
}

void RewardPackElement::Update() {
  if (auto* a = aura.get())
    a->SetLocalRotation(a->localRotation() + RewardElement::kAuraSpeed * eng::Time::deltaTime());
}

// ---- PopupRewardBase ----

PopupRewardBase* PopupRewardBase::Setup(bool, bool, Action) {
  return MakeBoxOnce(instance, "UI/Popups/PopupRewardBase");
}

void PopupRewardBase::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  BaseBox::Deserialize(f, reader);
  reader.Read(f, "rewardPrefab", rewardPrefab);
  reader.Read(f, "smallRewardPrefab", smallRewardPrefab);
  reader.Read(f, "smallReward", smallReward);
  reader.ReadRef(f, "contentPool", contentPool);
  reader.ReadRef(f, "claimBtn", claimBtn);
  reader.ReadRefList(f, "parslayer", parslayer);
  reader.ReadRef(f, "canvasRewardContent", canvasRewardContent);
  reader.Read(f, "rewardClip", rewardClip);
}

// Without a current gift database the icon is null, and the cell then shows its amount with no
// sprite.
eng::SpritePtr PopupRewardBase::GetIcon(Item type) {
  auto* db = GiftDatabase::Current();
  return db ? db->GetIconItem(type) : nullptr;
}

eng::TemplatePtr PopupRewardBase::GetAnim(Item type) {
  auto* db = GiftDatabase::Current();
  return db ? db->GetAnimItem(type) : nullptr;
}

// Deactivating a cell is what returns it to the pool, since GetRewardElement treats an inactive
// cell as free.
void PopupRewardBase::ClearPool() {
  for (auto& c : _poolReward)
    if (auto* e = c.get()) e->gameObject()->SetActive(false);
}

// Activating the cell marks it as taken, so the next call in the same showing picks another. A
// null result means the template is missing or unusable.
RewardElement* PopupRewardBase::GetRewardElement() {
  for (auto& c : _poolReward) {
    RewardElement* e = c.get();
    if (e && !e->gameObject()->activeSelf() && e->smallRewardElement == smallReward) {
      e->gameObject()->SetActive(true);
      return e;
    }
  }
  const eng::TemplatePtr& tmpl = smallReward ? smallRewardPrefab : rewardPrefab;
  if (!tmpl) {
    eng::Log::Error("PopupRewardBase: no reward cell template");
    return nullptr;
  }
  eng::GameObject* object = eng::Instantiate(tmpl, contentPool ? contentPool.get() : transform());
  RewardElement* e = object ? object->GetComponent<RewardElement>() : nullptr;
  if (!e) {
    // The object was already placed under the content, so it is destroyed rather than left there
    // as a stray cell.
    if (object) eng::Destroy(object);
    eng::Log::Error("PopupRewardBase: the reward cell template holds no RewardElement");
    return nullptr;
  }
  object->SetActive(true);
  e->smallRewardElement = smallReward;
  _poolReward.emplace_back(e);
  return e;
}

PopupRewardBase* PopupRewardBase::Show(const std::vector<GiftRewardShow>& reward, Action actionClaim, float) {
  if (auto* b = claimBtn.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(eng::Bind(this, &PopupRewardBase::Claim));
    b->interactable = true;
  }
  DoAppear();
  // A showing over a showing: the first one's claim is settled before the new one starts.
  if (gameObject()->activeSelf() && OnCloseBox && !isClickedClaim) {
    eng::Log::Warning("PopupRewardBase: shown again before its claim; the earlier reward is claimed now");
    Claim();
  }
  BaseBox::Show();
  // Stored after the earlier showing is settled; set sooner, it would replace the action that the
  // earlier claim still has to run.
  _actionClaim = std::move(actionClaim);
  ClearPool();
  // The particles go one above the box and the cells two above: with a box order of 10, particles
  // draw at 11 and cells at 12, in front of them.
  int boxOrder = popupCanvas ? popupCanvas->sortingOrder : 0;
  if (auto* c = canvasRewardContent.get()) {
    c->sortingLayerName = "Popup";
    c->sortingOrder = boxOrder + 2;
    c->overrideSorting = true;
    if (reward.size() >= 10)
      if (auto* grid = c->GetComponent<eng::GridLayoutGroup>()) {
        grid->cellSize = {240, 240};
        grid->gridSpacing = {20, 80};
      }
  }
  for (const GiftRewardShow& r : reward) {
    RewardElement* cell = GetRewardElement();
    // The remaining rewards would fail on the same template, so the loop stops; _reward still
    // receives the full list.
    if (!cell) break;
    // An icon or animation carried by the reward itself wins over the database entry for its type.
    eng::SpritePtr icon = r.icon ? r.icon : GetIcon(r.type);
    eng::TemplatePtr anim = r.rewardAnim ? r.rewardAnim : GetAnim(r.type);
    cell->Init(icon, r.amount, anim, true);
  }
  _reward = reward;
  isClickedClaim = false;
  isClosing = false;
  OnCloseBox = eng::Bind(this, &PopupRewardBase::OnHidden);
  if (auto* b = claimBtn.get()) {
    b->gameObject()->SetActive(true);
    b->transform()->SetLocalScale(1.f);
  }
  isX2Reward = false;
  for (auto& p : parslayer)
    if (auto* e = p.get()) e->sortingOrder = boxOrder + 1;
  if (rewardClip)
    if (auto* m = MusicManager::Current()) m->PlayOneShot(rewardClip, MusicManager::SourceAudio::Effect);
  return this;
}

void PopupRewardBase::Claim() {
  if (isClickedClaim) return;
  ClaimSuccess();
  if (auto* m = MusicManager::Current()) m->PlaySingle(m->clickSound, MusicManager::SourceAudio::UI);
}

void PopupRewardBase::ClaimSuccess() {
  // Set before Close, so that a Claim made from the close hook returns at once instead of running
  // the action a second time.
  isClickedClaim = true;
  // When the claim comes from OnHidden the box is already closing, and isClosing keeps Close from
  // being called again.
  if (!isClosing) Close();
  if (_actionClaim) _actionClaim();
  if (auto* b = claimBtn.get()) b->interactable = false;
}

eng::Routine PopupRewardBase::ClaimWithDelay() {
  co_await eng::WaitSeconds(0.8f);
  ClaimSuccess();
}

// If the box closes without a click, this claims the reward on the player's behalf; after a click,
// Claim returns at once and just the extra action is left to run.
void PopupRewardBase::OnHidden() {
  isClosing = true;
  Claim();
  if (actionMoreClaim) {
    // Taken out and cleared before the call, so it runs once and a new action set from inside it
    // is kept.
    Action more = std::move(actionMoreClaim);
    actionMoreClaim = nullptr;
    more();
  }
}

// ---- CongratulationBox ----

CongratulationBox* CongratulationBox::Setup(bool, Action) {
  return MakeBoxOnce(instance, "UI/Popups/RewardCongratulationBox");
}

}  // namespace plv
