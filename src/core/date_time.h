// Naive local date-times counted in 100 ns ticks from 0001-01-01 00:00, and signed spans.
// We keep our own type because the minimum date-time must subtract from "now" without
// overflowing (about 6.4e10 s), which nanosecond clocks cannot do.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace plv {

struct TimeSpan {
  int64_t ticks = 0;
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr int64_t TicksPerDay = TicksPerHour * 24;
  static TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * TicksPerSecond)}; }
  static TimeSpan FromDays(int64_t d) { return {d * TicksPerDay}; }
  // Components carry the span's sign (truncation toward zero).
  int64_t Days() const { return ticks / TicksPerDay; }
  int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
  int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
  int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
  int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
  double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }
  double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  bool operator==(const TimeSpan&) const = default;
};

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct DateTime {
  int64_t ticks = 0;  // 0 is the earliest representable date-time

  static DateTime MinValue() { return {0}; }
  // Answers MinValue for fields out of range (callers check with IsValidDate first).
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0);
  static bool IsValidDate(int year, int month, int day);
  static int DaysInMonth(int year, int month);
  static DateTime Now();  // local wall-clock time
  // Tests: a clock that Now() answers from instead (nullptr: the wall clock again).
  static void SetNowForTests(std::function<DateTime()> clock);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((ticks / TimeSpan::TicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks / TimeSpan::TicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((ticks / TimeSpan::TicksPerMillisecond) % 1000); }
  DayOfWeek DayOfWeekValue() const;  // 0001-01-01 was a Monday
  DateTime Date() const { return {ticks - ticks % TimeSpan::TicksPerDay}; }

  DateTime AddDays(double days) const { return {ticks + static_cast<int64_t>(days * TimeSpan::TicksPerDay)}; }
  DateTime AddSeconds(double s) const { return {ticks + static_cast<int64_t>(s * TimeSpan::TicksPerSecond)}; }
  DateTime AddMilliseconds(double ms) const {
    return {ticks + static_cast<int64_t>(ms * TimeSpan::TicksPerMillisecond)};
  }
  DateTime AddMonths(int months) const;
  DateTime operator+(TimeSpan s) const { return {ticks + s.ticks}; }
  DateTime operator-(TimeSpan s) const { return {ticks - s.ticks}; }
  TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
  auto operator<=>(const DateTime&) const = default;

  // The invariant text form "MM/dd/yyyy HH:mm:ss" (24-hour, fractions dropped).
  std::string ToInvariantString() const;
  // Reads the invariant form back (also one-digit month, day and hour, and a date alone);
  // nothing for text that is not a valid date-time.
  static std::optional<DateTime> ParseInvariant(const std::string& text);
};

const char* EnglishDayName(DayOfWeek day);

}  // namespace plv
