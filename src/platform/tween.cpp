// Tweens and their manager.
//
// The manager keeps every free-standing tween in creation order and advances it once a frame.
// Callbacks run in the middle of that walk and may create, kill or complete any tween, this
// one included, so nothing is ever removed during the walk: a kill only sets a flag, tweens
// made during the walk wait for the next frame, and the list is compacted once at the end.
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace eng {

namespace detail {

// The tween machinery: the manager, the steps every tween shares and the sequence timeline. A
// friend of Tween and Sequence, so their state stays private to the engine.
struct TweenRunner {
  struct Manager {
    std::vector<TweenPtr> tweens;
    Ease defaultEase = Ease::OutQuad;
    bool updating = false;
    int walking = 0;  // walks over `tweens` in progress (a frame's update, kills): nothing leaves meanwhile

    void Compact() {
      if (walking == 0) std::erase_if(tweens, [](const TweenPtr& t) { return t->killed || t->inSequence; });
    }
  };

  static Manager& TheManager() {
    static Manager manager;
    return manager;
  }

  template <class T>
  static std::shared_ptr<T> Register(std::shared_ptr<T> tween) {
    TheManager().tweens.push_back(tween);
    return tween;
  }

  // Callbacks are copied before they run: a callback may replace itself (or its tween's other
  // callbacks) while it runs.
  static void Fire(const std::function<void()>& callback) {
    if (!callback) return;
    auto copy = callback;
    copy();
  }

  static bool InfiniteLoops(const Tween& t) { return t.loops < 0; }
  static int LoopCount(const Tween& t) { return t.loops < 0 ? -1 : std::max(1, t.loops); }

  // A target reads dead once its object has gone or is marked destroyed; a component also dies
  // with its game object.
  static bool TargetDead(const Tween& t) {
    if (!t.hasTarget) return false;
    auto strong = t.target.lock();
    if (!strong || strong->IsDestroyed()) return true;
    if (auto* component = dynamic_cast<const Component*>(strong.get()))
      if (component->gameObject() && component->gameObject()->IsDestroyed()) return true;
    return false;
  }

  static Ease ResolvedEase(const Tween& t) { return t.ease == Ease::Unset ? Tweens::DefaultEase() : t.ease; }

  // Writes the value of one loop pass at a fraction of it. Yoyo plays odd passes backwards;
  // incremental passes add one whole change per pass (value tweens are linear in `eased`).
  static void ApplyAt(Tween& t, int pass, float fraction) {
    bool backward = t.loopType == LoopType::Yoyo && pass % 2 == 1;
    t.ApplyPass(pass, Evaluate(ResolvedEase(t), backward ? 1 - fraction : fraction, t.overshoot));
  }

  // The pass the tween's state belongs to (a finished tween sits at the end of its last pass).
  static int CurrentPass(const Tween& t) {
    if (t.complete && !InfiniteLoops(t)) return LoopCount(t) - 1;
    return t.completedLoops;
  }

  static void ApplyFinal(Tween& t) {
    if (!InfiniteLoops(t)) t.completedLoops = LoopCount(t);
    t.elapsed = t.duration;
    t.complete = true;
    ApplyAt(t, CurrentPass(t), 1);
  }

  static void StartNow(Tween& t, bool fire) {
    t.started = true;
    t.delayElapsed = t.delay;
    t.Begin();
    if (fire) Fire(t.onStart);
  }

  static void KillNow(Tween& t, bool fire) {
    if (t.killed) return;
    t.killed = true;
    t.KillInner();
    if (fire) Fire(t.onKill);
  }

  // Reaches the end: the final value, OnUpdate, OnComplete; then the kill if the tween is
  // auto-killed and no callback restarted it.
  static void Finish(Tween& t) {
    ApplyFinal(t);
    if (!t.killed) Fire(t.onUpdate);
    if (t.killed) return;
    Fire(t.onComplete);
    if (t.complete && t.autoKill && !t.killed) KillNow(t, true);
  }

  // Jumps to the end from whatever state (Complete, Kill(true)). A dead target gets no values and
  // no callbacks.
  static void JumpToEnd(Tween& t) {
    if (TargetDead(t)) {
      KillNow(t, false);
      return;
    }
    if (!t.started) {
      StartNow(t, true);
      if (t.killed || t.complete) return;
    }
    ApplyFinal(t);
    if (!t.killed) Fire(t.onUpdate);
    if (!t.killed) Fire(t.onComplete);
  }

  // The time a nested tween covers on its sequence's timeline.
  static float Span(const Tween& t) { return t.delay + (InfiniteLoops(t) ? t.duration : t.Duration(true)); }

  // Puts a tween that a sequence owns at `local` seconds after its place on the timeline.
  static void GotoNested(Tween& t, float local, bool fire) {
    if (t.killed) return;
    if (TargetDead(t)) {
      t.killed = true;
      return;
    }
    if (!fire && t.RewindTimeline(false)) {
      // Silent moves only ever rewind to the start: an inner timeline goes back before its
      // beginning, so its callbacks fire again when the outer one plays over them.
      t.complete = false;
      t.completedLoops = 0;
      t.elapsed = 0;
      return;
    }
    if (local < t.delay) {
      if (t.RewindTimeline(true)) {
        // Its callbacks must fire again when the outer timeline comes back over them.
        t.complete = false;
        t.completedLoops = 0;
        t.elapsed = 0;
      } else if (t.started && (t.elapsed > 0 || t.completedLoops > 0 || t.complete)) {
        t.complete = false;
        t.completedLoops = 0;
        t.elapsed = 0;
        ApplyAt(t, 0, 0);
        if (fire) Fire(t.onUpdate);
      }
      t.delayElapsed = std::max(0.f, local);
      return;
    }
    if (!t.started) {
      StartNow(t, fire);
      if (t.killed) return;
    }
    float run = local - t.delay;
    int loops = LoopCount(t);
    float total = t.duration * static_cast<float>(std::max(1, loops));
    if (run >= total || t.duration <= 0) {
      if (t.complete) return;
      t.completedLoops = std::max(1, loops);
      ApplyFinal(t);
      if (fire) Fire(t.onUpdate);
      if (fire && !t.killed) Fire(t.onComplete);
      return;
    }
    if (run <= 0) t.RewindTimeline(true);
    t.complete = false;
    int pass = std::min(static_cast<int>(run / t.duration), std::max(1, loops) - 1);
    t.completedLoops = pass;
    t.elapsed = run - static_cast<float>(pass) * t.duration;
    ApplyAt(t, pass, t.elapsed / t.duration);
    if (fire) Fire(t.onUpdate);
  }

  // ---- value tweens ----

  static float Add(float a, float b) { return a + b; }
  static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
  static Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
  static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static float Mix(float a, float b, float t) { return a + (b - a) * t; }
  static Vec2 Mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

  template <class T>
  class ValueTween final : public Tween {
   public:
    std::function<T()> get;
    std::function<void(T)> set;
    T start{}, end{}, endAbsolute{};
    bool startFixed = false;

    void Begin() override {
      if (!startFixed && get) start = get();
      endAbsolute = relative && !fromMode ? Add(start, end) : end;
    }
    void Apply(float eased) override {
      if (!set) return;
      // The exact endpoints, so a finished tween leaves no float residue.
      if (eased == 0)
        set(start);
      else if (eased == 1)
        set(endAbsolute);
      else
        set(Mix(start, endAbsolute, eased));
    }
    void ApplyFromFlip() override {
      T current = startFixed ? start : (get ? get() : T{});
      start = relative ? Add(current, end) : end;
      end = current;
      startFixed = true;
      if (set) set(start);
    }
  };

  template <class T>
  static std::shared_ptr<ValueTween<T>> MakeValue(std::function<T()> get, std::function<void(T)> set, T end,
                                                  float duration) {
    auto t = std::make_shared<ValueTween<T>>();
    t->get = std::move(get);
    t->set = std::move(set);
    t->end = end;
    t->duration = std::max(0.f, duration);
    return Register(t);
  }

  // A path of offsets from the start value through timed waypoints back to zero: shakes and
  // punches. The waypoints are made when the tween starts, from the start value's time on.
  class OffsetPathTween final : public Tween {
   public:
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    std::function<void(std::vector<Vec3>&, std::vector<float>&)> makePath;  // offsets, end times
    bool smoothSegments = false;
    Vec3 start;
    std::vector<Vec3> offsets;
    std::vector<float> times;  // cumulative fraction at each waypoint, the last one is 1

    void Begin() override {
      if (get) start = get();
      offsets.clear();
      times.clear();
      if (makePath) makePath(offsets, times);
    }
    void Apply(float eased) override {
      if (!set) return;
      float t = std::clamp(eased, 0.f, 1.f);
      if (t >= 1 || offsets.empty()) {
        set(start);
        return;
      }
      Vec3 from;
      float t0 = 0;
      for (size_t i = 0; i < offsets.size(); ++i) {
        if (t <= times[i]) {
          float span = times[i] - t0;
          float f = span > 0 ? (t - t0) / span : 1;
          if (smoothSegments) f = 1 - (1 - f) * (1 - f);
          set(start + Mix(from, offsets[i], f));
          return;
        }
        from = offsets[i];
        t0 = times[i];
      }
      set(start);
    }
  };

  static int Iterations(int vibrato, float duration) {
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  }

  // Random offsets: each new direction turns back by 180 degrees give or take `randomness`, and
  // the strength falls linearly when fading out. The last waypoint is the start value.
  static std::function<void(std::vector<Vec3>&, std::vector<float>&)> ShakePath(float duration, Vec3 strength,
                                                                                int vibrato, float randomness,
                                                                                bool fadeOut) {
    return [=](std::vector<Vec3>& offsets, std::vector<float>& times) {
      int n = Iterations(vibrato, duration);
      float angle = Random::Range(0.f, 360.f);
      for (int i = 0; i < n; ++i) {
        times.push_back(static_cast<float>(i + 1) / static_cast<float>(n));
        if (i == n - 1) {
          offsets.push_back({});
          break;
        }
        if (i > 0) angle = angle - 180 + Random::Range(-randomness, randomness);
        float factor = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(n) : 1;
        float rad = angle * Mathf::Deg2Rad;
        offsets.push_back({std::cos(rad) * strength.x * factor, std::sin(rad) * strength.y * factor,
                           Random::Range(-1.f, 1.f) * strength.z * factor});
      }
    };
  }

  // A damped oscillation: out by the punch, back past the start by `elasticity` of it, and so on,
  // each swing weaker and a little longer than the one before.
  static std::function<void(std::vector<Vec3>&, std::vector<float>&)> PunchPath(float duration, Vec3 punch,
                                                                                int vibrato,
                                                                                float elasticity) {
    return [=](std::vector<Vec3>& offsets, std::vector<float>& times) {
      int n = Iterations(vibrato, duration);
      float sum = 0;
      for (int i = 0; i < n; ++i) sum += static_cast<float>(i + 1);
      float at = 0;
      for (int i = 0; i < n; ++i) {
        at += static_cast<float>(i + 1) / sum;
        times.push_back(i == n - 1 ? 1.f : at);
        float factor = 1 - static_cast<float>(i) / static_cast<float>(n);
        if (i == n - 1)
          offsets.push_back({});
        else if (i == 0)
          offsets.push_back(punch);
        else if (i % 2 == 1)
          offsets.push_back(punch * (-elasticity * factor));
        else
          offsets.push_back(punch * factor);
      }
    };
  }

  class JumpTween final : public Tween {
   public:
    Transform* transform = nullptr;
    Vec3 start, end, endAbsolute;
    float power = 1;
    int jumps = 1;
    void Begin() override {
      start = transform->position();
      endAbsolute = relative ? start + end : end;
    }
    void Apply(float eased) override {
      Vec3 p = eased == 1 ? endAbsolute : Mix(start, endAbsolute, eased);
      if (eased > 0 && eased < 1) {
        float f = eased * static_cast<float>(jumps);
        f -= std::floor(f);
        p.y += power * 4 * f * (1 - f);
      }
      transform->SetPosition(p);
    }
  };

  // DelayedCall: a tween of no length whose end is the call.
  class CallTween final : public Tween {
   public:
    std::function<void()> call;
    void Apply(float) override {
      if (complete) Fire(call);
    }
  };

  static void Bind(Tween& t, const Object* target) {
    if (target) t.SetTarget(target);
  }

  static bool Missing(const void* target, const char* what) {
    if (target) return false;
    Log::Warning(std::string("tween: ") + what + " without a target; the tween does nothing");
    return true;
  }

  // ---- sequences ----

  static void SortEntries(Sequence& s) {
    std::stable_sort(s.entries.begin(), s.entries.end(),
                     [](const Sequence::Entry& a, const Sequence::Entry& b) { return a.start < b.start; });
  }

  // Visits every entry at one timeline position, in timeline order going forwards and in reverse
  // going backwards. Answers false if a callback killed the sequence.
  static bool VisitAt(Sequence& s, float pos, bool forward, bool fire) {
    int n = static_cast<int>(s.entries.size());
    for (int k = 0; k < n && !s.killed; ++k) {
      int i = forward ? k : n - 1 - k;
      if (i >= static_cast<int>(s.entries.size())) continue;
      auto& entry = s.entries[i];
      if (!entry.tween) {
        if (!entry.fired && (forward ? entry.start <= pos : entry.start >= pos)) {
          entry.fired = true;
          if (fire) Fire(std::function<void()>(entry.callback));  // the entry may move if a callback appends
        }
        continue;
      }
      TweenPtr nested = entry.tween;  // a callback may clear the sequence
      GotoNested(*nested, pos - entry.start, fire);
    }
    return !s.killed;
  }

  // Moves the timeline from its current position to `to`, stopping at each entry's start and end
  // on the way so callbacks and completions come in time order even across a long frame.
  static void MoveTo(Sequence& s, float to, bool fire) {
    float from = s.position;
    bool forward = to >= from;
    std::vector<float> stops;
    for (auto& entry : s.entries) {
      float a = entry.start;
      float b = entry.tween ? a + entry.tween->delay : a;  // where it really starts
      float c = entry.tween ? a + Span(*entry.tween) : a;
      for (float x : {a, b, c})
        if (forward ? (x > from && x < to) : (x < from && x > to)) stops.push_back(x);
    }
    if (forward)
      std::sort(stops.begin(), stops.end());
    else
      std::sort(stops.begin(), stops.end(), std::greater<float>());
    stops.push_back(to);
    for (float stop : stops) {
      s.position = stop;
      if (!VisitAt(s, stop, forward, fire)) return;
    }
  }

  static void ResetFired(Sequence& s) {
    for (auto& entry : s.entries) entry.fired = false;
  }

  // Back to the very start without callbacks: nested tweens show their start values again.
  static void RewindSequence(Sequence& s) {
    if (s.lastPass < 0) return;
    MoveTo(s, 0, false);
    ResetFired(s);
    s.position = 0;
    s.lastPass = -1;
  }

  static TweenPtr Path(Transform* t, const char* what, float duration, std::function<Vec3(Transform*)> get,
                       std::function<void(Transform*, Vec3)> set,
                       std::function<void(std::vector<Vec3>&, std::vector<float>&)> path, bool smooth) {
    auto tween = std::make_shared<OffsetPathTween>();
    tween->duration = std::max(0.f, duration);
    tween->smoothSegments = smooth;
    if (!Missing(t, what)) {
      tween->get = [t, get] { return get(t); };
      tween->set = [t, set](Vec3 v) { set(t, v); };
      tween->makePath = std::move(path);
      Bind(*tween, t);
    }
    return Register(tween);
  }

  static TweenPtr NewJump(Transform* t, Vec3 end, float jumpPower, int numJumps, float duration) {
    if (Missing(t, "Jump")) return MakeValue<Vec3>(nullptr, nullptr, end, duration);
    auto tween = std::make_shared<JumpTween>();
    tween->transform = t;
    tween->end = end;
    tween->power = jumpPower;
    tween->jumps = std::max(1, numJumps);
    tween->duration = std::max(0.f, duration);
    Bind(*tween, t);
    return Register(tween);
  }

  static SequencePtr NewSequence() {
    auto s = std::make_shared<eng::Sequence>();
    s->ease = Ease::Linear;  // a sequence's ease shapes its whole timeline: none unless asked
    return Register(s);
  }

  static TweenPtr NewDelayedCall(float delay, std::function<void()> call, bool ignoreTimeScale) {
    auto t = std::make_shared<CallTween>();
    t->call = std::move(call);
    t->delay = std::max(0.f, delay);
    t->realTime = ignoreTimeScale;
    t->ease = Ease::Linear;
    return Register(t);
  }

  template <class Match>
  static int KillWhere(Match match, bool complete) {
    auto& tweens = TheManager().tweens;
    ++TheManager().walking;
    // Only the tweens present now: completing one may create others.
    size_t n = tweens.size();
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
      TweenPtr t = tweens[i];
      if (!t || t->killed || t->inSequence || !match(*t)) continue;
      t->Kill(complete);
      ++count;
    }
    --TheManager().walking;
    // Outside the frame's walk the dead can go at once (and free what their callbacks hold).
    TheManager().Compact();
    return count;
  }

  static bool Targets(const Tween& t, const Object* target) {
    if (!target || !t.hasTarget) return false;
    auto strong = t.target.lock();
    return strong.get() == target;
  }

  static int KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const Tween& t) { return Targets(t, target); }, complete);
  }
  static int KillId(const std::string& id, bool complete) {
    return KillWhere([&id](const Tween& t) { return t.id == id; }, complete);
  }
  static int KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
  }

  static bool IsTweening(const Object* target) {
    for (auto& t : TheManager().tweens)
      if (!t->killed && !t->inSequence && Targets(*t, target) && !TargetDead(*t)) return true;
    return false;
  }

  static int ActiveCount() {
    int count = 0;
    for (auto& t : TheManager().tweens)
      if (!t->killed && !t->inSequence) ++count;
    return count;
  }

  static void UpdateAll(float scaledDelta, float realDelta) {
    auto& m = TheManager();
    if (m.updating) {
      Log::Warning("tween: Tweens::Update called from inside a tween callback; ignored");
      return;
    }
    m.updating = true;
    ++m.walking;
    // Tweens made during the walk are appended and wait for the next frame. The vector may grow
    // (and move) while callbacks run, so it is indexed afresh each time; nothing leaves it until
    // the walk is over, so the tween itself stays alive.
    size_t n = m.tweens.size();
    for (size_t i = 0; i < n; ++i) {
      Tween* t = m.tweens[i].get();
      if (t->killed || t->inSequence) continue;
      t->Advance(scaledDelta, realDelta);
    }
    m.updating = false;
    --m.walking;
    m.Compact();
  }
};

}  // namespace detail

