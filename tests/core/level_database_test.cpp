// The level catalogue: the shipped asset keeps "entry k has showId k + 1", lookups past the
// end answer nothing, and bad entries are refused without taking the catalogue down.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/level_data.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "support/case_names.h"

using plv::LevelData;
using plv::LevelDatabase;

namespace {

TEST(LevelDatabase, ShippedCatalogueIsInShownOrder) {
  eng::Resources::SetRoot(PLIVANE_SOURCE_ASSETS);
  auto db = LevelDatabase::Load("Data/LevelDatabase.json");
  // This stops the test on an empty list: the loop would then check nothing, and back() and
  // front() below need at least one element.
  ASSERT_FALSE(db->listLevelData.empty());
  for (size_t k = 0; k < db->listLevelData.size(); ++k) {
    const auto& d = db->listLevelData[k];
    // showId counts from 1 while k counts from 0, so entry 0 must carry 1 and entry 9 must carry
    // 10.
    EXPECT_EQ(d.showId, static_cast<int>(k) + 1);
    EXPECT_FALSE(d.name.empty()) << "entry " << k;
    EXPECT_GT(d.totalSticker, 0) << "entry " << k;
  }
  // Next answers an empty optional at the last level. The line after it also needs a catalogue of
  // two or more levels, since it reads the level that follows the first.
  EXPECT_FALSE(db->Next(db->listLevelData.back()).has_value());
  EXPECT_EQ(db->Next(db->listLevelData.front())->showId, 2);
}

TEST(LevelDatabase, DefaultsAndBothNameFields) {
  LevelData blank;
  EXPECT_EQ(blank.backgroundId, 1);
  EXPECT_EQ(blank.playTime, 180);
  // Entry 0 leaves out backgroundId and playTime and so takes the struct's own 1 and 180, while
  // entry 1 overrides both. The level's name may arrive as nameKey or as name, and either one
  // fills the same field. The top level here is a bare array; CatalogueLookup wraps the list in an
  // object, and Parse takes both shapes.
  auto db = LevelDatabase::Parse("t", R"([{"id": 7, "showId": 1, "nameKey": "s_a", "totalSticker": 3},
                                          {"id": 9, "showId": 2, "name": "s_b", "backgroundId": 4, "playTime": 90}])");
  ASSERT_EQ(db->listLevelData.size(), 2u);
  EXPECT_EQ(db->listLevelData[0].name, "s_a");
  EXPECT_EQ(db->listLevelData[0].backgroundId, 1);
  EXPECT_EQ(db->listLevelData[0].playTime, 180);
  EXPECT_EQ(db->listLevelData[1].name, "s_b");
  EXPECT_EQ(db->listLevelData[1].playTime, 90);
  // The search goes by id, not by position or showId: id 9 sits at index 1 and has showId 2. Id 8
  // falls between the two ids present and must find nothing, not a neighbour.
  EXPECT_EQ(db->FindById(9)->showId, 2);
  EXPECT_FALSE(db->FindById(8).has_value());
}

struct LookupCase {
  int index;
  bool found;
};
// The sign is spelled out so that -1 prints "Index minus 1" and 1 prints "Index 1". The two stay
// distinct even where punctuation cannot be used, as in a gtest name.
void PrintTo(const LookupCase& c, std::ostream* out) {
  *out << "Index " << (c.index < 0 ? "minus " : "") << (c.index < 0 ? -c.index : c.index);
}
class CatalogueLookup : public ::testing::TestWithParam<LookupCase> {};
// With two entries the valid positions are 0 and 1, so -1 and 2 are the nearest misses on either
// side. Index 0 is found although no entry has id 0, because At takes a position.
TEST_P(CatalogueLookup, AtChecksBothEnds) {
  auto db =
      LevelDatabase::Parse("t", R"({"listLevelData": [{"id": 1, "showId": 1}, {"id": 2, "showId": 2}]})");
  EXPECT_EQ(db->At(GetParam().index).has_value(), GetParam().found);
}
INSTANTIATE_TEST_SUITE_P(Indexes, CatalogueLookup,
                         ::testing::Values(LookupCase{-1, false}, LookupCase{0, true}, LookupCase{1, true},
                                           LookupCase{2, false}),
                         test::CaseName());

