// A particle effect that lives in a canvas: it is drawn where the canvas's hierarchy puts it
// (over what comes before it, under what comes after and under canvases above), in that
// canvas's units and scale. The ParticleEmitter on the same object does the simulating.
#pragma once
#include "platform/ui.h"

namespace eng {

class ParticleEmitter;

class UIParticles : public Graphic {
 public:
  // Sparkles are decoration: taps go through them to what lies below.
  UIParticles() { raycastTarget = false; }
  ParticleEmitter* emitter() const;
  void DrawUI(Renderer& renderer, float groupAlpha) override;
  bool HitTest(Vec2) const override { return false; }

 protected:
  void Awake() override;
};

}  // namespace eng
