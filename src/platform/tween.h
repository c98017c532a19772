// Tweens: values animated over time with an ease, bound to a target whose death kills them.
//
//   Tweens::Scale(panel->transform(), 1.f, 0.45f)->SetEase(Ease::OutBack)->OnComplete([] {...});
//   auto seq = Tweens::Sequence();
//   seq->Append(Tweens::MoveY(t, 2.f, 0.3f))->AppendInterval(0.2f)->AppendCallback([] {...});
//
// Tweens update once a frame after the routines, in scaled time unless SetUpdate(true) asks for
// real time. They run on inactive objects. A tween starts on the frame after it is made (its
// start value is read then, unless From() fixed it); SetDelay waits first.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace eng {

enum class Ease {
  Unset, Linear,
  InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce
};
// The eased fraction for t in [0, 1]. Back uses overshoot 1.70158 unless given.
float Evaluate(Ease ease, float t, float overshoot = 1.70158f);

enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;
class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  Tween* SetEase(Ease ease, float overshoot = 1.70158f);
  Tween* SetDelay(float seconds);
  Tween* SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: infinite
  Tween* SetUpdate(bool ignoreTimeScale);  // true: real time
  Tween* SetId(const std::string& id);
  Tween* SetTarget(const Object* target);  // binds life and kill-by-target
  Tween* SetRelative(bool relative = true);  // end value is an offset from the start
  Tween* From();           // swap: animate from the end value to the current one
  Tween* SetAutoKill(bool autoKill);
  Tween* OnStart(std::function<void()> callback);
  Tween* OnUpdate(std::function<void()> callback);
  Tween* OnComplete(std::function<void()> callback);
  Tween* OnKill(std::function<void()> callback);

  void Kill(bool complete = false);  // complete: jump to the end and run OnComplete first
  void Complete();
  void Pause();
  void Play();
  void Restart();
  bool IsActive() const;   // not killed
  bool IsPlaying() const;  // active, started or delayed, not paused, not complete
  bool IsComplete() const;
  float Duration(bool includeLoops = true) const;
  float Elapsed() const;

  // Engine side.
  virtual bool Advance(float scaledDelta, float realDelta);  // false once finished and killed
  // Implementations of value tweens override these.
  virtual void Begin() {}              // reads the start value
  virtual void Apply(float eased) = 0; // writes the value for an eased fraction
  virtual void ApplyFromFlip() {}      // From(): swap start and end

  // Public for the implementation.
  std::string id;
  std::weak_ptr<const Object> target;
  bool hasTarget = false;
  Ease ease = Ease::Unset;
  float overshoot = 1.70158f;
  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  bool relative = false;
  bool fromMode = false;
  bool autoKill = true;
  bool inSequence = false;
  // State.
  float elapsed = 0, delayElapsed = 0;
  int completedLoops = 0;
  bool started = false, paused = false, killed = false, complete = false;
  std::function<void()> onStart, onUpdate, onComplete, onKill;
};

class Sequence : public Tween {
 public:
  Sequence* Append(TweenPtr tween);
  Sequence* Join(TweenPtr tween);  // runs with the previously appended one
  Sequence* Insert(float atTime, TweenPtr tween);
  // The setters answer Tween*, so a configured tween can be passed straight in.
  Sequence* Append(Tween* tween) { return Append(tween ? tween->shared_from_this() : nullptr); }
  Sequence* Join(Tween* tween) { return Join(tween ? tween->shared_from_this() : nullptr); }
  Sequence* Insert(float atTime, Tween* tween) { return Insert(atTime, tween ? tween->shared_from_this() : nullptr); }
  Sequence* AppendInterval(float seconds);
  Sequence* PrependInterval(float seconds);
  Sequence* AppendCallback(std::function<void()> callback);
  Sequence* InsertCallback(float atTime, std::function<void()> callback);
  void Apply(float eased) override;
  bool Advance(float scaledDelta, float realDelta) override;

  struct Entry {
    float start = 0;
    TweenPtr tween;                 // null for a callback
    std::function<void()> callback; // fires once when the sequence passes `start`
    bool fired = false;
  };
  std::vector<Entry> entries;
  float lastAppendStart = 0;
  float cursor = 0;  // end of the appended timeline
  // Playback state: the timeline position last applied and the loop pass it belonged to.
  float position = 0;
  int lastPass = -1;
};

class Transform;
class RectTransform;
class SpriteRenderer;
class Image;
class Text;
class CanvasGroup;
class Camera;
class Graphic;

namespace Tweens {
// The default ease for tweens that name none.
void SetDefaultEase(Ease ease);
Ease DefaultEase();

// Generic value tweens. The getter is read when the tween starts.
TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
TweenPtr To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
TweenPtr To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
TweenPtr To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
// From a fixed start value to an end value.
TweenPtr Value(float from, float to, float duration, std::function<void(float)> set);

// Transforms (target-bound).
TweenPtr Move(Transform* t, Vec3 end, float duration);
TweenPtr MoveX(Transform* t, float end, float duration);
TweenPtr MoveY(Transform* t, float end, float duration);
TweenPtr LocalMove(Transform* t, Vec3 end, float duration);
TweenPtr LocalMoveX(Transform* t, float end, float duration);
TweenPtr LocalMoveY(Transform* t, float end, float duration);
TweenPtr AnchorPos(RectTransform* t, Vec2 end, float duration);
TweenPtr AnchorPosX(RectTransform* t, float end, float duration);
TweenPtr AnchorPosY(RectTransform* t, float end, float duration);
TweenPtr SizeDelta(RectTransform* t, Vec2 end, float duration);
TweenPtr Scale(Transform* t, float end, float duration);
TweenPtr Scale(Transform* t, Vec3 end, float duration);
TweenPtr ScaleX(Transform* t, float end, float duration);
TweenPtr ScaleY(Transform* t, float end, float duration);
TweenPtr Rotate(Transform* t, float endDegrees, float duration);       // world z
TweenPtr LocalRotate(Transform* t, float endDegrees, float duration);  // local z
TweenPtr PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr PunchRotation(Transform* t, float punchDegrees, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
TweenPtr ShakeScale(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
TweenPtr ShakeRotation(Transform* t, float duration, float strengthDegrees, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
// Jumps along an arc to `end`, rising `jumpPower` above the straight line.
TweenPtr Jump(Transform* t, Vec3 end, float jumpPower, int numJumps, float duration);

// Colours and alpha.
TweenPtr Color(SpriteRenderer* r, eng::Color end, float duration);
TweenPtr Fade(SpriteRenderer* r, float endAlpha, float duration);
TweenPtr Color(Graphic* g, eng::Color end, float duration);  // images and texts
TweenPtr Fade(Graphic* g, float endAlpha, float duration);
TweenPtr Fade(CanvasGroup* g, float endAlpha, float duration);
TweenPtr FillAmount(Image* image, float end, float duration);
TweenPtr OrthoSize(Camera* camera, float end, float duration);

SequencePtr Sequence();
// A call after a delay, as a tween (killable by id or target; SetUpdate(true) for real time).
TweenPtr DelayedCall(float delay, std::function<void()> call, bool ignoreTimeScale = false);

// Kills every tween bound to the target (or with the id); complete: jump to the end first.
// Answers the number killed.
int Kill(const Object* target, bool complete = false);
int Kill(const std::string& id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);
int ActiveCount();

// Engine side: called once a frame by the loop.
void Update(float scaledDelta, float realDelta);
}  // namespace Tweens

}  // namespace eng
