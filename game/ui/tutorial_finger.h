#pragma once
// The hand that shows a new player the gesture: loops between two world markers, or swings
// between two offsets around an interface marker, while a line's first point follows it.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/render/line_renderer.h"
#include "platform/time/routine.h"

namespace game {

class TutorialFinger : public engine::Component {
 public:
  glm::vec3 firstPos{0.0f};
  glm::vec3 secondPos{0.0f};
  bool slideBetweenTwo = false;
  engine::Ref<engine::Object> singleTransform;
  engine::Ref<engine::Object> firstTransform;
  engine::Ref<engine::Object> secondTransform;
  engine::Ref<engine::LineRenderer> line;

  void Start() override;
  void Update() override;

 private:
  engine::Routine Loop();
};

}  // namespace game
