#pragma once
// Moves a marker on the "EnemyCanvas" overlay to its target's screen position, pins it to the
// screen edges when the target is off view, and writes the distance from the hero ("12m").

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace game {

class WayPoint : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> img;
  engine::Ref<engine::Object> target;
  engine::Ref<engine::ui::Text> meter;
  glm::vec3 offset{0.0f};

  void Start() override;
  void Update() override;
};

}  // namespace game
