/*
 * Reads and writes the player's stored settings and progress, going to the key-value store on each
 * call and caching nothing here. Small helpers turn flags into integers and add the save. The
 * vibration, sound and music setters also pass the new switch to MusicManager, and a change of the
 * hint count is announced through the event dispatcher, so these values should be changed through
 * their setters and not in the store directly.
 */
#include "core/use_profile.h"

#include <algorithm>
#include <climits>

#include "core/config.h"
#include "core/event_dispatcher.h"
#include "core/music_manager.h"
#include "platform/store.h"

namespace plv {

namespace {
eng::KeyValueStore& S() { return eng::Store::Get(); }
// The default takes the same path as a stored number, so it counts only while the key is missing.
// A stored 2 reads false even where the default is true.
bool GetFlag(const std::string& key, bool def) { return S().GetInt(key, def ? 1 : 0) == 1; }
// With save false the value is readable at once but waits for a later Save() to be kept.
void SetFlag(const std::string& key, bool value, bool save = true) {
  S().SetInt(key, value ? 1 : 0);
  if (save) S().Save();
}
void SetIntSaved(const std::string& key, int value) {
  S().SetInt(key, value);
  S().Save();
}
std::string LevelKey(const std::string& prefix, int level) { return prefix + std::to_string(level); }
}  // namespace

// A missing key reads as a new user, so this stays true until SetNewUser(false) is called.
bool UseProfile::NewUser() { return GetFlag(StringHelper::NEW_USER, true); }
void UseProfile::SetNewUser(bool v) { SetFlag(StringHelper::NEW_USER, v); }
// Levels count from 1 for a profile with nothing stored.
int UseProfile::CurrentLevel() { return S().GetInt(StringHelper::CURRENT_LEVEL, 1); }
void UseProfile::SetCurrentLevel(int v) { SetIntSaved(StringHelper::CURRENT_LEVEL, v); }
bool UseProfile::IsTrackedPremission() { return GetFlag(StringHelper::IS_TRACKED_PREMISSION, false); }
void UseProfile::SetIsTrackedPremission(bool v) { SetFlag(StringHelper::IS_TRACKED_PREMISSION, v); }
bool UseProfile::IsAcceptTracker() { return GetFlag(StringHelper::IS_ACCEPT_TRACKED_PREMISSION, false); }
void UseProfile::SetIsAcceptTracker(bool v) { SetFlag(StringHelper::IS_ACCEPT_TRACKED_PREMISSION, v); }

bool UseProfile::OnVibration() { return GetFlag(StringHelper::ONOFF_VIBRATION, true); }
void UseProfile::SetOnVibration(bool v) {
  S().SetInt(StringHelper::ONOFF_VIBRATION, v ? 1 : 0);
  // Called without asking for an instance, unlike the volume calls of the sound and music
  // switches, so it needs no null check.
  MusicManager::SetHapticsActive(v);
  S().Save();
}
bool UseProfile::OnSound() { return GetFlag(StringHelper::ONOFF_SOUND, true); }
void UseProfile::SetOnSound(bool v) {
  S().SetInt(StringHelper::ONOFF_SOUND, v ? 1 : 0);
  // Early in start-up (or in tests) there may be no audio manager yet; its Init applies the
  // stored switch when it comes.
  if (auto* music = MusicManager::Current()) music->SetSoundVolume(v ? 1.0f : 0.0f);
  S().Save();
}
bool UseProfile::OnMusic() { return GetFlag(StringHelper::ONOFF_MUSIC, true); }
void UseProfile::SetOnMusic(bool v) {
  S().SetInt(StringHelper::ONOFF_MUSIC, v ? 1 : 0);
  // On means kMusicOnVolume, not full volume as for sound. Without a manager the switch is still
  // stored and saved.
  if (auto* music = MusicManager::Current()) music->SetMusicVolume(v ? MusicManager::kMusicOnVolume : 0.0f);
  S().Save();
}

bool UseProfile::IsFirstTimeInstall() { return GetFlag(StringHelper::FIRST_TIME_INSTALL, true); }
void UseProfile::SetIsFirstTimeInstall(bool v) { SetFlag(StringHelper::FIRST_TIME_INSTALL, v); }
int UseProfile::RetentionD() { return S().GetInt(StringHelper::RETENTION_D, 0); }
// Negative counts are stored as 0.
void UseProfile::SetRetentionD(int v) { SetIntSaved(StringHelper::RETENTION_D, v < 0 ? 0 : v); }
int UseProfile::PayingType() { return S().GetInt(StringHelper::PAYING_TYPE, 0); }
void UseProfile::SetPayingType(int v) { SetIntSaved(StringHelper::PAYING_TYPE, v); }
int UseProfile::DaysPlayed() { return S().GetInt(StringHelper::DAYS_PLAYED, 1); }
void UseProfile::SetDaysPlayed(int v) { SetIntSaved(StringHelper::DAYS_PLAYED, v); }
bool UseProfile::CanShowRate() { return GetFlag(StringHelper::CAN_SHOW_RATE, true); }
void UseProfile::SetCanShowRate(bool v) { SetFlag(StringHelper::CAN_SHOW_RATE, v); }
bool UseProfile::IsCheat() { return GetFlag(StringHelper::CHEAT_GAME, false); }
void UseProfile::SetIsCheat(bool v) { SetFlag(StringHelper::CHEAT_GAME, v, false); }

LevelStatus UseProfile::GetLevelUnlockStatus(int levelId) {
  // A level never written reads 0, which is Lock. The range check below must grow with
  // LevelStatus, or a new status would read back as locked.
  int v = S().GetInt(LevelKey(StringHelper::LEVEL_UNLOCK_STATUS, levelId), 0);
  if (v < 0 || v > 2) return LevelStatus::Lock;  // a stored number we do not know reads as locked
  return static_cast<LevelStatus>(v);
}
void UseProfile::SetLevelUnlockStatus(int levelId, LevelStatus status) {
  // A status that must be kept at once needs a save after it; any saving setter of this class will
  // do, as they share one store.
  S().SetInt(LevelKey(StringHelper::LEVEL_UNLOCK_STATUS, levelId), static_cast<int>(status));
}

int UseProfile::HintItem() { return S().GetInt(StringHelper::HINT_ITEM, 0); }
void UseProfile::AddHintItem(int amount) {
  // Widened before adding, so the sum itself cannot overflow: 2147483647 + 1 is held as 2147483648
  // and then clamped back to 2147483647.
  long long sum = static_cast<long long>(HintItem()) + amount;
  SetHintItem(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}
void UseProfile::SetHintItem(int v) {
  SetIntSaved(StringHelper::HINT_ITEM, v);
  // Posted after the store holds the new count, so a listener that calls HintItem() reads the new
  // value. It is posted even when the count did not change.
  EventDispatcher::Instance()->PostEvent(EventID::HINT_ITEM_CHANGED, {});
}

DateTime UseProfile::LastDayLogin() {
  // With nothing stored the last login reads as this time yesterday, so a date comparison with
  // today sees a new day. The read itself stores nothing.
  DateTime def = DateTime::Now().AddDays(-1);
  // The default is formatted and parsed like a stored value, so it drops fractions too.
  std::string text = S().GetString(StringHelper::LAST_DAY_LOGIN, def.ToInvariantString());
  if (auto parsed = DateTime::ParseInvariant(text)) return *parsed;
  // Stored text that does not parse is treated as if it were missing.
  return *DateTime::ParseInvariant(def.ToInvariantString());
}
void UseProfile::SetLastDayLogin(DateTime v) {
  S().SetString(StringHelper::LAST_DAY_LOGIN, v.ToInvariantString());
  S().Save();
}

bool UseProfile::GetLogStartLevel(int id) {
  // One flag per level, false until set; start and end use separate prefixes, so marking one
  // leaves the other alone.
  return GetFlag(LevelKey(StringHelper::LOG_START_LEVEL, id), false);
}
void UseProfile::SetLogStartLevel(int id, bool v) { SetFlag(LevelKey(StringHelper::LOG_START_LEVEL, id), v); }
bool UseProfile::GetLogEndLevel(int id) { return GetFlag(LevelKey(StringHelper::LOG_END_LEVEL, id), false); }
void UseProfile::SetLogEndLevel(int id, bool v) { SetFlag(LevelKey(StringHelper::LOG_END_LEVEL, id), v); }

}  // namespace plv
