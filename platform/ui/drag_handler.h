#pragma once
// The handler mixin of a drag; a component inherits Component and any of the
// handler mixins.

#include "platform/ui/pointer_event_data.h"

namespace engine::ui {

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
