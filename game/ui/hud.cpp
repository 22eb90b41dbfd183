/*
 * Copies the remaining lunge count into the label every frame; if either reference is empty, the
 * old text stays.
 */
#include "game/ui/hud.h"

#include <string>

#include "game/player/alternate_controller.h"

namespace game {

void HUD::Update() {
  engine::ui::Text* text = label.Get();
  game::AlternateController* chain = AlternateController.Get();
  if (text && chain) text->SetText(std::to_string(chain->swordLungeCount));
}

}  // namespace game
