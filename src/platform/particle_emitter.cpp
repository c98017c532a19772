// Particle emitters: bursts at play, continuous emission, colour over life, gravity, spin.
// Every random pick goes through eng::Random so a seeded run sparkles the same each time.
#include "platform/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/render_internal.h"
#include "platform/template.h"
#include "platform/time.h"

namespace eng {

// Simulates sprite particles and turns them into textured quads. Play resets the run and emits the
// opening burst; Update then ages and moves the live particles, drops the expired ones and feeds
// new ones through Emit. Drawing is a separate read-only pass over the same particle list:
// DrawParticles and DrawParticlesLocal differ only in the space they hand to DrawBatches. Whether
// positions are stored in world or emitter space is settled when a particle is emitted, so Emit
// and DrawBatches must agree on worldSpace.
REGISTER_COMPONENT(ParticleEmitter);

namespace {
// A range with equal ends draws no random number, so fixing or unfixing a range shifts the later
// picks of a seeded run.
float Pick(Vec2 range) { return range.x == range.y ? range.x : Random::Range(range.x, range.y); }

// Keys are spread evenly over 0..1. With three keys and t = 0.75, x is 1.5, so the answer is
// halfway between keys 1 and 2.
eng::Color Gradient(const std::vector<eng::Color>& keys, float t) {
  if (keys.empty()) return eng::Color::White();
  if (keys.size() == 1) return keys[0];
  float x = Mathf::Clamp01(t) * static_cast<float>(keys.size() - 1);
  // At t = 1 x equals the last index; holding i one lower keeps keys[i + 1] in range and the blend
  // factor becomes 1, which gives the last key.
  size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
  return eng::Color::Lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
}
}  // namespace

void ParticleEmitter::Awake() {
  if (playOnAwake) Play();
}

// Restarts the clock and the fractional emission but keeps living particles, so calling it again
// adds a burst to what is already in the air.
void ParticleEmitter::Play() {
  playing = true;
  playTime = 0;
  emitAccumulator = 0;
  Emit(burstCount);
}

// Without clear, the living particles go on moving in Update until they expire, and IsAlive stays
// true until then.
void ParticleEmitter::Stop(bool clear) {
  playing = false;
  if (clear) particles.clear();
}

bool ParticleEmitter::IsAlive() const { return playing || !particles.empty(); }

// Adds particles at once whether or not the emitter is playing. The order of the random draws
// below is part of what a seed reproduces, so reordering them changes seeded runs.
void ParticleEmitter::Emit(int count) {
  if (count <= 0) return;
  Transform* t = transform();
  float baseRotation = t ? t->rotation() : 0.f;
  int spriteCount = static_cast<int>(sprites.size());
  for (int i = 0; i < count; ++i) {
    Particle p;
    Vec3 offset{spawnArea.x != 0 ? Random::Range(-spawnArea.x, spawnArea.x) : 0.f,
                spawnArea.y != 0 ? Random::Range(-spawnArea.y, spawnArea.y) : 0.f, 0};
    // Spread is the full cone: angle 90 with spread 60 picks directions from 60 to 120 degrees.
    float direction = angle + (spread != 0 ? Random::Range(-spread / 2, spread / 2) : 0.f);
    float s = Pick(speed);
    if (worldSpace && t) {
      // World-simulated particles are placed once and then no longer follow the emitter, so its
      // rotation has to be added to the direction here. Local ones get the rotation from the
      // emitter's matrix when drawn.
      p.position = t->TransformPoint(offset);
      direction += baseRotation;
    } else {
      p.position = offset;
    }
    float rad = direction * Mathf::Deg2Rad;
    p.velocity = {std::cos(rad) * s, std::sin(rad) * s, 0};
    // The floor keeps a zero or negative lifetime from dividing by zero when age is turned into a
    // fraction of life.
    p.lifetime = std::max(0.01f, Pick(lifetime));
    p.size = Pick(size);
    p.angularVelocity = Pick(angularVelocity);
    p.rotation = 0;
    p.tint = randomColors.empty()
                 ? eng::Color::White()
                 : randomColors[static_cast<size_t>(Random::Range(0, static_cast<int>(randomColors.size())))];
    p.spriteIndex = spriteCount > 0 ? Random::Range(0, spriteCount) : 0;
    particles.push_back(p);
  }
}

void ParticleEmitter::Update() {
  // Existing particles are moved before new ones are emitted, so a new particle stays at its spawn
  // point with age 0 until the next Update.
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  for (Particle& p : particles) {
    p.age += dt;
    // Velocity changes before position, so a frame's gravity already counts in that frame's
    // movement. For local particles, down is the emitter's own down.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  particles.erase(std::remove_if(particles.begin(), particles.end(),
                                 [](const Particle& p) { return p.age >= p.lifetime; }),
                  particles.end());
  if (playing) {
    float before = playTime;
    playTime += dt;
    // A one-time run emits only within its duration; a loop always, with a burst each cycle.
    float active = loop ? dt : std::max(0.f, std::min(playTime, duration) - before);
    // Fractions carry over between frames: at 10 per second and 0.016 s a frame each step adds
    // 0.16, so the seventh frame reaches 1.12, emits one and keeps 0.12.
    emitAccumulator += rateOverTime * active;
    int n = static_cast<int>(emitAccumulator);
    emitAccumulator -= static_cast<float>(n);
    Emit(n);
    // A long frame can span several cycles and each gets its burst: duration 1 and playTime 2.5
    // give two bursts and leave 0.5. The check for a positive duration keeps the loop from running
    // forever.
    if (loop && duration > 0)
      while (playTime >= duration) {
        playTime -= duration;
        Emit(burstCount);
      }
    if (!loop && playTime >= duration) playing = false;
  }
  // Tested last, after this frame's emission, so an emitter whose final particles have just been
  // born is not destroyed under them.
  if (destroyWhenDone && !playing && particles.empty()) eng::Destroy(gameObject());
}

