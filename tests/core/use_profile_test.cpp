// The player profile: every stored key under its exact name, its default, and whether the
// setter saves at once.
#include "core/use_profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <ostream>

#include "core/application_start.h"
#include "core/config.h"
#include "core/event_dispatcher.h"
#include "core_fixture.h"
#include "platform/log.h"
#include "platform/store.h"
#include "support/case_names.h"
#include "support/test_world.h"

using plv::LevelStatus;
using plv::UseProfile;

namespace {

// The getters go through the process-wide store, so this test installs its own first: a key left
// by another test would hide the default.
TEST(UseProfileDefaults, FreshInstallReadsTheDefaults) {
  coretest::InstallCountingStore();
  EXPECT_TRUE(UseProfile::NewUser());
  EXPECT_EQ(UseProfile::CurrentLevel(), 1);
  EXPECT_FALSE(UseProfile::IsTrackedPremission());
  EXPECT_FALSE(UseProfile::IsAcceptTracker());
  EXPECT_TRUE(UseProfile::OnVibration());
  EXPECT_TRUE(UseProfile::OnSound());
  EXPECT_TRUE(UseProfile::OnMusic());
  EXPECT_TRUE(UseProfile::IsFirstTimeInstall());
  EXPECT_EQ(UseProfile::RetentionD(), 0);
  EXPECT_EQ(UseProfile::PayingType(), 0);
  EXPECT_EQ(UseProfile::DaysPlayed(), 1);
  EXPECT_TRUE(UseProfile::CanShowRate());
  EXPECT_FALSE(UseProfile::IsCheat());
  EXPECT_EQ(UseProfile::HintItem(), 0);
  // Level 1 is no exception: until a status is written, it reads as locked too.
  for (int level : {1, 2, 10, 40}) EXPECT_EQ(UseProfile::GetLevelUnlockStatus(level), LevelStatus::Lock);
  EXPECT_FALSE(UseProfile::GetLogStartLevel(7));
  EXPECT_FALSE(UseProfile::GetLogEndLevel(7));
}

// The write is a function, not a value, because the table is built before any test body runs; the
// call has to wait until the test has installed its store.
struct KeyCase {
  // Not unique in the table: retent_type occurs twice, so the key alone does not identify a case.
  const char* key;
  std::function<void()> write;  // writes 1 / true (or the value below)
  // Flags are stored as 0 or 1 and a level status as its number, such as 2 for Completed.
  int stored;                   // the integer the store then holds
  // 0 marks a setter that leaves its value in the store until some other setter saves.
  int saves;                    // saves made by the write
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.key << " " << c.stored; }

class ProfileKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ProfileKeys, WritesItsKeyAndSavesAsSpecified) {
  test::TestWorld world{test::Quiet()};  // the hint setter posts on the scene's bus
  // Installed right before the write, so that the counter read below covers this one setter call.
  auto& s = coretest::InstallCountingStore();
  const auto& c = GetParam();
  c.write();
  EXPECT_TRUE(s.HasKey(c.key)) << c.key;
  // No case expects -99, so a key that is missing cannot pass for a stored value. The getters
  // would not show the difference, as they fall back to their defaults.
  EXPECT_EQ(s.GetInt(c.key, -99), c.stored) << c.key;
  EXPECT_EQ(s.saves, c.saves) << c.key;
}

