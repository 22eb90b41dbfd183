/*
 * Forwards the public Renderer calls to a backend chosen at creation, either the GL one or a null
 * one that only counts frames. The statistics live in the backend, and Stats hands out a reference
 * to them. Screenshot is the one operation built here, on top of ReadPixels, so it works with
 * whichever backend can return pixels.
 */
#include "platform/render/renderer.h"

#include <stb_image_write.h>

#include "platform/core/log.h"
#include "platform/render/internal/renderer_backend.h"

namespace engine {
namespace {

// ReadPixels returns false here, which is what makes Screenshot fail in headless runs.
class NullBackend final : public Renderer::Backend {
 public:
  bool IsNull() const override { return true; }
  void Render(World&, const OverlayList&) override { ++stats.frames; }
  void PrepareScene(World&, const OverlayList&, const std::function<bool(const Object&)>&,
                    bool) override {}
  void Present() override {}
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

}  // namespace

Renderer::Renderer(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}
// Defined here because destroying backend_ needs the complete Backend type, which the public
// header only declares.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateNull() {
  // Uses new directly because std::make_unique can't reach the private constructor.
  return std::unique_ptr<Renderer>(new Renderer(std::make_unique<NullBackend>()));
}

std::unique_ptr<Renderer> Renderer::CreateGl(Window& window) {
  auto backend = render::detail::CreateGlBackend(window);
  if (!backend) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(backend)));
}

bool Renderer::IsNull() const { return backend_->IsNull(); }
void Renderer::Render(World& world, const OverlayList& overlay) {
  backend_->Render(world, overlay);
}
void Renderer::PrepareScene(World& world, const OverlayList& overlay,
                            const std::function<bool(const Object&)>& mayMove, bool warm) {
  backend_->PrepareScene(world, overlay, mayMove, warm);
}
void Renderer::Present() { backend_->Present(); }
const RenderStats& Renderer::Stats() const { return backend_->stats; }

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  return backend_->ReadPixels(rgba, width, height);
}

bool Renderer::Screenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    LogError("screenshot: no rendered frame to save (headless or nothing drawn yet)");
    return false;
  }
  // The flip flag is global to stb_image_write, so it is put back right after the write, before
  // the result is checked. Otherwise later writers would inherit it on both paths.
  stbi_flip_vertically_on_write(1);  // our rows run bottom-up, PNG's top-down
  int ok = stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4);
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    LogError("screenshot: cannot write '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace engine
