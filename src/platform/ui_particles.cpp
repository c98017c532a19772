// Canvas particles: the emitter's particles in the object's own space, drawn in the canvas walk.
#include "platform/ui_particles.h"

#include "platform/log.h"
#include "platform/particle_emitter.h"
#include "platform/render_internal.h"
#include "platform/ui_internal.h"

namespace eng {

REGISTER_COMPONENT(UIParticles);

ParticleEmitter* UIParticles::emitter() const {
  return gameObject() ? gameObject()->GetComponent<ParticleEmitter>() : nullptr;
}

void UIParticles::Awake() {
  ParticleEmitter* e = emitter();
  if (!e) {
    Log::Warning("UIParticles on \"" + gameObject()->name +
                 "\" has no ParticleEmitter beside it; it draws nothing");
    return;
  }
  // In a canvas "the world" is screen pixels, where the effect's speeds and sizes (set in the
  // canvas's units) would come out at the wrong scale; the effect moves with its object instead.
  if (e->worldSpace) {
    e->worldSpace = false;
    if (!e->Particles().empty()) {
      e->Stop(true);
      e->Play();
    }
  }
}

void UIParticles::DrawUI(Renderer& renderer, float groupAlpha) {
  ParticleEmitter* e = emitter();
  if (!e || e->IsDestroyed() || !e->isActiveAndEnabled() || e->Particles().empty()) return;
  detail::g_stats.drawCalls +=
      detail::DrawParticlesLocal(renderer, *e, e->transform()->WorldMatrix(), ui::Premix(*this, groupAlpha));
  detail::g_stats.particles += static_cast<int>(e->Particles().size());
}

}  // namespace eng
