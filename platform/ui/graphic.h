#pragma once
// Drawable interface elements: the Graphic base (colour, ray-cast target) and the Image.
// A Graphic needs a RectTransform on its object; one is added on Awake when missing.

#include <glm/glm.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/overlay.h"
#include "platform/ui/rect.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
 public:
  /// Tint multiplied into the texture; alpha included. [0..1 each]
  glm::vec4 color{1.0f};
  /// Catches pointer rays (and so blocks what lies below it).
  bool raycastTarget = true;

  void Awake() override;

  /// The element's layout; null only for a graphic whose object has no RectTransform.
  RectTransform* Rect();
  /// On-screen rect rounded to whole pixels (empty without a RectTransform).
  ui::Rect GetPixelAdjustedRect();
  /// Appends this graphic's quads; `tint` multiplies colour (canvas-group alpha, disabled tint).
  virtual void BuildQuads(OverlayList& out, glm::vec4 tint) = 0;

 private:
  Ref<RectTransform> rect_;
};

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
