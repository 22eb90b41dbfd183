/*
 * Hands out slot and generation pairs and tells whether one is still current. Release bumps the
 * slot's generation and queues the slot for reuse, last released first: slot 5 at generation 1
 * comes back at generation 2, so the old id tests dead.
 */
#include <vector>

#include "platform/core/handle_id.h"

namespace engine::handles {
namespace {
struct Table {
  std::vector<uint32_t> generations{0};  // slot 0 stays null
  std::vector<uint32_t> freeSlots;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

HandleId Allocate() {
  Table& t = table();
  uint32_t slot;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.generations.size());
    t.generations.push_back(1);
  }
  return {slot, t.generations[slot]};
}

void Release(HandleId id) {
  Table& t = table();
  if (id.slot == 0 || id.slot >= t.generations.size()) return;
  ++t.generations[id.slot];
  t.freeSlots.push_back(id.slot);
}

bool Alive(HandleId id) {
  const Table& t = table();
  return id.slot != 0 && id.slot < t.generations.size() && t.generations[id.slot] == id.generation;
}

}  // namespace engine::handles
