/*
 * Turns pairs of date-times into differences and calendar boundaries, and counts of seconds into
 * count-down texts. The functions keep no state: the per-frame count-down works on a remaining
 * time and a timer that the caller owns and passes in again each frame. The text functions clamp
 * negative input to zero first, then pick a layout by size, with limits at a minute, an hour and,
 * in most layouts, a day.
 */
#include "core/time_manager.h"

#include <cstdlib>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace plv {

namespace {
// "Two digits": a "0" in front of values below 10.
// Built by insertion rather than `const char* + std::string`: GCC 12 at -O2/-O3 reports a false
// -Wrestrict inside std::string's operator+ for that form.
std::string Two(int64_t v) {
  // Expects a value of zero or more; a negative one would get its zero in front of the minus sign.
  // Values of 100 and up keep all their digits.
  std::string text = std::to_string(v);
  if (v < 10) text.insert(text.begin(), '0');
  return text;
}
std::string N(int64_t v) { return std::to_string(v); }
// A count-down that has run past its end shows zero, never "00:0-5".
int64_t NotNegative(int64_t t) { return t < 0 ? 0 : t; }
}  // namespace

int64_t TimeManager::CaculateTime(DateTime oldTime, DateTime newTime) {
  TimeSpan span = newTime - oldTime;
  // Built from the span's parts: 1 day, 2 h, 3 min and 4 s give 86400 + 7200 + 180 + 4 = 93784.
  int64_t seconds = span.Days() * 86400 + static_cast<int64_t>(span.Hours()) * 3600 +
                    static_cast<int64_t>(span.Minutes()) * 60 + span.Seconds();
  return seconds < 0 ? -seconds : seconds;
}

bool TimeManager::IsPassTheDay(DateTime oldTime, DateTime currentTime) {
  // Compares calendar dates, not elapsed time: 23:59 to 00:01 the next day counts as passed, 00:01
  // to 23:59 of one day does not. A clock set back answers false.
  return currentTime.Date() > oldTime.Date();
}

DateTime TimeManager::ParseTimeStartWeek(DateTime time) {
  DayOfWeek day = time.DayOfWeekValue();
  eng::Log::Info(std::string("time.DayOfWeek ") + EnglishDayName(day));
  return time.Date().AddDays(1 - static_cast<int>(day));
}

DateTime TimeManager::GetLastDayOfMonth(DateTime time) {
  DateTime first = DateTime::FromParts(time.Year(), time.Month(), 1);
  // Counts on from the 1st, so a 31-day month adds 30 days.
  return first.AddDays(DateTime::DaysInMonth(time.Year(), time.Month()) - 1);
}

int64_t TimeManager::TimeLeftPassTheDay(DateTime currentTime) {
  // At exactly midnight this is a full 86400, because the target is the start of the following
  // day.
  return CaculateTime(currentTime, currentTime.Date().AddDays(1));
}

double TimeManager::CaculateDetalTime(DateTime oldTime, DateTime newTime) {
  // Signed and with the whole span in it, unlike CaculateTime: negative when newTime is the
  // earlier one.
  return (newTime - oldTime).TotalMilliseconds();
}

int64_t TimeManager::CaculatePing(DateTime oldTime, DateTime newTime) {
  return (newTime - oldTime).Milliseconds();
}

// The last millisecond of the day, 23:59:59.999, so a comparison with it still falls on the same
// date.
DateTime TimeManager::EndOfDay(DateTime param) { return param.Date().AddDays(1).AddMilliseconds(-1); }

// Weeks start on Monday and week 1 starts at the month's first Monday. Days before that Monday
// belong to the last week of the previous month, so its first Monday is used for the count
// instead.
int TimeManager::GetWeekNumberOfMonth(DateTime date) {
  DateTime day = date.Date();
  auto firstMondayFrom = [](DateTime first) {
    int wd = static_cast<int>(first.DayOfWeekValue());
    // Days to the next Monday, 0 when already there: a weekday value of 3 gives (8 - 3) % 7 = 5, a
    // value of 1 gives 7 % 7 = 0.
    return first.AddDays((8 - wd) % 7);
  };
  DateTime first = DateTime::FromParts(day.Year(), day.Month(), 1);
  DateTime firstMonday = firstMondayFrom(first);
  if (firstMonday > day) {
    first = first.AddMonths(-1);
    firstMonday = firstMondayFrom(first);
  }
  return static_cast<int>((day - firstMonday).Days() / 7) + 1;
}

