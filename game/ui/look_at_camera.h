#pragma once
// A billboard: faces the main camera at every physics step.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class LookAtCamera : public engine::Component {
 public:
  engine::Ref<engine::Object> mainCam;  // the main camera's object, taken on the first frame

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game
