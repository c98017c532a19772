/*
 * Routines here wait first and act afterwards, holding their callbacks by value, because each one
 * outlives the call that made it. The look-at functions all end in LookAtToDirectionAngleDetal,
 * which eases a transform toward its target through SlerpAngle, and RotateLocalQuaternion takes
 * its steps the same way. Random picks without repeats shuffle a private copy with
 * DisruptiveListObject and take the first value allowed. SetPos builds its larger layouts from two
 * PosHandle halves. The remaining functions are stateless arithmetic, text formatting and file
 * access.
 */
#include "core/helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/engine.h"
#include "platform/time.h"

namespace plv::Helper {

using eng::Vec3;

namespace {
// A vector too short to have a usable direction gives zero instead of a division by nearly
// nothing, so offsets built on it vanish.
Vec3 Unit(Vec3 v) {
  float len = v.Length();
  return len > 1e-5f ? v / len : Vec3::Zero();
}
// fmod keeps the sign of its input, hence the added turn: -450 leaves -90, which becomes 270.
float Normalize360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}
}  // namespace

eng::Routine StartAction(Action action, float time) {
  co_await eng::WaitSeconds(time);
  action();
}

eng::Routine StartActionRealTime(Action action, float time) {
  co_await eng::WaitRealtime(time);
  action();
}

eng::Routine StartAction(Action action, Condition condition) {
  eng::WaitUntil met(condition);  // named: see routine.h on temporaries in co_await
  co_await met;
  action();
}

// The wait comes before the first test, and the test before the action, so nothing runs at time
// zero or once the stop condition holds. Only actionStop may be empty.
eng::Routine StartThread(Action action, Condition conditionStop, Action actionStop, float time) {
  while (true) {
    co_await eng::WaitRealtime(time);
    if (conditionStop()) {
      if (actionStop) actionStop();
      co_return;
    }
    action();
  }
}

eng::Routine StartThread(Action action, float timeToStop, Action actionStop) {
  float timer = 0;
  while (true) {
    co_await eng::WaitSeconds(0.02f);
    timer += 0.02f;
    // With timeToStop 3 the action repeats for about 2 s of counted steps; with 1 or less the
    // first step already stops, without acting.
    if (timer >= timeToStop - 1) {
      if (actionStop) actionStop();
      co_return;
    }
    action();
  }
}

eng::Routine RotateLocalQuaternion(float endValue, float speedRotate, eng::Transform* objLookAt,
                                   Action actionComplete) {
  // The transform is fetched again through this reference after every wait. If it is gone the loop
  // ends and actionComplete does not run.
  eng::Ref<eng::Transform> target(objLookAt);
  co_await eng::WaitRealtime(eng::Time::deltaTime());
  while (auto* t = target.get()) {
    // For rotations about one axis |dot(q1, q2)| = |cos(difference / 2)|.
    float diff = (t->localRotation() - endValue) * eng::Mathf::Deg2Rad;
    float d = std::min(std::fabs(std::cos(diff / 2.0f)), 1.0f);
    // Doubling the arc cosine gives back the angle between the rotations in degrees. The absolute
    // value above makes 350 against 0 count as 10, not 350.
    if (d > 0.999999f || 2.0f * std::acos(d) * 57.29578f <= 8.0f) {
      if (actionComplete) actionComplete();
      co_return;
    }
    t->SetLocalRotation(SlerpAngle(t->localRotation(), endValue, eng::Time::deltaTime() * speedRotate));
    co_await eng::WaitRealtime(eng::Time::deltaTime());
  }
}

// The result is not wrapped: from 350 to 10 the difference -340 becomes 20, so t = 0.5 gives 360.
float SlerpAngle(float from, float to, float t) {
  t = eng::Mathf::Clamp01(t);
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return from + delta * t;
}

Vec3 GetPointDistanceFromObject_new(float distance, Vec3 direction, Vec3 fromPoint) {
  return fromPoint + Unit(direction) * distance;
}

// The whole direction is added before the remaining distance - 1, so the point lies exactly
// `distance` away only for a unit direction; a direction of length 3 with distance 5 lands 7 away.
Vec3 GetPointDistanceFromObject(float distance, Vec3 direction, Vec3 fromPoint) {
  return fromPoint + direction + Unit(direction) * (distance - 1);
}