std::string TimeManager::ShowTimeInText(std::string current, int64_t t) {
  t = NotNegative(t);
  int64_t s = t % 60, m = (t / 60) % 60, h = t / 3600;
  if (t < 60) return N(t);
  if (t < 3600) return N(t / 60) + ":" + Two(s);
  if (t < 86400) return N(h) + ":" + Two(m) + ":" + Two(s);
  // From a day up the text already shown is left as it is.
  return current;
}

void TimeManager::ShowTime(eng::Text* text, int64_t t) {
  if (!text) return;
  text->SetText(ShowTimeInText(text->text, t));
}

std::string TimeManager::ShowTime(int64_t t) {
  t = NotNegative(t);
  int64_t s = t % 60, m = (t / 60) % 60;
  if (t < 60) return "00:00:" + Two(s);
  if (t < 3600) return "00:" + Two(m) + ":" + Two(s);
  if (t < 86400) return N(t / 3600) + ":" + Two(m) + ":" + Two(s);
  // The hours are what remains after whole days: 90000 s is 25 h, shown as "1 Day 1 Hour".
  return N(t / 86400) + " Day " + N((t / 3600) % 24) + " Hour";
}

std::string TimeManager::ShowTime2(int64_t t) {
  t = NotNegative(t);
  int64_t s = t % 60, m = (t / 60) % 60;
  if (t < 60) return "00:" + Two(s);
  // Drops the hour field below an hour: 75 gives "01:15", where ShowTime gives "00:01:15".
  if (t < 3600) return Two(t / 60) + ":" + Two(s);
  if (t < 86400) return N(t / 3600) + ":" + Two(m) + ":" + Two(s);
  return ShowTime(t);
}

std::string TimeManager::ShowTime3(int64_t t) {
  t = NotNegative(t);
  int64_t s = t % 60, m = (t / 60) % 60;
  if (t < 60) return "00:00:" + Two(s);
  if (t < 3600) return "00:" + Two(m) + ":" + Two(s);
  // Pads the hours too, unlike ShowTime: 3725 gives "01:02:05" rather than "1:02:05".
  if (t < 86400) return Two(t / 3600) + ":" + Two(m) + ":" + Two(s);
  return N(t / 86400) + " Days";
}

std::string TimeManager::ShowMinutesTime(int64_t t) {
  t = NotNegative(t);
  if (t >= 60) return "00:00";
  if (t < 10) return "00:0" + N(t);
  return "00:" + N(t);
}

void TimeManager::ShowTimeTextOptimal(double& remainingTime, double& timer, std::string& textShow,
                                      double frameTime) {
  remainingTime -= frameTime;
  timer += frameTime;
  double interval = remainingTime > 86400 ? 3600 : 1;
  if (timer >= interval) {
    textShow = ShowTime(static_cast<int64_t>(remainingTime));
    // Only the refresh timer restarts here; remainingTime lost its own frame time above, so a late
    // refresh does not slow the count-down.
    timer = 0;
  }
}

void TimeManager::ShowTimeTextOptimal(double& remainingTime, double& timer, eng::Text* textShow) {
  std::string text = textShow ? textShow->text : std::string();
  // Unscaled time keeps the count-down running at real speed when the game's time scale changes.
  ShowTimeTextOptimal(remainingTime, timer, text, eng::Time::unscaledDeltaTime());
  if (textShow) textShow->SetText(text);
}

std::string TimeManager::ToDateTimeString(int64_t seconds) {
  seconds = NotNegative(seconds);
  if (seconds < 60) return N(seconds) + " s";
  if (seconds < 3600) return N(seconds / 60) + "m:" + Two(seconds % 60) + "s";
  // Hours are not folded into days: 90061 gives "25h:01m:01s".
  return N(seconds / 3600) + "h:" + Two((seconds / 60) % 60) + "m:" + Two(seconds % 60) + "s";
}

}  // namespace plv
