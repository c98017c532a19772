// General helpers: timed routines, points and directions, look-at turning, random picks and
// shuffles, row layouts, screen-aspect tests, time texts and whole-file reading and writing.
// Angles are degrees about z (our transforms are 2D); "quaternion" rotations are those angles.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/routine.h"

namespace plv {

namespace Helper {
using Action = std::function<void()>;
using Condition = std::function<bool()>;

// Routines: nothing runs until the caller starts them on one of its components.
eng::Routine StartAction(Action action, float time);           // after `time` s of game time
eng::Routine StartActionRealTime(Action action, float time);   // after `time` s of real time
eng::Routine StartAction(Action action, Condition condition);  // once `condition` holds
inline void StartActionNotUseCorutines(const Action&, float) {}
// Every `time` s (real time): stop (running actionStop) once conditionStop holds, else act.
eng::Routine StartThread(Action action, Condition conditionStop, Action actionStop, float time);
// Every 0.02 s of game time, counted in steps: act, until one second before timeToStop.
eng::Routine StartThread(Action action, float timeToStop, Action actionStop);
// Turns objLookAt's local rotation toward endValue; stops within 8 degrees.
eng::Routine RotateLocalQuaternion(float endValue, float speedRotate, eng::Transform* objLookAt,
                                   Action actionComplete);

eng::Vec3 GetPointDistanceFromObject_new(float distance, eng::Vec3 direction, eng::Vec3 fromPoint);
eng::Vec3 GetPointDistanceFromObject(float distance, eng::Vec3 direction, eng::Vec3 fromPoint);
eng::Vec3 GetDirectionFromAngle(eng::Vec3 vectorP, float angle, eng::Vec3 positionStart);
eng::Vec3 GetDirectionFromAngle_2(eng::Vec3 vectorP, float angle, eng::Vec3 positionStart);
// a, b: the two rotations' angles in degrees; true when turning up is not the longer way.
bool GetRotateDirection(float fromAngle, float toAngle);
void LookAtToDirection(eng::Vec3 diretion, eng::Transform* objLookAt, float speedLockAt);
void LookAtToDirectionAngleDetal(eng::Vec3 diretion, eng::Transform* objLookAt, float AngleDetal,
                                 float speedLockAt);
void LookAtToPosition(eng::Vec3 position, eng::Transform* objLookAt, float speedRotate);
void LookAtToPositionAngleDetal(eng::Vec3 position, eng::Transform* objLookAt, float AngleDetal,
                                float speedRotate);
// Spherical interpolation between two z rotations (shortest way), t clamped to 0..1.
float SlerpAngle(float from, float to, float t);

int RandomCustom(int first, int last, const std::vector<int>& diff);
int RandomUnduplicated(int oldValue, const std::vector<int>& diff);
int RandomUnduplicated(const std::vector<int>& diff, const std::vector<int>& oldValues);

std::vector<int> SetPos(int numCount, int MaxERow);
std::vector<int> PosHandle(int numCount, int MaxERow);

int gcd(int a, int b);
bool IsFourThreeAspect();
bool IsSixteenNineAspect();
bool IsFourThreeAspect(int width, int height);
bool IsSixteenNineAspect(int width, int height);
float DecimalRounding(float Num, int Round);
std::string getFormattedTimeFromSeconds(long long seconds);

template <class T, class Compare>
std::vector<T>& SelectionSortList(std::vector<T>& A, Compare compareElementList) {
  const size_t n = A.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    size_t m = i;
    for (size_t k = i + 1; k < n; ++k)
      if (compareElementList(A[k], A[m]) < 0) m = k;
    std::swap(A[i], A[m]);
  }
  return A;
}

// Whole files. Nothing (rather than a thrown error) when the file cannot be read or written.
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& data);

// Shuffles by `count` random exchanges (a and b drawn independently each pass). Not a uniform
// permutation; nothing in play uses them.
template <class C>
C& DisruptiveListObject(C& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    int count = static_cast<int>(items.size());
    int a = eng::Random::Range(0, count);
    int b = eng::Random::Range(0, count);
    std::swap(items[a], items[b]);
  }
  return items;
}
template <class C>
C& DisruptiveArrayObject(C& items) {
  return DisruptiveListObject(items);
}
template <class C>
C& DisruptiveList(C& items) {
  return DisruptiveListObject(items);
}
template <class C>
C& DisruptiveListSelf(C& items) {
  return DisruptiveListObject(items);
}
}  // namespace Helper

}  // namespace plv
