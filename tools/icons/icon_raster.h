#pragma once
// Draws a model into a square RGBA picture for the interface: seen along -z (the flat side of a
// sword), turned by `turnDegrees` in the picture's plane, fitted with a margin, lit from the
// upper left, with a dark outline so it reads on any panel. Rows run top-down, as PNG's do.

#include <cstdint>
#include <vector>

#include "platform/anim/model_import.h"

namespace icons {

struct IconStyle {
  int size = 128;              // [px] width and height
  int supersample = 4;         // samples per pixel along each axis
  float margin = 0.1f;         // of the size, on every side
  float turnDegrees = -45.0f;  // the model's +y ends up pointing to the upper right
  float outline = 2.0f;        // [px]
};

/// RGBA, size x size, straight (not premultiplied) alpha. Empty when the model has no triangle.
std::vector<uint8_t> DrawIcon(const engine::anim::ModelAsset& model, const IconStyle& style);

}  // namespace icons
