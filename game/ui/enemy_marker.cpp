/*
 * Finds the level's marker canvas and puts an enemy's marker on it. A caller passes the canvas
 * from FindEnemyCanvas to CreateEnemyMarker, which accepts null, so a level without the canvas
 * needs no check in between.
 */
#include "game/ui/enemy_marker.h"

#include "game/ui/way_point.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

engine::ui::Canvas* FindEnemyCanvas(engine::World& world) {
  engine::Object* canvasObject = world.FindObject("EnemyCanvas");
  return canvasObject ? canvasObject->GetComponent<engine::ui::Canvas>() : nullptr;
}

engine::ui::Image* CreateEnemyMarker(engine::Object& owner, engine::Object* markerTemplate,
                                     engine::ui::Canvas* canvas) {
  if (!markerTemplate || !canvas) return nullptr;
  const engine::Transform& at = owner.GetTransform();
  engine::Object& marker = owner.GetWorld().Instantiate(*markerTemplate, at.Position(),
                                                        at.Rotation(), &canvas->GetTransform());
  // Null if the marker has no Image; the WayPoint and the caller then both receive that null.
  engine::ui::Image* image = marker.GetComponent<engine::ui::Image>();
  if (WayPoint* wayPoint = owner.GetComponent<WayPoint>()) {
    wayPoint->img = image;
    wayPoint->meter = MarkerLabel(marker);
  }
  return image;
}

}  // namespace game
