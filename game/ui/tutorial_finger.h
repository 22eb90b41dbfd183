#pragma once
// The hand that shows a new player the gesture: loops between two world markers, or swings
// between two offsets around an interface marker, while a line's first point follows it.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/line_renderer.h"
#include "platform/time/routine.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class TutorialFinger : public engine::Component {
 public:
  // The hand's own transform is the one moved (its rect transform in the interface loop).
  glm::vec3 firstPos{0.0f};   // first offset from singleTransform's local position
  glm::vec3 secondPos{0.0f};  // second offset from singleTransform's local position
  /// True: world loop between firstTransform and secondTransform, 2 s per move; false:
  /// interface loop around singleTransform, a 1.5 s swing every second. All on game time.
  bool slideBetweenTwo = false;
  engine::Ref<engine::Object> singleTransform;
  engine::Ref<engine::Object> firstTransform;
  engine::Ref<engine::Object> secondTransform;
  engine::Ref<engine::LineRenderer> line;  // point 0 follows the hand; the others stay

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Routine Loop();
};

}  // namespace game
