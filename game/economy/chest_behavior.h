#pragma once
// A treasure chest. Its body is a child tagged "Chest" that carries the collider; this
// component and its WayPoint sit on the parent, which stays in the scene after the body is cut.
// A cut bursts the coins and takes the chest off the result manager's list of unbroken chests;
// an ordinary level pays its coins at once (game rules), a bonus level pays every chest with the
// win and shows each standing chest with an off-screen marker until it is cut.

#include "platform/audio/sound.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class WayPoint;

class ChestBehavior : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> coinParticles;  // the burst of coins
  engine::audio::Sound burstSound;                    // the chest breaking open
  engine::audio::Sound coinsSound;                    // its coins spilling out
  /// Marker template: an image with a child that carries the distance label.
  engine::Ref<engine::Object> chestWaypointPrefab;

  void Start() override;
  /// Called by the slicer for each cut of a "Chest" collider under this chest.
  void GoldExplosion();

  /// The marker made on a bonus level (null elsewhere).
  engine::ui::Image* Marker() const { return chestWaypoint.Get(); }

 private:
  engine::Ref<engine::ui::Image> chestWaypoint;
  engine::Ref<engine::ui::Canvas> chestCanvas;
  engine::Ref<WayPoint> _wayPointManager;
};

}  // namespace game
