// The level catalogue: the shipped asset keeps "entry k has showId k + 1", lookups past the
// end answer nothing, and bad entries are refused without taking the catalogue down.
#include <gtest/gtest.h>

#include "core/level_data.h"
#include "platform/assets.h"
#include "platform/log.h"

using plv::LevelData;
using plv::LevelDatabase;

namespace {

TEST(LevelDatabase, ShippedCatalogueIsInShownOrder) {
  eng::Resources::SetRoot(PLIVANE_SOURCE_ASSETS);
  auto db = LevelDatabase::Load("Data/LevelDatabase.json");
  ASSERT_FALSE(db->listLevelData.empty());
  for (size_t k = 0; k < db->listLevelData.size(); ++k) {
    const auto& d = db->listLevelData[k];
    EXPECT_EQ(d.showId, static_cast<int>(k) + 1);
    EXPECT_FALSE(d.name.empty()) << "entry " << k;
    EXPECT_GT(d.totalSticker, 0) << "entry " << k;
  }
  EXPECT_FALSE(db->Next(db->listLevelData.back()).has_value());
  EXPECT_EQ(db->Next(db->listLevelData.front())->showId, 2);
}

TEST(LevelDatabase, DefaultsAndBothNameFields) {
  LevelData blank;
  EXPECT_EQ(blank.backgroundId, 1);
  EXPECT_EQ(blank.playTime, 180);
  auto db = LevelDatabase::Parse("t", R"([{"id": 7, "showId": 1, "nameKey": "s_a", "totalSticker": 3},
                                          {"id": 9, "showId": 2, "name": "s_b", "backgroundId": 4, "playTime": 90}])");
  ASSERT_EQ(db->listLevelData.size(), 2u);
  EXPECT_EQ(db->listLevelData[0].name, "s_a");
  EXPECT_EQ(db->listLevelData[0].backgroundId, 1);
  EXPECT_EQ(db->listLevelData[0].playTime, 180);
  EXPECT_EQ(db->listLevelData[1].name, "s_b");
  EXPECT_EQ(db->listLevelData[1].playTime, 90);
  EXPECT_EQ(db->FindById(9)->showId, 2);
  EXPECT_FALSE(db->FindById(8).has_value());
}

struct LookupCase {
  int index;
  bool found;
};
class CatalogueLookup : public ::testing::TestWithParam<LookupCase> {};
TEST_P(CatalogueLookup, AtChecksBothEnds) {
  auto db = LevelDatabase::Parse("t", R"({"listLevelData": [{"id": 1, "showId": 1}, {"id": 2, "showId": 2}]})");
  EXPECT_EQ(db->At(GetParam().index).has_value(), GetParam().found);
}
INSTANTIATE_TEST_SUITE_P(Indexes, CatalogueLookup,
                         ::testing::Values(LookupCase{-1, false}, LookupCase{0, true}, LookupCase{1, true},
                                           LookupCase{2, false}));

TEST(LevelDatabase, BadInputIsLoggedAndSafe) {
  eng::LogCapture log;
  EXPECT_TRUE(LevelDatabase::Parse("broken.json", "{ not json")->listLevelData.empty());
  EXPECT_TRUE(log.Contains("broken.json"));
  auto db = LevelDatabase::Parse("mixed.json", R"([{"id": "one", "showId": 1}, {"id": 2, "showId": 1}, 5])");
  ASSERT_EQ(db->listLevelData.size(), 1u);
  EXPECT_EQ(db->listLevelData[0].id, 2);
  EXPECT_TRUE(log.Contains("mixed.json entry 0"));
  // Out of order: sorted back into shown order.
  auto sorted = LevelDatabase::Parse("order.json", R"([{"id": 2, "showId": 2}, {"id": 1, "showId": 1}])");
  ASSERT_EQ(sorted->listLevelData.size(), 2u);
  EXPECT_EQ(sorted->listLevelData[0].id, 1);
  // A gap in the shown numbers: the list stops before it, so list[showId] stays "the next level".
  auto gap = LevelDatabase::Parse("gap.json", R"([{"id": 1, "showId": 1}, {"id": 3, "showId": 3}])");
  EXPECT_EQ(gap->listLevelData.size(), 1u);
  EXPECT_TRUE(LevelDatabase::Load("Data/NoSuchCatalogue.json")->listLevelData.empty());
}

}  // namespace
