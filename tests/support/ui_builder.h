#pragma once
// Interface elements built in code: a root canvas, and elements placed in screen pixels from
// their anchors, with or without an image.

#include <string>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace kestrune::testing {

/// A root canvas with its rect, drawn in `sortOrder`.
inline engine::Object& MakeCanvas(engine::World& world, const std::string& name,
                                  int sortOrder = 0) {
  engine::Object& o = world.CreateObject(name);
  o.AddComponent<engine::ui::Canvas>()->sortOrder = sortOrder;
  o.AddComponent<engine::ui::RectTransform>();
  return o;
}

/// An element under `parent`: both anchors at `anchor`, its pivot `pos` px from them.
inline engine::ui::RectTransform& MakeRect(engine::World& world, const std::string& name,
                                           engine::Object& parent, glm::vec2 anchor, glm::vec2 pos,
                                           glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
  engine::Object& o = world.CreateObject(name, &parent.GetTransform());
  auto* rt = o.AddComponent<engine::ui::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  rt->pivot = pivot;
  return *rt;
}

/// MakeRect with an Image on it.
inline engine::ui::Image& MakeImage(engine::World& world, const std::string& name,
                                    engine::Object& parent, glm::vec2 anchor, glm::vec2 pos,
                                    glm::vec2 size) {
  return *MakeRect(world, name, parent, anchor, pos, size)
              .GetObject()
              .AddComponent<engine::ui::Image>();
}

}  // namespace kestrune::testing
