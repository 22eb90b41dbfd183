#pragma once
// Internal: the interface the two renderer backends implement.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace engine {

class Renderer::Backend {
 public:
  virtual ~Backend() = default;
  virtual bool IsNull() const = 0;
  virtual void Render(World& world, const OverlayList& overlay) = 0;
  virtual void PrepareScene(World& world, const OverlayList& overlay,
                            const std::function<bool(const Object&)>& mayMove, bool warm) = 0;
  virtual void Present() = 0;
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  RenderStats stats;
};

namespace render::detail {
/// The GL ES 3.0 backend; null with one log line when it cannot start.
std::unique_ptr<Renderer::Backend> CreateGlBackend(Window& window);
}  // namespace render::detail

}  // namespace engine
