#pragma once
// One pointer interaction, as the handlers receive it.

#include <glm/glm.hpp>

#include "platform/core/handle.h"

namespace engine {
class Object;
}  // namespace engine

namespace engine::ui {

/// One pointer interaction. Handlers may read it; only the event system keeps it.
struct PointerEventData {
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
  glm::vec2 pressPosition{0.0f};  // where the button went down
  glm::vec2 delta{0.0f};          // movement since the previous event
  Ref<Object> pointerPress;       // the object that took the down
  int button = 0;
};

}  // namespace engine::ui
