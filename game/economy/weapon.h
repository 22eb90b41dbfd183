#pragma once
// The swords: data assets shared by every scene for the whole run. Their ownership state is
// what the save store keeps.

#include <glm/glm.hpp>
#include <string>

#include "platform/core/handle.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

enum class OwnState : int { CanBuy = 0, Bought = 1, Equiped = 2 };

struct Weapon {
  std::string _title;                   // shown in the shop
  engine::Ref<engine::Object> _prefab;  // the model placed in the hero's hand (a template)
  int _price = 0;                       // coins
  std::string _preview;                 // shop picture (PNG id in content)
  glm::vec4 particleColor{1.0f};        // tint of this sword's cut effect
  OwnState state = OwnState::CanBuy;    // the only saved field
  glm::vec3 offset{0.0f};               // local position in the hand
  glm::vec3 rotation{0.0f};             // local Euler degrees in the hand
  glm::vec3 localScale{1.0f};
};

void RegisterEconomyAssetTypes();

}  // namespace game
