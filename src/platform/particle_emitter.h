#pragma once
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/sprite.h"

namespace eng {

using Json = nlohmann::json;  // as in template.h; object.h only forward-declares it

// Particles: bursts and continuous emission of sprite particles.
class ParticleEmitter : public Component {
 public:
  SpritePtr sprite;
  std::vector<SpritePtr> sprites;  // random pick per particle when not empty
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool playOnAwake = true;
  bool loop = false;
  bool worldSpace = true;
  bool useUnscaledTime = false;
  bool destroyWhenDone = false;  // destroy the object when stopped and empty
  float duration = 1;
  float rateOverTime = 0;  // continuous particles per second
  int burstCount = 20;     // particles at play
  Vec2 lifetime{0.6f, 1.2f};
  Vec2 speed{2, 5};
  Vec2 size{0.1f, 0.3f};           // world units
  float angle = 90, spread = 360;  // emission direction and cone, degrees
  float gravity = 0;               // world units / s^2, down
  Vec2 angularVelocity{-180, 180};
  eng::Color startColor = eng::Color::White();
  std::vector<eng::Color> colorOverLife;  // gradient, evenly spaced keys
  std::vector<eng::Color> randomColors;   // per-particle tint pick
  Vec2 spawnArea;                         // half extents of a box to spawn from
  bool sizeOverLifeShrink = true;

  void Play();
  void Stop(bool clear = false);
  bool IsAlive() const;
  void Emit(int count);

  struct Particle {
    Vec3 position, velocity;
    float rotation = 0, angularVelocity = 0;
    float age = 0, lifetime = 1, size = 0.2f;
    eng::Color tint;
    int spriteIndex = 0;
  };
  const std::vector<Particle>& Particles() const { return particles; }
  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<Particle> particles;
  bool playing = false;
  float playTime = 0, emitAccumulator = 0;
};

}  // namespace eng
