/*
 * Bursts a chest open when it is cut and, on a bonus level, gives it a marker until then. Start
 * makes the marker and passes it to the WayPoint on the same object; GoldExplosion plays the
 * effects, pays or leaves the pay to the win, takes the chest off the result manager's list and
 * hides the marker.
 */
#include "game/economy/chest_behavior.h"

#include "game/economy/shop.h"
#include "game/flow/result_master.h"
#include "game/rules/game_rules.h"
#include "game/ui/way_point.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace game {
namespace {

// With no result manager the level counts as an ordinary one: no marker, and coins paid at the
// cut.
bool BonusLevel() {
  const ResultMaster* result = ResultMaster::Instance();
  return result && result->bonusLevel;
}

}  // namespace

void ChestBehavior::Start() {
  // Only a bonus level's chests are goals worth pointing at.
  if (!BonusLevel()) return;
  engine::World& world = GetWorld();
  if (engine::Object* canvasObject = world.FindObject("EnemyCanvas"))
    chestCanvas = canvasObject->GetComponent<engine::ui::Canvas>();
  engine::Object* markerTemplate = chestWaypointPrefab.Get();
  engine::ui::Canvas* canvas = chestCanvas.Get();
  if (!markerTemplate || !canvas) {
    engine::LogWarn("Chest '" + GetObject().name + "': no marker template or no \"EnemyCanvas\"");
    return;
  }
  const engine::Transform& at = GetTransform();
  engine::Object& marker =
      world.Instantiate(*markerTemplate, at.Position(), at.Rotation(), &canvas->GetTransform());
  chestWaypoint = marker.GetComponent<engine::ui::Image>();

  _wayPointManager = GetObject().GetComponent<WayPoint>();
  if (WayPoint* wayPoint = _wayPointManager.Get()) {
    wayPoint->img = chestWaypoint;
    wayPoint->meter = MarkerLabel(marker);
  }
}

void ChestBehavior::GoldExplosion() {
  if (engine::ParticleSystem* coins = coinParticles.Get()) coins->Play();
  engine::audio::Audio().PlayAt(burstSound, GetTransform().Position());
  engine::audio::Audio().PlayAt(coinsSound, GetTransform().Position());
  const bool bonus = BonusLevel();
  if (!bonus)
    if (Shop* shop = Shop::Instance()) shop->SmoothCoinChange(Rules().coinsPerChest);
  if (ResultMaster* result = ResultMaster::Instance()) result->RemoveChest(this);
  // Start sets this reference just on a bonus level, and not when the template or canvas was
  // missing, so the null check covers a chest that got no marker.
  if (bonus)
    if (WayPoint* wayPoint = _wayPointManager.Get()) wayPoint->Hide();
}

}  // namespace game
