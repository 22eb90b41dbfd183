/*
 * Folds the enabled groups from an object up to its root into one state, starting from alpha 1 and
 * both flags true; alphas 0.5 and 0.4 give 0.2.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine::ui {

GroupState EffectiveGroupState(const Object& object) {
  GroupState s;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    for (const auto& c : t->GetObject().Components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
          g && g->Enabled() && !g->IsDestroying())
        s = s.Under(*g);
  return s;
}

}  // namespace engine::ui
