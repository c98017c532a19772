// The level list's arithmetic: cells a row, their side, and the number of rows.
#include "screens/home.h"

#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "screens_support.h"

using plv::LevelScrollController;
using plv::LevelStatus;
using plv::UseProfile;
using namespace screenstest;

// The cells a row depend on the screen's width and the side on the list's: up to 1080 px there are
// two, from 1081 three. The side drops its fraction, so a 1000 px list on a 1082 px screen gives
// 1000 / 3 = 333.
TEST(LevelListLayout, CellsPerRowAndSide) {
  struct Case {
    float screen, list;
    int perRow, side;
  } cases[] = {
      {1080, 1080, 2, 540}, {1081, 1081, 3, 360}, {1080, 1000, 2, 500}, {1080, 1001, 2, 500},
      {1440, 1440, 3, 480}, {720, 720, 2, 360},   {1082, 1000, 3, 333}, {0, 0, 2, 0},
  };
  for (auto& c : cases) {
    auto l = LevelScrollController::ComputeLayout(c.screen, c.list);
    EXPECT_EQ(l.perRow, c.perRow) << c.screen << " px screen";
    EXPECT_EQ(l.side, c.side) << c.list << " px list";
  }
}

// Rows round up, so a part-filled last row counts: 7 levels at 2 a row need 4. No levels give no
// row.
TEST(LevelListLayout, RowCounts) {
  struct Case {
    int levels, perRow, rows;
  } cases[] = {{0, 2, 0}, {1, 2, 1}, {7, 2, 4}, {8, 2, 4}, {11, 3, 4}, {12, 3, 4}, {32, 3, 11}, {32, 2, 16}};
  for (auto& c : cases) EXPECT_EQ(LevelScrollController::RowCount(c.levels, c.perRow), c.rows) << c.levels;
}
