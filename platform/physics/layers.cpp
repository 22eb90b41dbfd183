// The layer collision matrix, one for every physics world of an engine context (kept in it). Rows
// are symmetric bit sets.

#include <array>

#include "platform/core/engine_context.h"
#include "platform/physics/internal/physics_world_impl.h"

namespace engine::physics {
namespace {

struct LayerMatrix {
  std::array<uint32_t, kLayerCount> rows;
  uint64_t version = 1;
  LayerMatrix() { rows.fill(0xffffffffu); }
};

LayerMatrix& Matrix() { return Running().State<LayerMatrix>(); }

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

}  // namespace

void SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  LayerMatrix& m = Matrix();
  bool now = (m.rows[a] >> b) & 1u;
  if (now == collide) return;
  if (collide) {
    m.rows[a] |= 1u << b;
    m.rows[b] |= 1u << a;
  } else {
    m.rows[a] &= ~(1u << b);
    m.rows[b] &= ~(1u << a);
  }
  ++m.version;
}

bool LayersCollide(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (Matrix().rows[a] >> b) & 1u;
}

void ResetLayerCollisions() {
  LayerMatrix& m = Matrix();
  m.rows.fill(0xffffffffu);
  ++m.version;
}

namespace detail {
uint32_t LayerRow(int layer) { return ValidLayer(layer) ? Matrix().rows[layer] : 0u; }
uint64_t LayerMatrixVersion() { return Matrix().version; }
}  // namespace detail

}  // namespace engine::physics
