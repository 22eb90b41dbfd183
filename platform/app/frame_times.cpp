/*
 * Collects frame durations and sums them up for the report. Scene-loading frames touch just
 * `worstLoad_`, so they shift neither the median nor the worst frame.
 */
#include "platform/app/frame_times.h"

#include <algorithm>

namespace engine {

void FrameTimes::Add(int64_t frame, double ms, bool loadedScene) {
  if (loadedScene) {
    worstLoad_ = std::max(worstLoad_, ms);
    return;
  }
  ms_.push_back(ms);
  // Strictly greater: of equally slow frames the earliest keeps its number. `worst_` starts at -1,
  // so even a 0 ms first frame is recorded.
  if (ms > worst_) {
    worst_ = ms;
    worstFrame_ = frame;
  }
}

std::optional<report::Fields> FrameTimes::Summary() const {
  if (ms_.empty())
    return worstLoad_ > 0.0 ? std::optional(report::Fields{{"worstLoad", worstLoad_}})
                            : std::nullopt;
  std::vector<double> sorted = ms_;
  auto at = [&](size_t rank) {
    std::nth_element(sorted.begin(), sorted.begin() + rank, sorted.end());
    return sorted[rank];
  };
  // Nearest rank: the smallest time that this share of the frames stays within.
  auto rankOf = [&](double share) {
    // Adding 0.999999 rounds up: of 10 frames, 0.95 gives 9.5, then rank 10, index 9; 0.5 gives
    // rank 5, index 4.
    size_t r = static_cast<size_t>(share * static_cast<double>(sorted.size()) + 0.999999);
    return std::clamp<size_t>(r, 1, sorted.size()) - 1;
  };
  const double median = at(rankOf(0.5));
  const double p95 = at(rankOf(0.95));
  return report::Fields{{"median", median},
                        {"p95", p95},
                        {"worst", worst_},
                        {"worstFrame", worstFrame_},
                        {"worstLoad", worstLoad_}};
}

}  // namespace engine
