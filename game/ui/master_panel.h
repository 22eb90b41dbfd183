#pragma once
// Menu panels toggled from buttons; opening one closes the shop.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

/// Toggles menu panels from buttons; opening one closes the shop.
class MasterPanel : public engine::Component {
 public:
  engine::Ref<engine::Object> shop;  // the shop panel's object
  /// Closes `activePanel` if it is showing, else closes the shop and opens `activePanel`.
  void EnablePanel(engine::Object& activePanel);
};

}  // namespace game
