// Particle emitters.
#include "platform/render.h"

namespace eng {
// Empty bodies: playing, stopping, emitting, reading and updating change nothing here, and IsAlive
// answers false in every case.
void ParticleEmitter::Play() {}
void ParticleEmitter::Stop(bool) {}
bool ParticleEmitter::IsAlive() const { return false; }
void ParticleEmitter::Emit(int) {}
void ParticleEmitter::Deserialize(const Json&, TemplateReader&) {}
void ParticleEmitter::Awake() {}
void ParticleEmitter::Update() {}
}  // namespace eng