TEST(LevelDatabase, BadInputIsLoggedAndSafe) {
  eng::LogCapture log;
  // Unreadable text still gives a catalogue object with an empty list, so a caller can dereference
  // the result without a check.
  EXPECT_TRUE(LevelDatabase::Parse("broken.json", "{ not json")->listLevelData.empty());
  EXPECT_TRUE(log.Contains("broken.json"));
  // Out of order: sorted back into shown order.
  auto sorted = LevelDatabase::Parse("order.json", R"([{"id": 2, "showId": 2}, {"id": 1, "showId": 1}])");
  ASSERT_EQ(sorted->listLevelData.size(), 2u);
  // Id 1 came second in the input; its lower showId moves it to the front.
  EXPECT_EQ(sorted->listLevelData[0].id, 1);
  EXPECT_TRUE(LevelDatabase::Load("Data/NoSuchCatalogue.json")->listLevelData.empty());
}

// One bad entry in a catalogue of five: it costs that entry (or only its bad field) and every
// other level stays in the list, in order, each reachable as the next of the one before.
struct BadEntryCase {
  const char* name;
  const char* entry;  // the JSON of entry 2 (showId 3 when sound)
  bool kept;          // the entry is in the list (with fallbacks)
  const char* line;   // the log line names the entry and what was wrong
  // Expected values after fallbacks. They are compared only when kept is true, so the rows for
  // skipped entries fill them with 0 and an empty name.
  int playTime, backgroundId;
  const char* levelName;
};
void PrintTo(const BadEntryCase& c, std::ostream* os) { *os << c.name; }