using R = detail::TweenRunner;

// ---- Tween ----

TweenPtr Tween::SetEase(Ease e, float o) {
  ease = e;
  overshoot = o;
  return shared_from_this();
}
TweenPtr Tween::SetDelay(float seconds) {
  delay = std::max(0.f, seconds);
  return shared_from_this();
}
TweenPtr Tween::SetLoops(int count, LoopType type) {
  loops = count < 0 ? -1 : count;
  loopType = type;
  return shared_from_this();
}
TweenPtr Tween::SetUpdate(bool ignoreTimeScale) {
  realTime = ignoreTimeScale;
  return shared_from_this();
}
TweenPtr Tween::SetId(const std::string& value) {
  id = value;
  return shared_from_this();
}
TweenPtr Tween::SetTarget(const Object* object) {
  target.reset();
  hasTarget = false;
  if (!object) return shared_from_this();
  target = object->weak_from_this();
  if (target.expired()) {
    // Only objects the engine owns can be watched for their end; a bare one cannot bind.
    Log::Warning("tween: target is not owned by the object system; not bound");
    return shared_from_this();
  }
  hasTarget = true;
  return shared_from_this();
}
TweenPtr Tween::SetRelative(bool value) {
  relative = value;
  return shared_from_this();
}
TweenPtr Tween::From() {
  if (fromMode || started) return shared_from_this();
  fromMode = true;
  ApplyFromFlip();
  return shared_from_this();
}
TweenPtr Tween::SetAutoKill(bool value) {
  autoKill = value;
  return shared_from_this();
}
TweenPtr Tween::OnStart(std::function<void()> callback) {
  onStart = std::move(callback);
  return shared_from_this();
}
TweenPtr Tween::OnUpdate(std::function<void()> callback) {
  onUpdate = std::move(callback);
  return shared_from_this();
}
TweenPtr Tween::OnComplete(std::function<void()> callback) {
  onComplete = std::move(callback);
  return shared_from_this();
}
TweenPtr Tween::OnKill(std::function<void()> callback) {
  onKill = std::move(callback);
  return shared_from_this();
}

