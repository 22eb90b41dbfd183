#pragma once
// The handler mixin of a click (press and release on one target); a component inherits Component
// and any of the handler mixins.

#include "platform/ui/pointer_event_data.h"

namespace engine::ui {

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
