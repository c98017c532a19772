// The level catalogue: one LevelData per level, in shown order. A sound catalogue has showId
// k + 1 at entry k; one with a bad entry skipped has a gap there, so the level after another is
// found by its shown number (Next), never by indexing with a showId.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render.h"

namespace plv {

struct LevelData {
  int id = 0;             // keys the level asset, analytics and the once-only flags
  int showId = 0;         // the shown number; keys the level status
  std::string demoImage;  // resource path of the finished picture
  int totalSticker = 0;
  std::string name;  // localisation key of the level's name
  int backgroundId = 1;
  int playTime = 180;  // seconds
  // The finished picture, loaded on first use (nullptr when it cannot be read).
  eng::SpritePtr DemoSprite() const;
  bool operator==(const LevelData& o) const {
    return id == o.id && showId == o.showId && demoImage == o.demoImage && totalSticker == o.totalSticker &&
           name == o.name && backgroundId == o.backgroundId && playTime == o.playTime;
  }
};

class LevelDatabase {
 public:
  std::vector<LevelData> listLevelData;

  // Reads the catalogue asset. An entry without a sound id or showId (or a second one with a
  // taken showId) is skipped; any other wrong field keeps its default (playTime 180,
  // backgroundId 1); each with a log line naming the entry. Accepts a list, or an object
  // holding it under "listLevelData" (or "levels").
  static std::shared_ptr<LevelDatabase> Load(const std::string& resourcePath);
  static std::shared_ptr<LevelDatabase> Parse(const std::string& name, const std::string& json);

  // The entry at an index, or nothing past either end.
  std::optional<LevelData> At(int index) const;
  // The level after `level`: the first entry with a higher showId, or nothing after the last.
  std::optional<LevelData> Next(const LevelData& level) const;
  std::optional<LevelData> FindById(int id) const;
};

// Holder of the gift database (item icons and animations), which the screens define.
class GiftDatabase;
struct DataContain {
  std::shared_ptr<GiftDatabase> giftDatabase;
};

}  // namespace plv