void Tween::Kill(bool completeFirst) {
  if (killed) return;
  auto self = weak_from_this().lock();  // callbacks may drop the last outside reference
  if (completeFirst && !complete) {
    R::JumpToEnd(*this);
    if (killed) return;
  }
  R::KillNow(*this, true);
}

void Tween::Complete() {
  if (killed || complete) return;
  auto self = weak_from_this().lock();
  R::JumpToEnd(*this);
  if (complete && autoKill && !killed) R::KillNow(*this, true);
}

void Tween::Pause() { paused = true; }
void Tween::Play() { paused = false; }

void Tween::Restart() {
  if (killed) return;
  // Start values read once stay: a restart replays the same run, after the delay again.
  if (!RewindTimeline(false) && started) R::ApplyAt(*this, 0, 0);
  elapsed = 0;
  completedLoops = 0;
  complete = false;
  paused = false;
  delayElapsed = 0;
}

void Tween::ApplyPass(int pass, float eased) {
  if (loopType == LoopType::Incremental && pass > 0) eased += static_cast<float>(pass);
  Apply(eased);
}

bool Tween::IsActive() const { return !killed; }
bool Tween::IsPlaying() const { return !killed && !paused && !complete; }
bool Tween::IsComplete() const { return complete; }

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return duration;
  if (R::InfiniteLoops(*this)) return std::numeric_limits<float>::infinity();
  return duration * static_cast<float>(R::LoopCount(*this));
}