namespace {
// Builds a right triangle: one leg along vectorP, the other along its clockwise perpendicular with
// the tangent as length, which assumes a unit vectorP. For (1, 0) and 45 the corner sum is (1,
// -1), returned as about (0.707, -0.707). positionStart is added and subtracted again, so it does
// not steer the result. The exact 0 and 180 cases return vectorP's own length, not a unit vector.
Vec3 DirectionFromAngle(Vec3 vectorP, float angle, Vec3 positionStart, bool second) {
  float len = std::sqrt(vectorP.x * vectorP.x + vectorP.y * vectorP.y);
  if (angle == 90) return len > 1e-5f ? Vec3(vectorP.y / len, -vectorP.x / len, 0) : Vec3::Zero();
  if (angle == 0) return vectorP;
  if (angle == 180) return -vectorP;
  if (angle == 360) return len > 1e-5f ? Vec3(-vectorP.y / len, vectorP.x / len, 0) : Vec3::Zero();
  if (angle > 360) angle -= 360;
  if (second) {
    if (angle < 0) angle = -angle;
    // The tangent repeats every 180 degrees, so the far half needs the base flipped: (1, 0) at 135
    // becomes (-1, 0) with tangent -1, giving (-1, -1) before scaling.
    if (angle > 90 && angle < 270) vectorP = -vectorP;
  }
  float t = std::tan(std::fabs(angle) * 3.1415927f / 180.0f);
  Vec3 p1 = GetPointDistanceFromObject(1, vectorP, positionStart);
  Vec3 p2 = GetPointDistanceFromObject(t, Vec3(vectorP.y, -vectorP.x, 0), p1);
  return Unit(p2 - positionStart);
}
}  // namespace

Vec3 GetDirectionFromAngle(Vec3 vectorP, float angle, Vec3 positionStart) {
  return DirectionFromAngle(vectorP, angle, positionStart, false);
}
Vec3 GetDirectionFromAngle_2(Vec3 vectorP, float angle, Vec3 positionStart) {
  return DirectionFromAngle(vectorP, angle, positionStart, true);
}

// From 350 to 10, up is 20 and down is 340, so the answer is true; a tie at 180 also counts as up.
bool GetRotateDirection(float fromAngle, float toAngle) {
  float a = Normalize360(fromAngle), b = Normalize360(toAngle);
  float up = a <= b ? b - a : 360 - a + b;
  float down = a <= b ? a + 360 - b : a - b;
  return up <= down;
}

void LookAtToDirectionAngleDetal(Vec3 diretion, eng::Transform* objLookAt, float AngleDetal,
                                 float speedLockAt) {
  if (!objLookAt) return;
  // The added 90 makes rotation 0 face straight down: direction (0, -1) has angle -90.
  float target = std::atan2(diretion.y, diretion.x) * eng::Mathf::Rad2Deg + 90 + AngleDetal;
  objLookAt->SetRotation(SlerpAngle(objLookAt->rotation(), target, eng::Time::deltaTime() * speedLockAt));
}
void LookAtToDirection(Vec3 diretion, eng::Transform* objLookAt, float speedLockAt) {
  LookAtToDirectionAngleDetal(diretion, objLookAt, 0, speedLockAt);
}
void LookAtToPositionAngleDetal(Vec3 position, eng::Transform* objLookAt, float AngleDetal,
                                float speedRotate) {
  if (!objLookAt) return;
  Vec3 d = position - objLookAt->position();
  LookAtToDirectionAngleDetal(Vec3(d.x, d.y, 0), objLookAt, AngleDetal, speedRotate);
}
void LookAtToPosition(Vec3 position, eng::Transform* objLookAt, float speedRotate) {
  LookAtToPositionAngleDetal(position, objLookAt, 0, speedRotate);
}

// Draws again until a value passes, so the range must contain a non-negative number outside diff
// or the call never returns.
int RandomCustom(int first, int last, const std::vector<int>& diff) {
  while (true) {
    int v = eng::Random::Range(first, last);
    if (v >= 0 && std::find(diff.begin(), diff.end(), v) == diff.end()) return v;
  }
}

int RandomUnduplicated(int oldValue, const std::vector<int>& diff) {
  std::vector<int> copy = diff;
  DisruptiveListObject(copy);
  for (int v : copy)
    if (v != oldValue) return v;
  return oldValue;
}

// Returns 0 when every candidate is excluded, so a caller cannot tell that from a picked 0.
int RandomUnduplicated(const std::vector<int>& diff, const std::vector<int>& oldValues) {
  std::vector<int> copy = diff;
  DisruptiveListObject(copy);
  for (int v : copy)
    if (std::find(oldValues.begin(), oldValues.end(), v) == oldValues.end()) return v;
  return 0;
}