// Most flags are written with the opposite of their default. SetRetentionD(-4) shows that negative
// values are stored as 0; as this is also the default, the key's presence is what proves the
// write. Level numbers are appended to the key as they are: 12 gives LEVEL_UNLOCK_STATUS12.
INSTANTIATE_TEST_SUITE_P(
    Keys, ProfileKeys,
    ::testing::Values(
        KeyCase{"NEW_USER", [] { UseProfile::SetNewUser(false); }, 0, 1},
        KeyCase{"CURRENT_LEVEL", [] { UseProfile::SetCurrentLevel(5); }, 5, 1},
        KeyCase{"is_tracked_premission", [] { UseProfile::SetIsTrackedPremission(true); }, 1, 1},
        KeyCase{"is_accept_tracked_premission", [] { UseProfile::SetIsAcceptTracker(true); }, 1, 1},
        KeyCase{"ONOFF_VIBRATION", [] { UseProfile::SetOnVibration(false); }, 0, 1},
        KeyCase{"ONOFF_SOUND", [] { UseProfile::SetOnSound(false); }, 0, 1},
        KeyCase{"ONOFF_MUSIC", [] { UseProfile::SetOnMusic(false); }, 0, 1},
        KeyCase{"FIRST_TIME_INSTALL", [] { UseProfile::SetIsFirstTimeInstall(false); }, 0, 1},
        KeyCase{"retent_type", [] { UseProfile::SetRetentionD(-4); }, 0, 1},
        KeyCase{"retent_type", [] { UseProfile::SetPayingType(3); }, 3, 1},
        KeyCase{"days_played", [] { UseProfile::SetDaysPlayed(9); }, 9, 1},
        KeyCase{"CAN_SHOW_RATE", [] { UseProfile::SetCanShowRate(false); }, 0, 1},
        KeyCase{"CHEAT_GAME", [] { UseProfile::SetIsCheat(true); }, 1, 0},
        KeyCase{"LEVEL_UNLOCK_STATUS12", [] { UseProfile::SetLevelUnlockStatus(12, LevelStatus::Completed); },
                2, 0},
        KeyCase{"HINT_ITEM", [] { UseProfile::SetHintItem(5); }, 5, 1},
        KeyCase{"LOG_START_LEVEL3", [] { UseProfile::SetLogStartLevel(3, true); }, 1, 1},
        KeyCase{"LOG_END_LEVEL3", [] { UseProfile::SetLogEndLevel(3, true); }, 1, 1}),
    test::CaseName());

// The values go straight into the store because the setters write just 0 or 1. A plain int-to-bool
// conversion would read 2, -1 and 100 as true. Sound is on by default, so the test also shows that
// an odd stored value does not fall back to that default.
TEST(UseProfileFlags, OnlyExactlyOneReadsTrue) {
  coretest::InstallCountingStore();
  for (int stored : {0, 2, -1, 100}) {
    eng::Store::Get().SetInt("ONOFF_SOUND", stored);
    eng::Store::Get().SetInt("CHEAT_GAME", stored);
    EXPECT_FALSE(UseProfile::OnSound()) << stored;
    EXPECT_FALSE(UseProfile::IsCheat()) << stored;
  }
  eng::Store::Get().SetInt("ONOFF_SOUND", 1);
  EXPECT_TRUE(UseProfile::OnSound());
}

// The key of level 1 is a prefix of the key of level 10, so both are written before either is
// read: a mix-up would overwrite or return the other's status.
TEST(UseProfileLevels, LevelOneAndTenUseDistinctKeys) {
  coretest::InstallCountingStore();
  UseProfile::SetLevelUnlockStatus(1, LevelStatus::Unlock);
  UseProfile::SetLevelUnlockStatus(10, LevelStatus::Completed);
  EXPECT_EQ(eng::Store::Get().GetInt("LEVEL_UNLOCK_STATUS1", -1), 1);
  EXPECT_EQ(eng::Store::Get().GetInt("LEVEL_UNLOCK_STATUS10", -1), 2);
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(1), LevelStatus::Unlock);
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(10), LevelStatus::Completed);
  eng::Store::Get().SetInt("LEVEL_UNLOCK_STATUS4", 7);  // not a status we know
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(4), LevelStatus::Lock);
}

TEST(UseProfileLevels, UnsavedStatusIsLostWithoutASaveAndKeptAfterOne) {
  // The process id keeps test processes that run side by side out of each other's database.
  auto dir = std::filesystem::temp_directory_path() / ("plv-profile-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "profile.db").string();
  // A file left by an earlier run with the same process id would bring its old status into the
  // first check.
  std::filesystem::remove(path);
  eng::Store::Install(eng::OpenSqliteStore(path));
  UseProfile::SetLevelUnlockStatus(3, LevelStatus::Completed);
  // Opening the same path again gives a store that knows only what reached the file, as after a
  // restart.
  eng::Store::Install(eng::OpenSqliteStore(path));  // the process "ends" without a save
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(3), LevelStatus::Lock);
  UseProfile::SetLevelUnlockStatus(3, LevelStatus::Completed);
  // A save covers the whole store, not just the key being set, so the pending status of level 3 is
  // written along with the day count.
  UseProfile::SetDaysPlayed(2);  // any saving setter
  eng::Store::Install(eng::OpenSqliteStore(path));
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(3), LevelStatus::Completed);
  // The global store must leave the database before its folder is deleted, and later tests then
  // start from memory instead of a removed file.
  eng::Store::Install(eng::CreateMemoryStore());
  std::filesystem::remove_all(dir);
}