float Tween::Elapsed() const {
  if (complete && !R::InfiniteLoops(*this)) return Duration(true);
  return static_cast<float>(completedLoops) * duration + elapsed;
}

bool Tween::Advance(float scaledDelta, float realDelta) {
  if (killed) return false;
  if (R::TargetDead(*this)) {
    R::KillNow(*this, false);  // silently: the object it would write to is gone
    return false;
  }
  if (paused || complete) return true;
  float dt = std::max(0.f, realTime ? realDelta : scaledDelta);
  bool restarted = started && delayElapsed < delay;  // Restart() waits the delay again
  if (!started || restarted) {
    delayElapsed += dt;
    if (delayElapsed < delay) return true;
    dt = delayElapsed - delay;
    if (restarted)
      delayElapsed = delay;
    else
      R::StartNow(*this, true);
    if (killed) return false;
    if (paused || complete) return true;
  }
  elapsed += dt;
  bool finished = false;
  if (duration <= 0) {
    finished = true;
  } else {
    int count = R::LoopCount(*this);
    while (elapsed >= duration) {
      if (count > 0 && completedLoops + 1 >= count) {
        finished = true;
        break;
      }
      ++completedLoops;
      elapsed -= duration;
    }
  }
  if (finished) {
    R::Finish(*this);
  } else {
    R::ApplyAt(*this, completedLoops, elapsed / duration);
    if (!killed) R::Fire(onUpdate);
  }
  return !killed;
}

