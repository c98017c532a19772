// The edge bleed: the colour under a sticker's clear border. The asset builders store every
// picture bled (tools/bleed), so the game loads pictures as they are; tests check the shipped
// ones with the same function.
#pragma once
#include <cstddef>

struct SDL_Surface;

namespace eng {

// Fully clear pixels (alpha 0) next to a visible one, the eight around it, take the average
// colour of those visible neighbours, each channel rounded down; alpha stays 0, and clear pixels
// with no visible neighbour keep their colour. Filtering blends a sticker's edge with the texels
// just outside it; left black, as picture tools save them, those would put a dark fringe around
// every scaled sticker. Only clear pixels are written and only visible ones read, so one pass
// in place gives the result and a second pass changes nothing.
// RGBA32 surfaces only (anything else is left alone). Answers how many pixels changed colour.
size_t BleedIntoClearPixels(SDL_Surface* surface);

}  // namespace eng
