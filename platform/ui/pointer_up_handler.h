#pragma once
// The handler mixin of a release; a component inherits Component and any of the
// handler mixins.

#include "platform/ui/pointer_event_data.h"

namespace engine::ui {

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