// ---- Sequence ----

SequencePtr Sequence::Append(TweenPtr tween) {
  if (ease == Ease::Unset) ease = Ease::Linear;
  if (!tween) return Self(shared_from_this());
  lastAppendStart = cursor;
  Insert(cursor, std::move(tween));
  return Self(shared_from_this());
}

SequencePtr Sequence::Join(TweenPtr tween) {
  if (ease == Ease::Unset) ease = Ease::Linear;
  if (!tween) return Self(shared_from_this());
  Insert(lastAppendStart, std::move(tween));
  return Self(shared_from_this());
}

SequencePtr Sequence::Insert(float atTime, TweenPtr tween) {
  if (ease == Ease::Unset) ease = Ease::Linear;
  if (!tween) return Self(shared_from_this());
  if (tween.get() == this || tween->inSequence) {
    Log::Warning("tween: a tween can sit in one sequence only, once");
    return Self(shared_from_this());
  }
  atTime = std::max(0.f, atTime);
  tween->inSequence = true;  // the manager drops it; this sequence drives it now
  Entry entry;
  entry.start = atTime;
  entry.tween = tween;
  entries.push_back(std::move(entry));
  cursor = std::max(cursor, atTime + R::Span(*tween));
  duration = cursor;
  R::SortEntries(*this);
  return Self(shared_from_this());
}

