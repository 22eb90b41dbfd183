#pragma once
// The handle table's ids. Every object and component owns a slot in one handle table; deleting
// it bumps the slot's generation, so an id of it tests dead from then on.

#include <cstdint>

namespace engine {

struct HandleId {
  uint32_t slot = 0;  // 0 is the null slot
  uint32_t generation = 0;
};

namespace handles {
HandleId Allocate();
void Release(HandleId id);
bool Alive(HandleId id);
}  // namespace handles

}  // namespace engine
