// The items of rewards and fly-ups, their icons and animations, and the reward records.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/template.h"

namespace plv {

enum class Item : int { None = 0, Coin = 1, Hint = 2 };

struct Gift {
  eng::SpritePtr giftSprite;
  eng::TemplatePtr giftAnim;
  virtual ~Gift() = default;
  virtual eng::SpritePtr getGiftSprite() const { return giftSprite; }
  virtual eng::TemplatePtr getGiftAnim() const { return giftAnim; }
};

// Item -> icon and animation. The game's entries are read from "Data/GiftDatabase.json"
// ({"Hint": {"sprite": "UI/Icons/hint.png", "anim": null}, ...}); an entry that cannot be read
// is left out with a log line, so its item simply shows no icon.
class GiftDatabase {
 public:
  std::map<Item, Gift> giftList;

  bool GetGift(Item item, Gift& gift) const;
  eng::SpritePtr GetIconItem(Item item) const;
  eng::TemplatePtr GetAnimItem(Item item) const;
  bool IsCharacter(Item) const { return false; }

  static std::shared_ptr<GiftDatabase> Load(const std::string& resourcePath);
  // The one the game controller holds (loaded and attached on first use).
  static GiftDatabase* Current();
};

struct GiftRewardShow {
  Item type = Item::None;
  int amount = 0;
  eng::SpritePtr icon;          // empty: the gift database's icon
  eng::TemplatePtr rewardAnim;  // empty: the gift database's animation
};

struct RewardRandom {
  int id = 0;
  Item typeItem = Item::None;
  int amount = 0;
  int weight = 0;
  RewardRandom() = default;
  RewardRandom(Item item, int amountValue, int weightValue = 0)
      : typeItem(item), amount(amountValue), weight(weightValue) {}
  GiftRewardShow GetReward() const {
    GiftRewardShow r;
    r.type = typeItem;
    r.amount = amount;
    return r;
  }
};

const char* ItemName(Item item);

}  // namespace plv