// Fixes the order inside SetHintItem: store the value, save, then post the event. The event
// carries no count, so a listener has to read it back from the profile; posted any earlier, it
// would show the old number or one not yet saved.
TEST(UseProfileHints, ListenersSeeTheSavedCount) {
  test::TestWorld world{test::Quiet()};
  auto& s = coretest::InstallCountingStore();
  // -1 means the listener has not run; neither value can be -1 after a correct call.
  int seen = -1, savesSeen = -1;
  auto cb = plv::MakeListener([&](const std::any& param) {
    EXPECT_FALSE(param.has_value());
    seen = UseProfile::HintItem();
    savesSeen = s.saves;
  });
  plv::EventDispatcher::Instance()->RegisterListener(plv::EventID::HINT_ITEM_CHANGED, cb);
  UseProfile::SetHintItem(5);
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(savesSeen, 1);
}

// Hints added or spent saturate at the ends of int's range (an edited profile may hold any
// count) instead of wrapping.
struct AddCase {
  // Becomes part of the test's name, so it must be unique in the table and hold letters, digits or
  // underscores only.
  const char* name;
  int stored, amount, after;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }
class UseProfileAddHints : public ::testing::TestWithParam<AddCase> {};
TEST_P(UseProfileAddHints, SaturatesInsteadOfWrapping) {
  test::TestWorld world{test::Quiet()};
  eng::Store::Install(eng::CreateMemoryStore());
  // The setter takes the count as it is, negative ones included: from -4 a gift of 10 ends at 6,
  // where a setter that clamped to zero would give 10.
  UseProfile::SetHintItem(GetParam().stored);
  UseProfile::AddHintItem(GetParam().amount);
  EXPECT_EQ(UseProfile::HintItem(), GetParam().after);
}
// INT_MAX - 5 plus 10 would pass the top by 5. Signed overflow is undefined in C++, so the limit
// has to be applied without first computing the sum in int.
INSTANTIATE_TEST_SUITE_P(Table, UseProfileAddHints,
                         ::testing::Values(AddCase{"DailyGift", 5, 10, 15}, AddCase{"Spend", 3, -1, 2},
                                           AddCase{"AtTheTop", INT_MAX, 10, INT_MAX},
                                           AddCase{"OverTheTop", INT_MAX - 5, 10, INT_MAX},
                                           AddCase{"AtTheBottom", INT_MIN, -1, INT_MIN},
                                           AddCase{"NegativeStoredGetsAGift", -4, 10, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored text is month/day/year with a 24-hour clock and ends at whole seconds: the 600 ms are
// gone when it is read back.
TEST(UseProfileDate, RoundTripDropsFractions) {
  coretest::InstallCountingStore();
  plv::DateTime when = plv::DateTime::FromParts(2025, 3, 9, 17, 4, 5, 600);
  UseProfile::SetLastDayLogin(when);
  EXPECT_EQ(eng::Store::Get().GetString("LAST_DAY_LOGIN", ""), "03/09/2025 17:04:05");
  EXPECT_EQ(UseProfile::LastDayLogin(), plv::DateTime::FromParts(2025, 3, 9, 17, 4, 5));
}

TEST(UseProfileDate, MissingOrBadTextReadsAsOneDayAgo) {
  // Besides plain words, the list holds a month 13 (the month comes first, so this is not January
  // 13), a day February lacks, an hour past 23 and a valid date with text after it. Each must be
  // refused as a whole, not read in part.
  for (const char* stored : {"", "yesterday", "13/01/2025 10:00:00", "02/30/2025 10:00:00",
                             "01/01/2025 25:00:00", "01/01/2025 10:00:00 junk"}) {
    coretest::InstallCountingStore();
    // An entry without text is not written, so that round covers the missing key.
    if (*stored) eng::Store::Get().SetString("LAST_DAY_LOGIN", stored);
    // The getter reads the clock itself, so its answer is held between two readings taken around
    // it. The extra second on each side leaves room for fractions being dropped.
    plv::DateTime before = plv::DateTime::Now().AddDays(-1).AddSeconds(-1);
    plv::DateTime read = UseProfile::LastDayLogin();
    plv::DateTime after = plv::DateTime::Now().AddDays(-1).AddSeconds(1);
    EXPECT_GE(read, before) << stored;
    EXPECT_LE(read, after) << stored;
  }
}

// Month, day and hour may have one digit, and a date without a time means midnight. "1/2/2025" is
// January 2, as the month comes first.
TEST(UseProfileDate, InvariantTextsThatParse) {
  struct Case {
    const char* text;
    plv::DateTime expected;
  } cases[] = {{"12/31/2024 23:59:59", plv::DateTime::FromParts(2024, 12, 31, 23, 59, 59)},
               {"1/2/2025 3:04:05", plv::DateTime::FromParts(2025, 1, 2, 3, 4, 5)},
               {"02/29/2024", plv::DateTime::FromParts(2024, 2, 29)},
               {"01/01/0001 00:00:00", plv::DateTime::MinValue()}};
  for (auto& c : cases) {
    auto parsed = plv::DateTime::ParseInvariant(c.text);
    // An assertion, not an expectation: it ends the test before the next line dereferences an
    // empty optional.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

// This getter also writes: the first call puts the build's own number into the store, but leaves
// saving to a later setter.
TEST(ConfigRecord, VersionFirstInstallIsStoredOnceWithoutSaving) {
  auto& s = coretest::InstallCountingStore();
  EXPECT_EQ(plv::Config::VersionFirstInstall(), 2025073101);
  EXPECT_EQ(s.GetInt("VERSION_FIRST_INSTALL", 0), 2025073101);
  EXPECT_EQ(s.saves, 0);
  // A number already stored wins over the build's, so an update does not change the recorded first
  // install.
  s.SetInt("VERSION_FIRST_INSTALL", 2024010101);  // installed by an older build
  EXPECT_EQ(plv::Config::VersionFirstInstall(), 2024010101);
  EXPECT_EQ(plv::Config::VersionCodeAll(), 20250731);
  // rfind with position 0 can match only at the very start, which makes this a starts-with check.
  EXPECT_EQ(plv::Config::OPEN_LINK_RATE.rfind("market://details?id=", 0), 0u);
}

TEST(ConfigRecord, MissingLinksAreNamedInOneLine) {
  struct Case {
    const char *policy, *term, *rate;
    std::vector<std::string> named;  // what the line names; empty: no line
  } cases[] = {
      {"https://example.org/privacy",
       "https://example.org/terms",
       "market://details?id=org.example.game",
       {}},
      {"",
       "",
       "market://details?id=",
       {"privacy policy (LINK_POLICY)", "terms of use (LINK_TERM)", "store page (PACKAGE_NAME)"}},
      {"https://example.org/privacy",
       "",
       "market://details?id=org.example.game",
       {"terms of use (LINK_TERM)"}},
      {"", "https://example.org/terms", "market://details?id=x", {"privacy policy (LINK_POLICY)"}},
  };
  for (const auto& c : cases) {
    std::string line = plv::Config::MissingLinksLine(c.policy, c.term, c.rate);
    // The line is empty exactly when no link is missing, so callers can use it as the test for
    // whether to log.
    EXPECT_EQ(line.empty(), c.named.empty()) << line;
    for (const auto& name : c.named) EXPECT_NE(line.find(name), std::string::npos) << line;
    if (!c.named.empty()) {
      EXPECT_NE(line.find("build-settings.local"), std::string::npos) << "says where to set them";
    }
  }
  EXPECT_FALSE(plv::Config::IsLinkSet(""));
  // The store address counts as set only once a package name follows "id=".
  EXPECT_FALSE(plv::Config::IsLinkSet("market://details?id="));
  EXPECT_TRUE(plv::Config::IsLinkSet("https://example.org/privacy"));
}

// The start-up hook says it once, before any scene (the log is still on then).
TEST(ConfigRecord, StartUpLogsThisBuildsMissingLinksOnce) {
  // Worked out from this build's own links, so the test holds both for a build that has them all
  // and for one that lacks some.
  std::string expected = plv::Config::MissingLinksLine(plv::Config::LinkPolicy, plv::Config::LinkTerm,
                                                       plv::Config::OPEN_LINK_RATE);
  test::TestWorld world;
  eng::Store::Install(eng::CreateMemoryStore());
  // The hook remembers that it has run; without the reset, a run in an earlier test would keep the
  // line from being logged here.
  plv::ApplicationStart::ResetForTests();
  eng::LogCapture log;
  plv::ApplicationStart::OnStartBeforeSceneLoad();
  // The second call must add no line, which the count below checks.
  plv::ApplicationStart::OnStartBeforeSceneLoad();
  int lines = 0;
  // The comparison adds 1 for each matching line, so a repeated message shows up as 2.
  for (const auto& l : log.Lines()) lines += l.find("links not set in this build") != std::string::npos;
  EXPECT_EQ(lines, expected.empty() ? 0 : 1);
  if (!expected.empty()) {
    EXPECT_TRUE(log.Contains(expected));
  }
  // Leaves the hook as if it had not run, for the tests that follow in this process.
  plv::ApplicationStart::ResetForTests();
}

}  // namespace
