/*
 * Resolves an image's texture on demand and turns its rect into at most one quad. BuildQuads tints
 * first, then fits the rect to the sprite's ratio, and lastly cuts it to the fill, so the fill is
 * a fraction of the fitted picture.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/ui/content_path.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

TextureId LoadSprite(const std::string& spriteId) {
  if (spriteId.empty()) return 0;
  return textures::LoadPng(ContentPath(spriteId));
}

void Image::SetSprite(const std::string& spriteId) {
  sprite = spriteId;
  textureSet_ = false;
}

void Image::SetTexture(TextureId texture) {
  texture_ = texture;
  textureSet_ = true;
}

TextureId Image::Texture() {
  if (textureSet_) return texture_;
  if (sprite != loadedSprite_) {
    // Loaded once per id change; a failed load logs once and draws plain colour.
    loadedSprite_ = sprite;
    texture_ = LoadSprite(sprite);
  }
  return texture_;
}

void Image::BuildQuads(OverlayList& out, glm::vec4 tint) {
  RectTransform* rt = Rect();
  if (!rt) return;
  OverlayQuad q;
  q.color = color * tint;
  // Leaving before Texture() keeps an invisible image from loading its sprite here.
  if (q.color.a <= 0.0f) return;
  q.texture = Texture();
  ui::Rect r = rt->GetWorldRect();
  if (preserveAspect && q.texture != 0) {
    if (const TextureImage* img = textures::Get(q.texture);
        img && img->width > 0 && img->height > 0) {
      float aspect = static_cast<float>(img->width) / static_cast<float>(img->height);
      glm::vec2 size = r.Size();
      // With aspect 2, a 300x100 rect shrinks to 200x100 and a 100x100 rect to 100x50.
      if (size.x > size.y * aspect)
        size.x = size.y * aspect;
      else
        size.y = size.x / aspect;
      glm::vec2 c = r.Center();
      r = {c - size * 0.5f, c + size * 0.5f};
    }
  }
  q.min = r.min;
  q.max = r.max;
  if (type == Type::Filled) {
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (!(fill > 0.0f)) return;  // also drops NaN
    q.max.x = q.min.x + r.Width() * fill;
    // Cutting the texture along with the width crops the picture instead of squeezing it.
    q.uvMax.x = fill;
  }
  if (q.max.x <= q.min.x || q.max.y <= q.min.y) return;
  out.Add(q);
}

}  // namespace engine::ui
