/*
 * Converts between calendar fields and a tick count, with day numbers as the middle step. Building
 * a date counts days from 1970, shifts them to count from 0001-01-01 and adds the time of day;
 * reading the year, month or day undoes the shift and runs the inverse. The wall clock, month
 * arithmetic and the text parser all build their results through FromParts, which falls back to
 * the minimum value on an invalid date.
 */
#include "core/date_time.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace plv {

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, so a leap day comes last in a year
  // that starts in March.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day within the March-based year: 1 March gives 0, and 29 February (month index 11) gives 337 +
  // 28 = 365.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days; 719468 moves day zero from 0000-03-01 to 1970-01-01.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  // Integer division truncates toward zero, so negative days are biased first to round down, which
  // keeps doe within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}
const int64_t kEpochOffsetDays = -DaysFromCivil(1, 1, 1);  // days from 0001-01-01 to 1970-01-01

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

int DateTime::DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

bool DateTime::IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
  // Only the date is checked; time fields are simply added, so hour 24 lands on the next midnight.
  if (!IsValidDate(year, month, day)) return MinValue();
  int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochOffsetDays;
  return {days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
          second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond};
}

namespace {
std::function<DateTime()>& TestClock() {
  static std::function<DateTime()> clock;
  return clock;
}
}  // namespace

void DateTime::SetNowForTests(std::function<DateTime()> clock) { TestClock() = std::move(clock); }

DateTime DateTime::Now() {
  if (TestClock()) return TestClock()();
  using namespace std::chrono;
  auto now = system_clock::now();
  auto us = duration_cast<microseconds>(now.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(us / 1'000'000);
  std::tm local{};
  localtime_r(&secs, &local);
  DateTime dt = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec);
  // The fraction of the second is in microseconds, ten ticks each.
  dt.ticks += (us % 1'000'000) * 10;
  return dt;
}

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(ticks / TimeSpan::TicksPerDay - kEpochOffsetDays, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(ticks / TimeSpan::TicksPerDay - kEpochOffsetDays, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(ticks / TimeSpan::TicksPerDay - kEpochOffsetDays, y, m, d);
  return d;
}

DayOfWeek DateTime::DayOfWeekValue() const {
  // The + 1 puts day 0 on Monday; day 6 gives 7 % 7 = 0, Sunday.
  return static_cast<DayOfWeek>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddMonths(int months) const {
  int y = Year(), m = Month(), d = Day();
  // Counting in whole months makes the year carry a plain division: 31 January 2024 plus one month
  // is 24289, so year 2024, month 2, and the day is cut to 29.
  int total = (y * 12 + (m - 1)) + months;
  int ny = total / 12, nm = total % 12 + 1;
  int nd = std::min(d, DaysInMonth(ny, nm));
  DateTime out = FromParts(ny, nm, nd);
  // FromParts was given midnight, so the time of day is put back here, also onto the minimum date
  // when the year leaves 1 to 9999.
  out.ticks += ticks % TimeSpan::TicksPerDay;
  return out;
}

std::string DateTime::ToInvariantString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", Month(), Day(), Year(), Hour(), Minute(),
                Second());
  return buf;
}

std::optional<DateTime> DateTime::ParseInvariant(const std::string& text) {
  size_t i = 0;
  auto skipSpaces = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  // Stops after maxDigits and leaves further digits unread, so a month of "123" fails at the
  // expected slash.
  auto number = [&](int minDigits, int maxDigits, int& out) {
    int n = 0, digits = 0;
    while (i < text.size() && digits < maxDigits && text[i] >= '0' && text[i] <= '9') {
      n = n * 10 + (text[i] - '0');
      ++i;
      ++digits;
    }
    out = n;
    return digits >= minDigits;
  };
  auto expect = [&](char c) {
    if (i < text.size() && text[i] == c) {
      ++i;
      return true;
    }
    return false;
  };
  int month, day, year, hour = 0, minute = 0, second = 0;
  skipSpaces();
  if (!number(1, 2, month) || !expect('/') || !number(1, 2, day) || !expect('/') || !number(4, 4, year))
    return std::nullopt;
  skipSpaces();
  if (i < text.size()) {
    if (!number(1, 2, hour) || !expect(':') || !number(2, 2, minute)) return std::nullopt;
    // Seconds are optional, but a second colon commits the text to two more digits.
    if (expect(':') && !number(2, 2, second)) return std::nullopt;
    skipSpaces();
    if (i != text.size()) return std::nullopt;
  }
  // Checked before FromParts, which would turn 02/30/2024 into the minimum date instead of
  // reporting a failure.
  if (!IsValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return FromParts(year, month, day, hour, minute, second);
}

const char* EnglishDayName(DayOfWeek day) {
  static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  // The table order must match the enum, which starts at Sunday = 0.
  return names[static_cast<int>(day)];
}

}  // namespace plv
