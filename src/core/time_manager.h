// Date arithmetic and count-down texts on naive local date-times.
#pragma once
#include <cstdint>
#include <string>

#include "core/date_time.h"

namespace eng {
class Text;
}

namespace plv {

class TimeManager {
 public:
  // |newTime - oldTime| in whole seconds (fraction dropped); never wraps, even from MinValue.
  static int64_t CaculateTime(DateTime oldTime, DateTime newTime);
  static DateTime GetCurrentRealTime() { return DateTime::Now(); }
  static bool IsPassTheDay(DateTime oldTime, DateTime currentTime);
  static DateTime ParseTimeStartDay(DateTime time) { return time.Date(); }
  static DateTime ParseTimeStartWeek(DateTime time);  // logs the weekday
  static DateTime GetLastDayOfMonth(DateTime time);
  static int64_t TimeLeftPassTheDay(DateTime currentTime);
  static double CaculateDetalTime(DateTime oldTime, DateTime newTime);
  static int64_t CaculatePing(DateTime oldTime, DateTime newTime);
  static DateTime EndOfDay(DateTime param);
  static int GetWeekNumberOfMonth(DateTime date);

  static void ShowTime(eng::Text* remainingTime_Text, int64_t remainingTime);
  static std::string ShowTimeInText(std::string current,
                                    int64_t remainingTime);  // the text ShowTime(text, t) leaves
  static std::string ShowTime(int64_t remainingTime);
  static std::string ShowTime2(int64_t remainingTime);
  static std::string ShowTime3(int64_t remainingTime);
  static std::string ShowMinutesTime(int64_t remainingTime);
  static void ShowTimeOfText(eng::Text*, int64_t) {}
  // Once a frame: counts remainingTime down by real frame time and refreshes the text every
  // second (every hour while more than a day is left).
  static void ShowTimeTextOptimal(double& remainingTime, double& timer, eng::Text* textShow);
  static void ShowTimeTextOptimal(double& remainingTime, double& timer, std::string& textShow,
                                  double frameTime);
  static std::string ToDateTimeString(int64_t seconds);
};

}  // namespace plv
