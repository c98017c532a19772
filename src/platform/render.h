// 2D rendering: textures, sprites, sprite renderers, masks, the orthographic camera,
// particles and the named-animation player. World units are 100 pixels each by default.
// Each class lives in the header of its name; this one gathers them for callers that draw.
#pragma once
#include "platform/animation_player.h"
#include "platform/camera.h"
#include "platform/particle_emitter.h"
#include "platform/rect_mask.h"
#include "platform/render_system.h"
#include "platform/renderer.h"
#include "platform/sorting_layers.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"
#include "platform/texture.h"
#include "platform/tween.h"
