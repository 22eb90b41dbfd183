#pragma once
// CanvasGroup: opacity and input switches for an element and everything below it. Nested
// groups multiply their alpha and AND their flags; a disabled group counts for nothing.

#include "platform/core/component.h"

namespace engine {
class Object;
}  // namespace engine

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  /// Opacity multiplied into every graphic below. [0..1]
  float alpha = 1.0f;
  /// False: nothing below catches pointer rays (they pass through to what lies underneath).
  bool blocksRaycasts = true;
  /// False: buttons below do not click.
  bool interactable = true;
};

/// What the canvas groups above an element (its own object included) add up to.
struct GroupState {
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
  /// This group applied below a parent state.
  GroupState Under(const CanvasGroup& group) const {
    return {alpha * group.alpha, blocksRaycasts && group.blocksRaycasts,
            interactable && group.interactable};
  }
};
/// Walks from `object` up to the root.
GroupState EffectiveGroupState(const Object& object);

}  // namespace engine::ui