// Rows grow from 5 by one up to MaxERow, and the leftover is then placed: 12 items with a maximum
// of 7 give 5, 6 and a leftover 1 put in front, so {1, 5, 6}.
std::vector<int> PosHandle(int numCount, int MaxERow) {
  std::vector<int> rows;
  if (numCount < 1) return rows;
  int r = numCount, s = 5, lastIndex = -1;
  while (r >= s) {
    rows.push_back(s);
    r -= s;
    lastIndex = static_cast<int>(rows.size()) - 1;
    s = s + 1 >= MaxERow ? MaxERow : s + 1;
    if (r == 0) return rows;
  }
  if (lastIndex < 0) {  // fewer than 5 items: one row of them
    rows.push_back(r);
    return rows;
  }
  int last = rows[lastIndex];
  if (r >= last) {
    rows.push_back(r);
    return rows;
  }
  if (r < 6) {
    rows.insert(rows.begin(), r);
    return rows;
  }
  // A leftover of 6 or more but below the last row becomes a new front row of 5, and the rest
  // widens the following rows by one each: 24 items with maximum 7 turn {5, 6, 7} plus 6 into {5,
  // 6, 6, 7}.
  while (r >= 1) {
    rows.insert(rows.begin(), 5);
    r -= 5;
    if (r <= 0) return rows;
    for (size_t pos = 1; pos < rows.size(); ++pos) {
      if (rows[pos] + 1 > MaxERow) break;
      rows[pos] += 1;
      r -= 1;
      if (r < 1) return rows;
    }
  }
  return rows;
}

std::vector<int> SetPos(int numCount, int MaxERow) {
  static const std::vector<int> table[] = {{1},          {2},          {1, 2},       {2, 2},
                                           {1, 2, 2},    {1, 2, 2, 1}, {1, 2, 2, 2}, {1, 2, 3, 2},
                                           {1, 2, 3, 3}, {2, 3, 3, 2}};
  if (numCount <= 0) return {};
  if (numCount <= 10) return table[numCount - 1];
  int h = numCount / 2;
  std::vector<int> rows = PosHandle(h, MaxERow);
  std::vector<int> rest = PosHandle(numCount - h, MaxERow);
  // The second half is reversed so the wide rows meet in the middle: 24 items with maximum 7 give
  // {1, 5, 6, 6, 5, 1}.
  rows.insert(rows.end(), rest.rbegin(), rest.rend());
  return rows;
}

int gcd(int a, int b) {
  while (b != 0) {
    int t = a % b;
    a = b;
    b = t;
  }
  return a;
}

bool IsFourThreeAspect(int w, int h) {
  int g = gcd(w, h);
  // gcd is 0 only when both sides are 0, which would divide by zero. The test is for portrait,
  // width first: 1536 x 2048 reduces to 3 and 4.
  return g != 0 && w / g == 3 && h / g == 4;
}
bool IsSixteenNineAspect(int w, int h) {
  int g = gcd(w, h);
  return g != 0 && w / g == 9 && h / g == 16;
}
bool IsFourThreeAspect() {
  auto s = eng::Engine::ScreenSize();
  return IsFourThreeAspect(static_cast<int>(s.x), static_cast<int>(s.y));
}
bool IsSixteenNineAspect() {
  auto s = eng::Engine::ScreenSize();
  return IsSixteenNineAspect(static_cast<int>(s.x), static_cast<int>(s.y));
}

float DecimalRounding(float Num, int Round) {
  double p = std::pow(10.0, Round);
  // Cuts toward zero instead of rounding: 2.79 to one place gives 2.7, and -2.79 gives -2.7.
  return static_cast<float>(std::trunc(p * Num)) / static_cast<float>(p);
}

std::string getFormattedTimeFromSeconds(long long seconds) {
  if (seconds < 0) seconds = 0;  // a time past its end reads 00:00, never "00:-5"
  char buf[64];
  // Exactly one hour still reads 60:00; 3601 is the first to show hours, as 01:00:01.
  if (seconds <= 3600)
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", seconds / 60, seconds % 60);
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
  return buf;
}

std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses keep this from being parsed as a function declaration. An empty file
  // yields an empty vector, not nullopt.
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
  // Opening truncates, so the previous contents are lost even if the write then fails.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

}  // namespace plv::Helper
