#pragma once
// What the renderer drew in each frame of a run, for the report's "render" part: draw calls
// and triangles, each as the median and the worst frame. Only frames a renderer drew count,
// so a headless run without one has no such part.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/run/report.h"

namespace engine {

class DrawFigures {
 public:
  void Add(int drawCalls, int triangles);
  size_t Count() const { return drawCalls_.size(); }
  /// {"median", "worst"} of the draw calls a frame; nothing when no frame was drawn.
  std::optional<report::Fields> DrawCalls() const { return Summary(drawCalls_); }
  std::optional<report::Fields> Triangles() const { return Summary(triangles_); }

 private:
  static std::optional<report::Fields> Summary(std::vector<int64_t> values);

  std::vector<int64_t> drawCalls_;
  std::vector<int64_t> triangles_;
};

}  // namespace engine