class CatalogueBadEntry : public ::testing::TestWithParam<BadEntryCase> {};
TEST_P(CatalogueBadEntry, CostsThatEntryAtMost) {
  const BadEntryCase& c = GetParam();
  std::string json = "[";
  // Builds ids 10 to 14 with showIds 1 to 5, and swaps the case's JSON in at index 2. The sound
  // entries say playTime 90 rather than the default 180, so a fallback spilling over to a
  // neighbour would show.
  for (int k = 0; k < 5; ++k) {
    if (k) json += ",";
    json += k == 2 ? std::string(c.entry)
                   : R"({"id": )" + std::to_string(10 + k) + R"(, "showId": )" + std::to_string(k + 1) +
                         R"(, "playTime": 90})";
  }
  json += "]";
  // The capture has to exist before Parse runs, because the log lines are written during parsing.
  eng::LogCapture log;
  auto db = LevelDatabase::Parse("cat.json", json);
  EXPECT_TRUE(log.Contains(c.line)) << "log line for " << c.name;
  std::vector<int> ids;
  for (auto& d : db->listLevelData) ids.push_back(d.id);
  std::vector<int> expected =
      c.kept ? std::vector<int>{10, 11, 12, 13, 14} : std::vector<int>{10, 11, 13, 14};
  // Comparing whole vectors checks order and duplicates as well as membership.
  EXPECT_EQ(ids, expected);
  // The chain of next levels walks every entry, over a gap where there is one.
  std::vector<int> walked{db->At(0)->id};
  // When entry 2 is skipped, Next must go from showId 2 (id 11) to showId 4 (id 13), so it cannot
  // simply look for showId + 1. The walk ends when Next answers nothing.
  for (auto d = db->Next(*db->At(0)); d; d = db->Next(*d)) walked.push_back(d->id);
  EXPECT_EQ(walked, expected);
  if (c.kept) {
    auto d = db->FindById(12);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->showId, 3);
    EXPECT_EQ(d->playTime, c.playTime);
    EXPECT_EQ(d->backgroundId, c.backgroundId);
    EXPECT_EQ(d->name, c.levelName);
  }
  EXPECT_EQ(db->FindById(13)->playTime, 90);
}
// Two groups of rows. A bad playTime, backgroundId, name or totalSticker falls back to its default
// and the entry stays; a bad id or showId, or a value that is no object, drops it. The index in
// the log line counts from 0, and the id is added only when one could be read. 99999999999 does
// not fit a 32-bit int and becomes 0 instead of being cut down. 2147483647 does fit, yet is
// refused as a showId. In TakenShowId the earlier level, id 11, keeps showId 2.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueBadEntry,
    ::testing::Values(
        BadEntryCase{"ZeroPlayTime", R"({"id": 12, "showId": 3, "playTime": 0, "name": "s_c"})", true,
                     "cat.json entry 2 (id 12): 'playTime' is 0; it uses 180", 180, 1, "s_c"},
        BadEntryCase{"TextPlayTime", R"({"id": 12, "showId": 3, "playTime": "long", "backgroundId": 3})",
                     true, "cat.json entry 2 (id 12): 'playTime' is \"long\"; it uses 180", 180, 3, ""},
        BadEntryCase{"BadBackground", R"({"id": 12, "showId": 3, "playTime": 60, "backgroundId": 1.5})", true,
                     "cat.json entry 2 (id 12): 'backgroundId' is 1.5; it uses 1", 60, 1, ""},
        BadEntryCase{"NameNotText", R"({"id": 12, "showId": 3, "name": 7})", true,
                     "cat.json entry 2 (id 12): 'name' is 7; it uses \"\"", 180, 1, ""},
        BadEntryCase{"HugeSticker", R"({"id": 12, "showId": 3, "totalSticker": 99999999999})", true,
                     "cat.json entry 2 (id 12): 'totalSticker' is 99999999999; it uses 0", 180, 1, ""},
        BadEntryCase{"NoId", R"({"showId": 3})", false,
                     "cat.json entry 2: 'id' is missing; the entry is skipped", 0, 0, ""},
        BadEntryCase{"TextShowId", R"({"id": 12, "showId": "three"})", false,
                     "cat.json entry 2 (id 12): 'showId' is \"three\"; the entry is skipped", 0, 0, ""},
        BadEntryCase{"ZeroShowId", R"({"id": 12, "showId": 0})", false,
                     "cat.json entry 2 (id 12): 'showId' is 0; the entry is skipped", 0, 0, ""},
        BadEntryCase{"TopShowId", R"({"id": 12, "showId": 2147483647})", false,
                     "cat.json entry 2 (id 12): 'showId' is 2147483647; the entry is skipped", 0, 0, ""},
        BadEntryCase{"TakenShowId", R"({"id": 12, "showId": 2})", false,
                     "cat.json has a second level (id 12) with showId 2; it is skipped", 0, 0, ""},
        BadEntryCase{"NotAnObject", "5", false, "cat.json entry 2 is not an object; it is skipped", 0, 0,
                     ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelDatabase, BadFirstEntryLeavesTheRest) {
  eng::LogCapture log;
  // A negative playTime is treated like zero: the entry stays in first place and plays for 180.
  auto db = LevelDatabase::Parse("first.json",
                                 R"([{"id": 1, "showId": 1, "playTime": -4}, {"id": 2, "showId": 2}])");
  ASSERT_EQ(db->listLevelData.size(), 2u);
  EXPECT_EQ(db->At(0)->playTime, 180);
  auto skipped = LevelDatabase::Parse("first.json", R"([{"id": "x", "showId": 1}, {"id": 2, "showId": 2}])");
  ASSERT_EQ(skipped->listLevelData.size(), 1u);
  // Positions close up after a skipped entry, so index 0 now holds the level with id 2.
  EXPECT_EQ(skipped->At(0)->id, 2);
}

}  // namespace
