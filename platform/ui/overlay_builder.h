#pragma once
// Turns the interface into the renderer's overlay list. CPU only: works headless.

#include <functional>

#include "platform/render/overlay.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace engine {
class World;
}

namespace engine::ui {

class Graphic;

/// Appends the quads of every active canvas in sortOrder, elements in hierarchy order,
/// canvas-group alpha multiplied in. The caller clears the list once a frame.
void BuildOverlay(World& world, OverlayList& out);

/// Visits every enabled graphic on an active object under an active canvas, in draw order,
/// with the canvas groups above it. Sliders on the way are refreshed first.
void ForEachGraphic(const World& world,
                    const std::function<void(Graphic&, const GroupState&, Canvas&)>& visit);

}  // namespace engine::ui
