#include "core/level_data.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/log.h"

namespace plv {

eng::SpritePtr LevelData::DemoSprite() const {
  if (demoImage.empty()) return nullptr;
  return eng::Resources::LoadSprite(demoImage);
}

namespace {
// One entry's reader: the two keys that tie an entry to its level and to the player's
// progress must be sound, or the entry is skipped; any other field that is wrong keeps its
// default, with a line naming the entry and the field.
struct EntryReader {
  const std::string& file;
  size_t index;
  const nlohmann::json& e;

  std::string Where() const {
    std::string id = e.contains("id") ? " (id " + e["id"].dump() + ")" : "";
    return "LevelDatabase: " + file + " entry " + std::to_string(index) + id;
  }
  void Fallback(const char* key, const std::string& fallback) const {
    eng::Log::Error(Where() + ": '" + key + "' is " + e[key].dump() + "; it uses " + fallback);
  }
  bool IsInt(const char* key) const {
    return e[key].is_number_integer() && e[key].get<long long>() >= INT32_MIN &&
           e[key].get<long long>() <= INT32_MAX;
  }
  // A key that must be there and an integer.
  bool Required(const char* key, int& out) const {
    if (!e.contains(key) || !IsInt(key)) {
      eng::Log::Error(Where() + ": '" + key + "' is " + (e.contains(key) ? e[key].dump() : "missing") +
                      "; the entry is skipped");
      return false;
    }
    out = e[key].get<int>();
    return true;
  }
  void Int(const char* key, int& out, bool positive) const {
    if (!e.contains(key)) return;
    if (IsInt(key) && (!positive || e[key].get<int>() > 0)) {
      out = e[key].get<int>();
      return;
    }
    Fallback(key, std::to_string(out));
  }
  void String(const char* key, std::string& out) const {
    if (!e.contains(key) || e[key].is_null()) return;
    if (e[key].is_string()) {
      out = e[key].get<std::string>();
      return;
    }
    Fallback(key, "\"" + out + "\"");
  }
};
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
  auto& v = db->listLevelData;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& e = (*list)[i];
    if (!e.is_object()) {
      eng::Log::Error("LevelDatabase: " + name + " entry " + std::to_string(i) +
                      " is not an object; it is skipped");
      continue;
    }
    EntryReader r{name, i, e};
    LevelData d;
    if (!r.Required("id", d.id) || !r.Required("showId", d.showId)) continue;
    // The level after one is stored under its showId + 1, which must still be a number.
    if (d.showId < 1 || d.showId == INT32_MAX) {
      eng::Log::Error(r.Where() + ": 'showId' is " + std::to_string(d.showId) + "; the entry is skipped");
      continue;
    }
    r.String("demoImage", d.demoImage);
    r.Int("totalSticker", d.totalSticker, false);
    r.String("name", d.name);
    r.String("nameKey", d.name);
    r.Int("backgroundId", d.backgroundId, false);
    r.Int("playTime", d.playTime, true);
    v.push_back(d);
  }
  // The shown number keys the player's stored progress, so it is kept as written; the list is
  // put in shown order, and a second entry with a shown number already taken is dropped (it
  // would share the first one's progress).
  bool ordered = std::is_sorted(v.begin(), v.end(),
                                [](const LevelData& a, const LevelData& b) { return a.showId < b.showId; });
  if (!ordered) {
    std::stable_sort(v.begin(), v.end(),
                     [](const LevelData& a, const LevelData& b) { return a.showId < b.showId; });
    eng::Log::Warning("LevelDatabase: " + name + " is not in shown order; sorted");
  }
  for (size_t k = 1; k < v.size();) {
    if (v[k].showId == v[k - 1].showId) {
      eng::Log::Error("LevelDatabase: " + name + " has a second level (id " + std::to_string(v[k].id) +
                      ") with showId " + std::to_string(v[k].showId) + "; it is skipped");
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      ++k;
    }
  }
  for (size_t k = 0; k < v.size(); ++k)
    if (v[k].showId != static_cast<int>(k) + 1) {
      eng::Log::Warning("LevelDatabase: " + name + " has no level with showId " + std::to_string(k + 1) +
                        "; the levels after the gap stay in the list");
      break;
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

std::optional<LevelData> LevelDatabase::Next(const LevelData& level) const {
  auto it = std::upper_bound(listLevelData.begin(), listLevelData.end(), level.showId,
                             [](int showId, const LevelData& d) { return showId < d.showId; });
  if (it == listLevelData.end()) return std::nullopt;
  return *it;
}

std::optional<LevelData> LevelDatabase::FindById(int id) const {
  for (auto& d : listLevelData)
    if (d.id == id) return d;
  return std::nullopt;
}

}  // namespace plv
