#include "platform/app/draw_figures.h"

#include <algorithm>

namespace engine {

void DrawFigures::Add(int drawCalls, int triangles) {
  drawCalls_.push_back(drawCalls);
  triangles_.push_back(triangles);
}

std::optional<report::Fields> DrawFigures::Summary(std::vector<int64_t> values) {
  if (values.empty()) return std::nullopt;
  // Nearest rank, as the frame times: the smallest figure half the frames stay within.
  const size_t rank = (values.size() + 1) / 2 - 1;
  std::nth_element(values.begin(), values.begin() + rank, values.end());
  const int64_t median = values[rank];
  const int64_t worst = *std::max_element(values.begin(), values.end());
  return report::Fields{{"median", median}, {"worst", worst}};
}

}  // namespace engine
