#pragma once
// The handler mixin of a press; a component inherits Component and any of the
// handler mixins.

#include "platform/ui/pointer_event_data.h"

namespace engine::ui {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
