// Date arithmetic and count-down texts.
#include "core/time_manager.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/log.h"

using plv::DateTime;
using plv::TimeManager;

namespace {

// Parts left out are zero, so a bare date such as At(2024, 2, 29) is midnight at the start of that
// day.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return DateTime::FromParts(y, mo, d, h, mi, s, ms);
}

// The gap is an absolute value cut down to whole seconds: 1900 ms gives 1, not 2, whichever date
// comes first.
TEST(TimeManager, CaculateTimeIsSymmetricWholeSecondsAndNeverWraps) {
  DateTime a = At(2025, 5, 1, 10, 0, 0);
  DateTime b = a.AddMilliseconds(1900);
  EXPECT_EQ(TimeManager::CaculateTime(a, b), 1);
  EXPECT_EQ(TimeManager::CaculateTime(b, a), 1);
  EXPECT_EQ(TimeManager::CaculateTime(a, a.AddDays(2).AddSeconds(5)), 2 * 86400 + 5);
  // Needs 64 bits: the seconds since year 1 are about thirty times what a 32-bit int can hold. The
  // bounds below fit a system clock between late 2022 and late 2044.
  int64_t sinceMin = TimeManager::CaculateTime(DateTime::MinValue(), DateTime::Now());
  EXPECT_GT(sinceMin, 63'800'000'000LL);  // about 6.4e10 s in the 2020s
  EXPECT_LT(sinceMin, 64'500'000'000LL);
}

TEST(TimeManager, DayBoundaries) {
  // Counted up to midnight itself; up to EndOfDay's 23:59:59.999 only 29.999 s would be left.
  EXPECT_EQ(TimeManager::TimeLeftPassTheDay(At(2025, 6, 3, 23, 59, 30)), 30);
  // The calendar date decides, not the time between: two minutes across midnight pass the day,
  // almost 24 hours inside one day do not.
  EXPECT_TRUE(TimeManager::IsPassTheDay(At(2025, 6, 2, 23, 59), At(2025, 6, 3, 0, 1)));
  EXPECT_FALSE(TimeManager::IsPassTheDay(At(2025, 6, 3, 0, 1), At(2025, 6, 3, 23, 59)));
  EXPECT_EQ(TimeManager::EndOfDay(At(2025, 6, 3, 8)), At(2025, 6, 3, 23, 59, 59, 999));
  EXPECT_EQ(TimeManager::GetLastDayOfMonth(At(2024, 2, 10, 5)), At(2024, 2, 29));
  EXPECT_EQ(TimeManager::ParseTimeStartDay(At(2024, 2, 10, 5, 6)), At(2024, 2, 10));
  EXPECT_DOUBLE_EQ(TimeManager::CaculateDetalTime(At(2025, 1, 1), At(2025, 1, 1, 0, 0, 1, 250)), 1250.0);
  // Unlike CaculateTime, the ping keeps its sign: second argument minus first, in milliseconds.
  EXPECT_EQ(TimeManager::CaculatePing(At(2025, 1, 1), At(2025, 1, 1, 0, 0, 1, 250)), 250);
  EXPECT_EQ(TimeManager::CaculatePing(At(2025, 1, 1, 0, 0, 1, 250), At(2025, 1, 1)), -250);
}

// The results fit date - weekday + 1 with Sunday as 0: Wednesday the 4th gives 4 - 3 + 1 = 2,
// Sunday the 8th gives 8 - 0 + 1 = 9.
TEST(TimeManager, StartOfWeekLogsTheWeekday) {
  eng::LogCapture log;
  EXPECT_EQ(TimeManager::ParseTimeStartWeek(At(2025, 6, 4, 15)), At(2025, 6, 2));  // Wednesday -> Monday
  EXPECT_TRUE(log.Contains("time.DayOfWeek Wednesday"));
  EXPECT_EQ(TimeManager::ParseTimeStartWeek(At(2025, 6, 8, 9)), At(2025, 6, 9));  // Sunday -> next Monday
  EXPECT_EQ(TimeManager::ParseTimeStartWeek(At(2025, 6, 2)), At(2025, 6, 2));     // Monday stays
}

// Weeks are counted from the month's first Monday, which is July 7 here. July 2 lies 30 days after
// June 2, so 30 / 7 + 1 = 5.
TEST(TimeManager, WeekNumberOfMonth) {
  // July 2025 begins on a Tuesday: the 2nd counts from June's first Monday (June 2).
  EXPECT_EQ(TimeManager::GetWeekNumberOfMonth(At(2025, 7, 2)), 5);
  EXPECT_EQ(TimeManager::GetWeekNumberOfMonth(At(2025, 7, 7)), 1);
  EXPECT_EQ(TimeManager::GetWeekNumberOfMonth(At(2025, 7, 14)), 2);
  // September 2025 begins on a Monday.
  EXPECT_EQ(TimeManager::GetWeekNumberOfMonth(At(2025, 9, 1)), 1);
  EXPECT_EQ(TimeManager::GetWeekNumberOfMonth(At(2025, 9, 30)), 5);
}

struct TextCase {
  int64_t t;
  const char* showTimeText;  // ShowTime(text, t) on a text holding "keep"
  const char* showTime;
  const char* showTime2;
  const char* showTime3;
};
// GoogleTest finds this by argument-dependent lookup and prints it for a failing case in place of
// the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << "t=" << c.t; }

class CountDownTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(CountDownTexts, MatchTheFormats) {
  const auto& c = GetParam();
  // "keep" is the text already on display: a case that expects it back shows that from a day up
  // this format leaves the old text alone.
  EXPECT_EQ(TimeManager::ShowTimeInText("keep", c.t), c.showTimeText) << c.t;
  EXPECT_EQ(TimeManager::ShowTime(c.t), c.showTime) << c.t;
  EXPECT_EQ(TimeManager::ShowTime2(c.t), c.showTime2) << c.t;
  EXPECT_EQ(TimeManager::ShowTime3(c.t), c.showTime3) << c.t;
}

// The values sit around the points where the formats change: a minute, an hour and a day. 3605 is
// 1 h 0 min 5 s, where only ShowTime3 still pads the hour; 90000 is 86400 + 3600, hence "1 Day 1
// Hour".
INSTANTIATE_TEST_SUITE_P(Formats, CountDownTexts,
                         ::testing::Values(TextCase{0, "0", "00:00:00", "00:00", "00:00:00"},
                                           TextCase{7, "7", "00:00:07", "00:07", "00:00:07"},
                                           TextCase{59, "59", "00:00:59", "00:59", "00:00:59"},
                                           TextCase{60, "1:00", "00:01:00", "01:00", "00:01:00"},
                                           TextCase{125, "2:05", "00:02:05", "02:05", "00:02:05"},
                                           TextCase{3599, "59:59", "00:59:59", "59:59", "00:59:59"},
                                           TextCase{3605, "1:00:05", "1:00:05", "1:00:05", "01:00:05"},
                                           TextCase{3725, "1:02:05", "1:02:05", "1:02:05", "01:02:05"},
                                           TextCase{86399, "23:59:59", "23:59:59", "23:59:59", "23:59:59"},
                                           TextCase{90000, "keep", "1 Day 1 Hour", "1 Day 1 Hour", "1 Days"},
                                           TextCase{172800, "keep", "2 Day 0 Hour", "2 Day 0 Hour", "2 Days"},
                                           // A count-down past its end reads as zero.
                                           TextCase{-5, "0", "00:00:00", "00:00", "00:00:00"},
                                           TextCase{-90000, "0", "00:00:00", "00:00", "00:00:00"}),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                           // A test name may hold no minus sign, so -5 becomes "minus5", which
                           // also keeps it apart from a positive 5.
                           return info.param.t < 0 ? "minus" + std::to_string(-info.param.t)
                                                   : std::to_string(info.param.t);
                         });

TEST(TimeManager, OtherTexts) {
  EXPECT_EQ(TimeManager::ShowMinutesTime(5), "00:05");
  EXPECT_EQ(TimeManager::ShowMinutesTime(42), "00:42");
  EXPECT_EQ(TimeManager::ShowMinutesTime(60), "00:00");
  EXPECT_EQ(TimeManager::ToDateTimeString(45), "45 s");
  // 307 = 5 * 60 + 7 and 3907 = 3600 + 5 * 60 + 7: the leading unit is not padded, the ones after
  // it are.
  EXPECT_EQ(TimeManager::ToDateTimeString(307), "5m:07s");
  EXPECT_EQ(TimeManager::ToDateTimeString(3907), "1h:05m:07s");
  EXPECT_EQ(TimeManager::ShowMinutesTime(-5), "00:00");
  EXPECT_EQ(TimeManager::ToDateTimeString(-5), "0 s");
}

TEST(TimeManager, OptimalTextRefreshesEverySecondOrHourly) {
  // Both numbers are the caller's state between calls. Two steps of 0.5 fill the one-second timer,
  // which goes back to 0; 9.5 s are then left and read as 9. Halves add up exactly in binary, so
  // the timer can be compared with 0 directly.
  double remaining = 10.5, timer = 0;
  std::string text = "start";
  TimeManager::ShowTimeTextOptimal(remaining, timer, text, 0.5);
  EXPECT_EQ(text, "start");
  TimeManager::ShowTimeTextOptimal(remaining, timer, text, 0.5);
  EXPECT_EQ(text, "00:00:09");
  EXPECT_EQ(timer, 0);
  double far = 90000, farTimer = 0;
  std::string farText = "start";
  TimeManager::ShowTimeTextOptimal(far, farTimer, farText, 1.0);
  EXPECT_EQ(farText, "start");  // above a day: hourly
}

}  // namespace