SequencePtr Sequence::AppendInterval(float seconds) {
  if (ease == Ease::Unset) ease = Ease::Linear;
  lastAppendStart = cursor;
  cursor += std::max(0.f, seconds);
  duration = cursor;
  return Self(shared_from_this());
}

SequencePtr Sequence::PrependInterval(float seconds) {
  if (ease == Ease::Unset) ease = Ease::Linear;
  seconds = std::max(0.f, seconds);
  for (auto& entry : entries) entry.start += seconds;
  lastAppendStart += seconds;
  cursor += seconds;
  duration = cursor;
  return Self(shared_from_this());
}

SequencePtr Sequence::AppendCallback(std::function<void()> callback) {
  if (ease == Ease::Unset) ease = Ease::Linear;
  lastAppendStart = cursor;
  return InsertCallback(cursor, std::move(callback));
}

SequencePtr Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  if (ease == Ease::Unset) ease = Ease::Linear;
  Entry entry;
  entry.start = std::max(0.f, atTime);
  entry.callback = std::move(callback);
  entries.push_back(std::move(entry));
  cursor = std::max(cursor, entries.back().start);
  duration = cursor;
  R::SortEntries(*this);
  return Self(shared_from_this());
}

void Sequence::Apply(float eased) {
  auto self = weak_from_this().lock();
  float to = std::clamp(eased, 0.f, 1.f) * duration;
  int pass = R::CurrentPass(*this);
  if (lastPass >= 0 && pass != lastPass) {
    // A new loop pass: finish the old one where it was heading, then, unless yoyo turns
    // round, rewind to the start without callbacks.
    bool wasBackward = loopType == LoopType::Yoyo && lastPass % 2 == 1;
    R::MoveTo(*this, wasBackward ? 0 : duration, true);
    if (killed) return;
    if (loopType != LoopType::Yoyo) R::MoveTo(*this, 0, false);
    R::ResetFired(*this);
  }
  lastPass = pass;
  R::MoveTo(*this, to, true);
}

void Sequence::ApplyPass(int, float eased) { Apply(eased); }

bool Sequence::RewindTimeline(bool onlyIfPlayed) {
  if (onlyIfPlayed && position <= 0) return false;
  R::RewindSequence(*this);
  return true;
}

void Sequence::KillInner() {
  for (auto& entry : entries)
    if (entry.tween) entry.tween->killed = true;
}

bool Sequence::Advance(float scaledDelta, float realDelta) {
  if (ease == Ease::Unset) ease = Ease::Linear;
  return Tween::Advance(scaledDelta, realDelta);
}

// ---- the manager and the helpers ----

namespace Tweens {

void SetDefaultEase(Ease ease) { R::TheManager().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }
Ease DefaultEase() { return R::TheManager().defaultEase; }

TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return R::MakeValue<float>(std::move(get), std::move(set), end, duration);
}
TweenPtr To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
  return R::MakeValue<Vec2>(std::move(get), std::move(set), end, duration);
}
TweenPtr To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  return R::MakeValue<Vec3>(std::move(get), std::move(set), end, duration);
}
TweenPtr To(std::function<eng::Color()> get, std::function<void(eng::Color)> set, eng::Color end,
            float duration) {
  return R::MakeValue<eng::Color>(std::move(get), std::move(set), end, duration);
}

TweenPtr Value(float from, float to, float duration, std::function<void(float)> set) {
  auto t = R::MakeValue<float>(nullptr, std::move(set), to, duration);
  t->start = from;
  t->startFixed = true;
  return t;
}

