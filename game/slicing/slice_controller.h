#pragma once
// Splits scene objects along the cut plane. Slice() takes the first collider in a box around
// the plane and deals with it by tag; CreateHull splits one object and turns its halves into
// debris (or, on boss levels, hidden parts handed to the boss).

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/core/material.h"
#include "platform/core/object.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/slicing/slice_objects.h"

namespace game {

class SliceController : public engine::Component {
 public:
  engine::MaterialPtr slicedMaterial;              // cut face of objects without a renderer
  engine::Ref<engine::Object> cutPlane;            // point, normal (forward) and search box
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> enemy;  // parts of the last enemy cut
  // `bullet` joins with the bullets.

  bool Slice(engine::LayerMask layerMask);
  std::optional<engine::slicing::SplitResult> SliceObject(engine::Object& obj, const engine::MaterialPtr& crossSectionMaterial);

 private:
  bool CreateHull(engine::Object& go);
  void AddHullComponents(engine::Object& go);
  static void Bake(engine::SkinnedMeshRenderer& renderer);
};

/// Marks cut-face materials in scenes; nothing looks for it.
class CrossSliceMaterial : public engine::Component {};

}  // namespace game
