#pragma once
// Moves a marker on the "EnemyCanvas" overlay to its target's screen position (over a body, its
// label clear above the head), pins it to the screen edges when the target is off view, and
// writes the distance from the hero ("12m").

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

/// The marker's distance label: the Text on its first child that has one (a backing pill comes
/// before it, so it is drawn under the figures). Null when none has.
engine::ui::Text* MarkerLabel(engine::Object& marker);

class WayPoint : public engine::Component {
 public:
  /// The marker image, set by the owner that creates it; its centre is placed.
  engine::Ref<engine::ui::Image> img;
  /// Followed object; empty means the carrier itself (filled on the first frame).
  engine::Ref<engine::Object> target;
  /// Distance label (see MarkerLabel), set by the owner.
  engine::Ref<engine::ui::Text> meter;
  /// Added to the target's position before projecting; a target with colliders has its marker
  /// placed above their top instead. [wu]
  glm::vec3 offset{0.0f};

  void Start() override;
  void Update() override;
  /// Takes the marker off the screen, its distance label (a child of the image) with it.
  void Hide();

 private:
  engine::ui::Rect Extent();
  /// `y`, lowered until the marker's extent at (x, y) clears the top HUD.
  float BelowTopHud(const engine::ui::Rect& extent, float x, float y) const;
  // The top HUD's counters and pause button by name (several objects may share one).
  std::array<std::vector<engine::Ref<engine::ui::RectTransform>>, 3> topHud_;
  // The colliders of the target's body, gathered for bodyOf_ (inactive ones too: the enemies
  // wake after their markers are made).
  engine::Ref<engine::Object> bodyOf_;
  std::vector<engine::Ref<engine::Collider>> body_;
};

}  // namespace game
