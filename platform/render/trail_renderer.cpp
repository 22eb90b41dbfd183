#include "platform/render/trail_renderer.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/time/clock.h"

namespace engine {

void TrailRenderer::Start() {
  line_ = GetObject().GetComponent<LineRenderer>();
  if (LineRenderer* line = line_.Get()) {
    line->useWorldSpace = true;
    line->SetPositionCount(0);
  }
}

void TrailRenderer::Begin() {
  Clear();
  emitting = true;
}

void TrailRenderer::Clear() {
  samples_.clear();
  if (LineRenderer* line = line_.Get()) line->SetPositionCount(0);
}

void TrailRenderer::LateUpdate() {
  const double now = Running().Get<Clock>().GameTime();
  const float life = std::max(time, 1e-4f);
  if (emitting) {
    const glm::vec3 at = GetTransform().Position();
    // The head follows the object; it is kept as a sample of its own once far enough along.
    if (samples_.size() >= 2 &&
        glm::distance(samples_[samples_.size() - 2].position, at) < minVertexDistance) {
      samples_.back() = {at, now};
    } else {
      samples_.push_back({at, now});
    }
  }
  // Samples older than the life go, but the newest of them stays as the end of the tail, moved
  // toward its younger neighbour to where the age is exactly the life.
  size_t firstAlive = 0;
  while (firstAlive < samples_.size() && now - samples_[firstAlive].born >= life) ++firstAlive;
  if (firstAlive == samples_.size()) {
    samples_.clear();
  } else if (firstAlive > 0) {
    Sample& tail = samples_[firstAlive - 1];
    const Sample& next = samples_[firstAlive];
    const double span = next.born - tail.born;
    const double cut = now - life;
    const float t =
        span > 0.0 ? static_cast<float>(std::clamp((cut - tail.born) / span, 0.0, 1.0)) : 1.0f;
    tail = {glm::mix(tail.position, next.position, t), cut};
    samples_.erase(samples_.begin(),
                   samples_.begin() + static_cast<std::ptrdiff_t>(firstAlive - 1));
  }
  WriteLine();
}

void TrailRenderer::WriteLine() {
  LineRenderer* line = line_.Get();
  if (!line) return;
  const int count = samples_.size() >= 2 ? static_cast<int>(samples_.size()) : 0;
  line->SetPositionCount(count);
  // Newest first: the line's start is the head.
  for (int i = 0; i < count; ++i)
    line->positions[size_t(i)] = samples_[samples_.size() - 1 - i].position;
}

}  // namespace engine
