#pragma once
// Keeps the frame rate playable on weak phones: steps the render resolution down when frames
// take too long and back up when there is headroom, at most one step every 0.5 s of game time.
// All arithmetic on the scale is 32-bit float, unclamped, so ten steps down from 1 land on
// 0.49999988 and ten steps up return to exactly 1. Only the 3D picture's render target follows
// the scale; the interface keeps the screen's pixels (see platform/render/screen.h). A render
// scale held by the app (--render-scale) turns the adaptation off.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace game {

class DynamicResolution : public engine::Component {
 public:
  glm::vec2 MainRes{0.0f};
  float CurScale = 1.0f;
  float MinScale = 0.5f;
  float ScaleStep = 0.05f;
  int MinFPS = 40;
  int MaxFPS = 55;
  float MinFPSS = 0.0f;
  float MaxFPSS = 0.0f;
  float Delay = 0.0f;
  float DelayTime = 0.0f;

  void Awake() override;
  void Update() override;

 private:
  void ApplyScale();
};

}  // namespace game