namespace {

// A value tween bound to a component: a no-op tween (with a warning) when the component is null.
template <class T, class C, class Get, class Set>
TweenPtr Bound(C* c, const char* what, T end, float duration, Get get, Set set) {
  if (R::Missing(c, what)) return R::MakeValue<T>(nullptr, nullptr, end, duration);
  auto t = R::MakeValue<T>([c, get] { return get(c); }, [c, set](T v) { set(c, v); }, end, duration);
  R::Bind(*t, c);
  return t;
}

Vec3 GetPosition(Transform* t) { return t->position(); }
void SetPosition(Transform* t, Vec3 v) { t->SetPosition(v); }
Vec3 GetLocalPosition(Transform* t) { return t->localPosition(); }
void SetLocalPosition(Transform* t, Vec3 v) { t->SetLocalPosition(v); }
Vec3 GetScale(Transform* t) { return t->localScale(); }
void SetScale(Transform* t, Vec3 v) { t->SetLocalScale(v); }
Vec3 GetRotation(Transform* t) { return {t->localRotation(), 0, 0}; }
void SetRotation(Transform* t, Vec3 v) { t->SetLocalRotation(v.x); }

}  // namespace

TweenPtr Move(Transform* t, Vec3 end, float duration) {
  return Bound<Vec3>(t, "Move", end, duration, GetPosition, SetPosition);
}
TweenPtr MoveX(Transform* t, float end, float duration) {
  return Bound<float>(
      t, "MoveX", end, duration, [](Transform* c) { return c->position().x; },
      [](Transform* c, float v) {
        Vec3 p = c->position();
        p.x = v;
        c->SetPosition(p);
      });
}
TweenPtr MoveY(Transform* t, float end, float duration) {
  return Bound<float>(
      t, "MoveY", end, duration, [](Transform* c) { return c->position().y; },
      [](Transform* c, float v) {
        Vec3 p = c->position();
        p.y = v;
        c->SetPosition(p);
      });
}
TweenPtr LocalMove(Transform* t, Vec3 end, float duration) {
  return Bound<Vec3>(t, "LocalMove", end, duration, GetLocalPosition, SetLocalPosition);
}
TweenPtr LocalMoveX(Transform* t, float end, float duration) {
  return Bound<float>(
      t, "LocalMoveX", end, duration, [](Transform* c) { return c->localPosition().x; },
      [](Transform* c, float v) {
        Vec3 p = c->localPosition();
        p.x = v;
        c->SetLocalPosition(p);
      });
}
TweenPtr LocalMoveY(Transform* t, float end, float duration) {
  return Bound<float>(
      t, "LocalMoveY", end, duration, [](Transform* c) { return c->localPosition().y; },
      [](Transform* c, float v) {
        Vec3 p = c->localPosition();
        p.y = v;
        c->SetLocalPosition(p);
      });
}
TweenPtr AnchorPos(RectTransform* t, Vec2 end, float duration) {
  return Bound<Vec2>(
      t, "AnchorPos", end, duration, [](RectTransform* c) { return c->anchoredPosition; },
      [](RectTransform* c, Vec2 v) { c->anchoredPosition = v; });
}
TweenPtr AnchorPosX(RectTransform* t, float end, float duration) {
  return Bound<float>(
      t, "AnchorPosX", end, duration, [](RectTransform* c) { return c->anchoredPosition.x; },
      [](RectTransform* c, float v) { c->anchoredPosition.x = v; });
}
TweenPtr AnchorPosY(RectTransform* t, float end, float duration) {
  return Bound<float>(
      t, "AnchorPosY", end, duration, [](RectTransform* c) { return c->anchoredPosition.y; },
      [](RectTransform* c, float v) { c->anchoredPosition.y = v; });
}
TweenPtr SizeDelta(RectTransform* t, Vec2 end, float duration) {
  return Bound<Vec2>(
      t, "SizeDelta", end, duration, [](RectTransform* c) { return c->sizeDelta; },
      [](RectTransform* c, Vec2 v) { c->sizeDelta = v; });
}
TweenPtr Scale(Transform* t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }
TweenPtr Scale(Transform* t, Vec3 end, float duration) {
  return Bound<Vec3>(t, "Scale", end, duration, GetScale, SetScale);
}
TweenPtr ScaleX(Transform* t, float end, float duration) {
  return Bound<float>(
      t, "ScaleX", end, duration, [](Transform* c) { return c->localScale().x; },
      [](Transform* c, float v) {
        Vec3 s = c->localScale();
        s.x = v;
        c->SetLocalScale(s);
      });
}
TweenPtr ScaleY(Transform* t, float end, float duration) {
  return Bound<float>(
      t, "ScaleY", end, duration, [](Transform* c) { return c->localScale().y; },
      [](Transform* c, float v) {
        Vec3 s = c->localScale();
        s.y = v;
        c->SetLocalScale(s);
      });
}
// Angles tween as plain numbers: 350 to 10 turns back through 180, as the caller wrote it.
TweenPtr Rotate(Transform* t, float endDegrees, float duration) {
  return Bound<float>(
      t, "Rotate", endDegrees, duration, [](Transform* c) { return c->rotation(); },
      [](Transform* c, float v) { c->SetRotation(v); });
}
TweenPtr LocalRotate(Transform* t, float endDegrees, float duration) {
  return Bound<float>(
      t, "LocalRotate", endDegrees, duration, [](Transform* c) { return c->localRotation(); },
      [](Transform* c, float v) { c->SetLocalRotation(v); });
}

