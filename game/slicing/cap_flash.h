#pragma once
// The glow on a fresh half's cut face. The half's last material is its cap's (the cut face);
// for the flash it draws with a copy that glows and fades back, on the real clock so a hit-stop
// or a slow motion still shows it, to the cut material it had, which then takes its slot again
// and the flash goes.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/material.h"
#include "platform/render/mesh_renderer.h"

namespace game {

class CapFlash : public engine::Component {
 public:
  /// Lights the cap with `glow` (added to the cut material's emission) fading over `seconds`.
  void Begin(const glm::vec3& glow, float seconds);
  /// Puts the cut material back at once and goes (the half is cut again, or the glow is over).
  void Finish();
  /// How much of the glow is left, 1 to 0.
  float Strength() const { return strength_; }
  /// The cut material the cap goes back to.
  const engine::MaterialPtr& CutMaterial() const { return cut_; }

  void Update() override;

 private:
  void Apply();

  engine::Ref<engine::MeshRenderer> renderer_;
  engine::MaterialPtr cut_;   // the cap's own material
  engine::MaterialPtr glow_;  // the copy drawn while the flash lasts
  glm::vec3 colour_{0.0f};
  float seconds_ = 0.0f;  // [s] real time
  float age_ = 0.0f;      // [s] real time
  float strength_ = 0.0f;
};

}  // namespace game
