// The stored player profile: static accessors over the key-value store, one key each.
// Flags are stored as 1/0 and read true only for exactly 1; per-level keys append the level
// number directly ("LEVEL_UNLOCK_STATUS12"). Every setter saves the store at once, except the
// level status and the debug flag, which reach the disk with the store's next save.
#pragma once
#include <string>

#include "core/date_time.h"

namespace plv {

enum class LevelStatus : int { Lock = 0, Unlock = 1, Completed = 2 };

class UseProfile {
 public:
  static bool NewUser();
  static void SetNewUser(bool value);
  static int CurrentLevel();
  static void SetCurrentLevel(int value);
  static bool IsTrackedPremission();
  static void SetIsTrackedPremission(bool value);
  static bool IsAcceptTracker();
  static void SetIsAcceptTracker(bool value);
  static bool OnVibration();
  static void SetOnVibration(bool value);
  static bool OnSound();
  static void SetOnSound(bool value);
  static bool OnMusic();
  static void SetOnMusic(bool value);
  static bool IsFirstTimeInstall();
  static void SetIsFirstTimeInstall(bool value);
  static int RetentionD();
  static void SetRetentionD(int value);
  // Shares the stored key "retent_type" with RetentionD.
  static int PayingType();
  static void SetPayingType(int value);
  static int DaysPlayed();
  static void SetDaysPlayed(int value);
  static bool CanShowRate();
  static void SetCanShowRate(bool value);
  static bool IsCheat();
  static void SetIsCheat(bool value);  // not saved
  static LevelStatus GetLevelUnlockStatus(int levelId);
  static void SetLevelUnlockStatus(int levelId, LevelStatus status);  // not saved
  static int HintItem();
  static void SetHintItem(int value);  // saves, then posts HINT_ITEM_CHANGED
  // Adds `amount` hints (negative: spends them) through SetHintItem. The count saturates at
  // the ends of int's range instead of wrapping: an edited profile may hold any number.
  static void AddHintItem(int amount);
  static DateTime LastDayLogin();
  static void SetLastDayLogin(DateTime value);
  static bool GetLogStartLevel(int levelId);
  static void SetLogStartLevel(int levelId, bool value);
  static bool GetLogEndLevel(int levelId);
  static void SetLogEndLevel(int levelId, bool value);
};

}  // namespace plv
