#pragma once
// The off-screen marker of an enemy or the boss: an image made from the owner's marker template
// on the level's "EnemyCanvas" overlay, placed each frame by the owner's WayPoint.

namespace engine {
class Object;
class World;
}  // namespace engine

namespace engine::ui {
class Canvas;
class Image;
}  // namespace engine::ui

namespace game {

/// The canvas on the level's "EnemyCanvas" object; null when the level has none.
engine::ui::Canvas* FindEnemyCanvas(engine::World& world);

/// Creates `owner`'s marker from `markerTemplate` under `canvas`, at the owner's pose, and hands
/// the marker image and its distance label (see MarkerLabel) to the owner's
/// WayPoint, if it has one. Returns the marker image; null, with nothing created, when the
/// template or the canvas is missing (the owner then plays on unmarked).
engine::ui::Image* CreateEnemyMarker(engine::Object& owner, engine::Object* markerTemplate,
                                     engine::ui::Canvas* canvas);

}  // namespace game