void ParticleEmitter::Deserialize(const Json& f, TemplateReader& reader) {
  Component::Deserialize(f, reader);
  reader.Read(f, "sprite", sprite);
  // A list in the template replaces the current sprites. An entry that cannot be resolved is
  // reported and skipped, and the others are kept.
  if (f.contains("sprites") && f["sprites"].is_array()) {
    sprites.clear();
    for (const Json& s : f["sprites"]) {
      std::string error;
      SpritePtr sp = Sprite::FromField(s, error);
      if (!sp) {
        reader.Fail("sprites: " + error);
        continue;
      }
      sprites.push_back(sp);
    }
  }
  reader.Read(f, "sortingLayerName", sortingLayerName);
  // The short key is read after the long one, so it wins when a template gives both; the order
  // keys below work the same way.
  reader.Read(f, "sortingLayer", sortingLayerName);
  reader.Read(f, "sortingOrder", sortingOrder);
  reader.Read(f, "order", sortingOrder);
  reader.Read(f, "playOnAwake", playOnAwake);
  reader.Read(f, "loop", loop);
  reader.Read(f, "worldSpace", worldSpace);
  reader.Read(f, "useUnscaledTime", useUnscaledTime);
  reader.Read(f, "destroyWhenDone", destroyWhenDone);
  reader.Read(f, "duration", duration);
  reader.Read(f, "rateOverTime", rateOverTime);
  reader.Read(f, "burstCount", burstCount);
  reader.Read(f, "lifetime", lifetime);
  reader.Read(f, "speed", speed);
  reader.Read(f, "size", size);
  reader.Read(f, "angle", angle);
  reader.Read(f, "spread", spread);
  reader.Read(f, "gravity", gravity);
  reader.Read(f, "angularVelocity", angularVelocity);
  reader.Read(f, "startColor", startColor);
  reader.Read(f, "spawnArea", spawnArea);
  reader.Read(f, "sizeOverLifeShrink", sizeOverLifeShrink);
  // An absent key leaves the list alone, and a value that is not a list is reported without
  // clearing it. A colour that cannot be read is dropped, so gradient keys are spaced over those
  // that remain.
  auto readColors = [&](const char* key, std::vector<eng::Color>& out) {
    if (!f.contains(key)) return;
    if (!f[key].is_array()) {
      reader.Fail(std::string(key) + " must be a list of colours");
      return;
    }
    out.clear();
    for (size_t i = 0; i < f[key].size(); ++i) {
      // The reader looks values up by key, so each list element is wrapped in a one-field object
      // to pass through the same colour parsing.
      Json holder = {{"c", f[key][i]}};
      eng::Color c;
      if (reader.Read(holder, "c", c)) out.push_back(c);
    }
  };
  readColors("colorOverLife", colorOverLife);
  readColors("randomColors", randomColors);
}

