#pragma once
// The chain-of-cuts counter: shows how many lunges are left.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace game {

class AlternateController;

class HUD : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> label;
  engine::Ref<game::AlternateController> AlternateController;

  void Update() override;
};

}  // namespace game
