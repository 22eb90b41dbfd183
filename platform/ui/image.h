#pragma once
// The interface's picture element: a sprite or a plain colour, whole or filled from the left.

#include <glm/glm.hpp>
#include <string>

#include "platform/render/overlay.h"
#include "platform/ui/graphic.h"

namespace engine::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Filled = 1 };

  // Designer fields.
  /// Content id of a PNG ("sprites/coin.png"); empty draws a plain colour.
  std::string sprite;
  Type type = Type::Simple;
  /// Filled only: fraction shown, from the left edge. Values outside 0..1 show empty or full.
  float fillAmount = 1.0f;
  /// Fits the sprite inside the rect with its own width-to-height ratio, centred.
  bool preserveAspect = false;

  /// Switches the picture to another content id (loaded once and cached).
  void SetSprite(const std::string& spriteId);
  /// Switches the picture to an already made texture (0 is plain white).
  void SetTexture(TextureId texture);
  TextureId Texture();

  void BuildQuads(OverlayList& out, glm::vec4 tint) override;

 private:
  std::string loadedSprite_;  // id the texture below came from
  TextureId texture_ = 0;
  bool textureSet_ = false;  // SetTexture overrides `sprite`
};

/// A sprite texture by content id, cached; 0 (plain white) with one log line when unreadable.
TextureId LoadSprite(const std::string& spriteId);

}  // namespace engine::ui
