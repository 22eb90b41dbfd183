#pragma once
// The measured wall time of each frame's work, for the report's "frameMs": the median, the
// 95th percentile, the worst and the number of the worst frame, so a run shows its hitches.
// A frame that loads a scene is a loading pause, not a hitch of play: it is kept apart, and
// the slowest of them is "worstLoad".

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/run/report.h"

namespace engine {

class FrameTimes {
 public:
  void Add(int64_t frame, double ms, bool loadedScene = false);
  size_t Count() const { return ms_.size(); }
  /// {"median", "p95", "worst", "worstFrame", "worstLoad"}; only "worstLoad" when every frame
  /// loaded a scene, nothing when no frame was measured.
  std::optional<report::Fields> Summary() const;

 private:
  std::vector<double> ms_;
  double worst_ = -1.0;
  int64_t worstFrame_ = 0;
  double worstLoad_ = 0.0;
};

}  // namespace engine
