#pragma once
// Canvas: the root of a tree of interface elements, drawn as a screen-space overlay that maps
// 1:1 to screen pixels. Canvases draw in ascending sortOrder (ties: the order they were
// switched on) and are hit-tested in the reverse order. A Canvas below another canvas is
// treated as part of the outer one.

#include <vector>

#include "platform/core/component.h"

namespace engine {
class World;
}  // namespace engine

namespace engine::ui {

class Canvas : public Component {
 public:
  /// Draw order among canvases: higher draws later (on top) and is hit first.
  int sortOrder = 0;

  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;

  /// Root canvases of `world` that are active and enabled, in draw order. Transient.
  static void RootCanvases(const World& world, std::vector<Canvas*>& out);
};

}  // namespace engine::ui
