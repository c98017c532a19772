#include "core/level_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/log.h"

namespace plv {

eng::SpritePtr LevelData::DemoSprite() const {
  if (demoImage.empty()) return nullptr;
  return eng::Resources::LoadSprite(demoImage);
}

namespace {
bool ReadInt(const nlohmann::json& e, const char* key, int& out) {
  if (!e.contains(key)) return true;
  if (!e[key].is_number_integer()) return false;
  out = e[key].get<int>();
  return true;
}
bool ReadString(const nlohmann::json& e, const char* key, std::string& out) {
  if (!e.contains(key) || e[key].is_null()) return true;
  if (!e[key].is_string()) return false;
  out = e[key].get<std::string>();
  return true;
}
}  // namespace

std::shared_ptr<LevelDatabase> LevelDatabase::Parse(const std::string& name, const std::string& text) {
  auto db = std::make_shared<LevelDatabase>();
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    eng::Log::Error("LevelDatabase: " + name + " is not valid JSON; the catalogue is empty");
    return db;
  }
  const nlohmann::json* list = &root;
  if (root.is_object()) {
    if (root.contains("listLevelData"))
      list = &root["listLevelData"];
    else if (root.contains("levels"))
      list = &root["levels"];
  }
  if (!list->is_array()) {
    eng::Log::Error("LevelDatabase: " + name + " holds no list of levels; the catalogue is empty");
    return db;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& e = (*list)[i];
    LevelData d;
    bool ok = e.is_object() && ReadInt(e, "id", d.id) && ReadInt(e, "showId", d.showId) &&
              ReadString(e, "demoImage", d.demoImage) && ReadInt(e, "totalSticker", d.totalSticker) &&
              ReadString(e, "name", d.name) && ReadString(e, "nameKey", d.name) &&
              ReadInt(e, "backgroundId", d.backgroundId) && ReadInt(e, "playTime", d.playTime);
    if (!ok || d.showId < 1 || d.playTime <= 0) {
      eng::Log::Error("LevelDatabase: " + name + " entry " + std::to_string(i) +
                      " has a missing or wrong field; it is skipped");
      continue;
    }
    db->listLevelData.push_back(d);
  }
  // Next-level lookups index the list by showId, so keep it in shown order.
  auto& v = db->listLevelData;
  bool ordered = true;
  for (size_t k = 0; k < v.size(); ++k)
    if (v[k].showId != static_cast<int>(k) + 1) ordered = false;
  if (!ordered) {
    std::stable_sort(v.begin(), v.end(), [](const LevelData& a, const LevelData& b) { return a.showId < b.showId; });
    eng::Log::Warning("LevelDatabase: " + name + " is not in shown order (entry k must have showId k + 1); sorted");
    for (size_t k = 0; k < v.size(); ++k)
      if (v[k].showId != static_cast<int>(k) + 1) {
        eng::Log::Warning("LevelDatabase: " + name + " has no level with showId " + std::to_string(k + 1) +
                          "; the list stops before it");
        v.resize(k);
        break;
      }
  }
  return db;
}

std::shared_ptr<LevelDatabase> LevelDatabase::Load(const std::string& resourcePath) {
  auto text = eng::Resources::LoadText(resourcePath);
  if (!text) {
    eng::Log::Error("LevelDatabase: " + resourcePath + " could not be read; the catalogue is empty");
    return std::make_shared<LevelDatabase>();
  }
  return Parse(resourcePath, *text);
}

std::optional<LevelData> LevelDatabase::At(int index) const {
  if (index < 0 || index >= static_cast<int>(listLevelData.size())) return std::nullopt;
  return listLevelData[index];
}

std::optional<LevelData> LevelDatabase::FindById(int id) const {
  for (auto& d : listLevelData)
    if (d.id == id) return d;
  return std::nullopt;
}

}  // namespace plv