TweenPtr PunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return R::Path(t, "PunchScale", duration, GetScale, SetScale,
                 R::PunchPath(duration, punch, vibrato, elasticity), true);
}
TweenPtr PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return R::Path(t, "PunchPosition", duration, GetLocalPosition, SetLocalPosition,
                 R::PunchPath(duration, punch, vibrato, elasticity), true);
}
TweenPtr PunchRotation(Transform* t, float punchDegrees, float duration, int vibrato, float elasticity) {
  return R::Path(t, "PunchRotation", duration, GetRotation, SetRotation,
                 R::PunchPath(duration, {punchDegrees, 0, 0}, vibrato, elasticity), true);
}
TweenPtr ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato, float randomness,
                       bool fadeOut) {
  return R::Path(t, "ShakePosition", duration, GetLocalPosition, SetLocalPosition,
                 R::ShakePath(duration, strength, vibrato, randomness, fadeOut), false);
}
TweenPtr ShakeScale(Transform* t, float duration, Vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
  return R::Path(t, "ShakeScale", duration, GetScale, SetScale,
                 R::ShakePath(duration, strength, vibrato, randomness, fadeOut), false);
}
TweenPtr ShakeRotation(Transform* t, float duration, float strengthDegrees, int vibrato, float randomness,
                       bool fadeOut) {
  // One axis: the x of the path carries the angle; its y is dropped.
  return R::Path(t, "ShakeRotation", duration, GetRotation, SetRotation,
                 R::ShakePath(duration, {strengthDegrees, 0, 0}, vibrato, randomness, fadeOut), false);
}

TweenPtr Jump(Transform* t, Vec3 end, float jumpPower, int numJumps, float duration) {
  return R::NewJump(t, end, jumpPower, numJumps, duration);
}

TweenPtr Color(SpriteRenderer* r, eng::Color end, float duration) {
  return Bound<eng::Color>(
      r, "Color", end, duration, [](SpriteRenderer* c) { return c->color; },
      [](SpriteRenderer* c, eng::Color v) { c->color = v; });
}
TweenPtr Fade(SpriteRenderer* r, float endAlpha, float duration) {
  return Bound<float>(
      r, "Fade", endAlpha, duration, [](SpriteRenderer* c) { return c->color.a; },
      [](SpriteRenderer* c, float v) { c->color.a = v; });
}
TweenPtr Color(Graphic* g, eng::Color end, float duration) {
  return Bound<eng::Color>(
      g, "Color", end, duration, [](Graphic* c) { return c->color; },
      [](Graphic* c, eng::Color v) { c->color = v; });
}
TweenPtr Fade(Graphic* g, float endAlpha, float duration) {
  return Bound<float>(
      g, "Fade", endAlpha, duration, [](Graphic* c) { return c->color.a; },
      [](Graphic* c, float v) { c->color.a = v; });
}
TweenPtr Fade(CanvasGroup* g, float endAlpha, float duration) {
  return Bound<float>(
      g, "Fade", endAlpha, duration, [](CanvasGroup* c) { return c->alpha; },
      [](CanvasGroup* c, float v) { c->alpha = v; });
}
TweenPtr FillAmount(Image* image, float end, float duration) {
  return Bound<float>(
      image, "FillAmount", end, duration, [](Image* c) { return c->fillAmount; },
      [](Image* c, float v) { c->fillAmount = std::clamp(v, 0.f, 1.f); });
}
TweenPtr OrthoSize(Camera* camera, float end, float duration) {
  return Bound<float>(
      camera, "OrthoSize", end, duration, [](Camera* c) { return c->orthographicSize; },
      [](Camera* c, float v) { c->orthographicSize = v; });
}

SequencePtr Sequence() { return R::NewSequence(); }

TweenPtr DelayedCall(float delay, std::function<void()> call, bool ignoreTimeScale) {
  return R::NewDelayedCall(delay, std::move(call), ignoreTimeScale);
}

int Kill(const Object* target, bool complete) { return R::KillTarget(target, complete); }
int Kill(const std::string& id, bool complete) { return R::KillId(id, complete); }
int KillAll(bool complete) { return R::KillAll(complete); }
bool IsTweening(const Object* target) { return R::IsTweening(target); }
int ActiveCount() { return R::ActiveCount(); }
void Update(float scaledDelta, float realDelta) { R::UpdateAll(scaledDelta, realDelta); }

}  // namespace Tweens

}  // namespace eng
