#pragma once
// The objects split during the current dash, and the pieces those splits made. A dash asks the
// slicer to cut on every frame it lasts, and the next dash comes only after a cool-down, so a
// frame without a call ends the dash. On boss levels a split leaves its source in place;
// without this memory the source would be split again on every frame of the dash, each time
// adding two hidden halves and paying coins and rank points. A fresh piece lies where the
// plane just passed: whether the next frame's sweep still touches it would depend on the frame
// rate, so the dash that made it leaves it alone (a later dash may cut it).

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class DashSplits {
 public:
  /// A dash starts in this frame.
  void BeginDash(int64_t frame) {
    split_.clear();
    lastFrame_ = frame;
  }
  /// Called at the start of every slice call with the frame counter; true when it starts a new
  /// dash (no call or dash start in the frame before).
  bool BeginCall(int64_t frame) {
    const bool fresh = frame > lastFrame_ + 1 || frame < lastFrame_;
    if (fresh) split_.clear();
    lastFrame_ = frame;
    return fresh;
  }
  bool Contains(const engine::Object& o) const;
  void Add(engine::Object& o);

 private:
  std::vector<engine::Ref<engine::Object>> split_;
  int64_t lastFrame_ = -2;
};

}  // namespace game
