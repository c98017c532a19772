/*
 * Maps each item to its icon and animation, read from a JSON resource. Load returns a database in
 * every case, an empty one when the text is missing or is no JSON object, so callers test single
 * lookups and not the database. Current hands out one shared instance, kept in the game
 * controller's data when that exists and in a static otherwise. The strings of ItemName are also
 * the JSON keys, so renaming one drops its entry.
 */
#include "screens/items.h"

#include "core/game_controller.h"
#include "platform/assets.h"
#include "platform/log.h"

namespace plv {

const char* ItemName(Item item) {
  switch (item) {
    case Item::None: return "None";
    case Item::Coin: return "Coin";
    case Item::Hint: return "Hint";
  }
  return "None";
}

// On a miss gift keeps its old content, so the result must be tested before gift is used.
bool GiftDatabase::GetGift(Item item, Gift& gift) const {
  auto it = giftList.find(item);
  if (it == giftList.end()) return false;
  gift = it->second;
  return true;
}

eng::SpritePtr GiftDatabase::GetIconItem(Item item) const {
  auto it = giftList.find(item);
  return it == giftList.end() ? nullptr : it->second.getGiftSprite();
}

eng::TemplatePtr GiftDatabase::GetAnimItem(Item item) const {
  auto it = giftList.find(item);
  return it == giftList.end() ? nullptr : it->second.getGiftAnim();
}

std::shared_ptr<GiftDatabase> GiftDatabase::Load(const std::string& resourcePath) {
  auto db = std::make_shared<GiftDatabase>();
  auto text = eng::Resources::LoadText(resourcePath);
  if (!text) {
    eng::Log::Error("GiftDatabase: \"" + resourcePath + "\" is missing; items show no icons");
    return db;
  }
  eng::Json root = eng::Json::parse(*text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    eng::Log::Error("GiftDatabase: \"" + resourcePath + "\" is not a JSON object; items show no icons");
    return db;
  }
  for (Item item : {Item::Coin, Item::Hint}) {
    auto it = root.find(ItemName(item));
    if (it == root.end() || !it->is_object()) continue;
    Gift gift;
    if (it->contains("sprite") && (*it)["sprite"].is_string()) {
      gift.giftSprite = eng::Resources::LoadSprite((*it)["sprite"].get<std::string>());
      if (!gift.giftSprite)
        eng::Log::Error("GiftDatabase: the icon of " + std::string(ItemName(item)) + " cannot be read");
    }
    if (it->contains("anim") && (*it)["anim"].is_string())
      gift.giftAnim = eng::Resources::LoadTemplate((*it)["anim"].get<std::string>());
    // The entry is kept even when its sprite came back empty, so GetGift can return true for an
    // item without an icon; SetSpriteIcon checks both.
    db->giftList[item] = gift;
  }
  return db;
}

GiftDatabase* GiftDatabase::Current() {
  // Never released: sprites must not be freed after the renderer at exit.
  static auto* fallback = new std::shared_ptr<GiftDatabase>();
  auto* gc = GameController::Instance();
  if (gc && gc->dataContain) {
    // A failed load still gives a non-null, empty database, so it is not tried again here.
    if (!gc->dataContain->giftDatabase) gc->dataContain->giftDatabase = Load("Data/GiftDatabase.json");
    return gc->dataContain->giftDatabase.get();
  }
  // Tests and tools without a game controller still get the game's icons.
  if (!*fallback) *fallback = Load("Data/GiftDatabase.json");
  return fallback->get();
}

}  // namespace plv