namespace detail {

namespace {
// One geometry call per texture. Local space (a canvas's emitter): positions, sizes and spin are
// the emitter's own, and the whole quad goes through `toScreen`, so a canvas's scale sizes the
// particles as it sizes everything else in it. World space: positions in the world (or in the
// emitter's space when it is not world-simulated), sizes in world units, through `toScreen`.
int DrawBatches(Renderer& renderer, const ParticleEmitter& e, const Transform::Affine& toScreen, bool local,
                eng::Color tint) {
  const auto& ps = e.Particles();
  if (ps.empty()) return 0;
  Transform::Affine emitterSpace;
  // Needed only for particles stored in emitter space but drawn into the world; line by line below
  // it moves their centres, not their sizes.
  if (!local && !e.worldSpace && e.transform()) emitterSpace = e.transform()->WorldMatrix();
  struct Batch {
    Texture* texture = nullptr;
    std::vector<Renderer::Vertex> vertices;
    std::vector<int> indices;
  };
  // Batches in first-seen order, so the draw order is the same every run.
  static std::vector<Batch> batches;
  // The batches outlive the call to reuse their buffers; only the first `used` belong to this
  // emitter.
  size_t used = 0;
  auto batchFor = [&](Texture* texture) -> Batch& {
    for (size_t i = 0; i < used; ++i)
      if (batches[i].texture == texture) return batches[i];
    // Growing the list can move the batches, so a reference from an earlier call must not be kept;
    // the loop asks again for each particle.
    if (used == batches.size()) batches.emplace_back();
    Batch& b = batches[used++];
    b.texture = texture;
    b.vertices.clear();
    b.indices.clear();
    return b;
  };
  for (const auto& p : ps) {
    const Sprite* sprite = nullptr;
    if (!e.sprites.empty())
      sprite =
          e.sprites[static_cast<size_t>(std::clamp(p.spriteIndex, 0, static_cast<int>(e.sprites.size()) - 1))]
              .get();
    else
      sprite = e.sprite.get();
    // Fraction of life spent, 0 at birth and 1 at the end; it drives both the shrinking and the
    // gradient.
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1.f;
    float s = e.sizeOverLifeShrink ? p.size * (1.f - t) : p.size;
    if (s <= 0) continue;
    eng::Color color = e.startColor * p.tint * tint;
    if (!e.colorOverLife.empty()) color = color * Gradient(e.colorOverLife, t);
    if (color.a <= 0) continue;
    // Width is the size; the height keeps the sprite's shape.
    float hw = s * 0.5f, hh = s * 0.5f;
    float u0 = 0, v0 = 1, u1 = 1, v1 = 0;
    Texture* texture = nullptr;
    if (sprite && sprite->texture && sprite->rect.w > 0) {
      texture = sprite->texture.get();
      // For a sprite 64 by 32 pixels and size 0.2, hw is 0.1 and hh becomes 0.05.
      hh = hw * sprite->rect.h / sprite->rect.w;
      float tw = static_cast<float>(std::max(1, texture->width)),
            th = static_cast<float>(std::max(1, texture->height));
      u0 = sprite->rect.x / tw;
      u1 = (sprite->rect.x + sprite->rect.w) / tw;
      v1 = sprite->rect.y / th;
      v0 = (sprite->rect.y + sprite->rect.h) / th;
    }
    Vec3 centre = local || e.worldSpace ? p.position : emitterSpace.Apply(p.position);
    float rad = p.rotation * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    Batch& b = batchFor(texture);
    int base = static_cast<int>(b.vertices.size());
    const float cx[4] = {-hw, hw, hw, -hw}, cy[4] = {-hh, -hh, hh, hh};
    const float cu[4] = {u0, u1, u1, u0}, cv[4] = {v0, v0, v1, v1};
    for (int k = 0; k < 4; ++k) {
      // The corner is turned about the particle's centre first and only then taken to the screen.
      float wx = centre.x + cx[k] * cs - cy[k] * sn, wy = centre.y + cx[k] * sn + cy[k] * cs;
      Vec3 screen = toScreen.Apply({wx, wy, 0});
      b.vertices.push_back({{screen.x, screen.y}, color, {cu[k], cv[k]}});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
  }
  int calls = 0;
  for (size_t i = 0; i < used; ++i) {
    Batch& b = batches[i];
    renderer.DrawGeometry(b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                          static_cast<int>(b.indices.size()));
    // The list is static, so the pointer is dropped to avoid holding on to a texture that may be
    // gone by the next call.
    b.texture = nullptr;
    ++calls;
  }
  return calls;
}
}  // namespace

int DrawParticles(Renderer& renderer, const ParticleEmitter& e, const Transform::Affine& worldToScreen) {
  return DrawBatches(renderer, e, worldToScreen, false, eng::Color::White());
}

int DrawParticlesLocal(Renderer& renderer, const ParticleEmitter& e, const Transform::Affine& localToScreen,
                       eng::Color tint) {
  return DrawBatches(renderer, e, localToScreen, true, tint);
}

}  // namespace detail
}  // namespace eng
