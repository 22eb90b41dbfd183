/*
 * Builds a surface's navigation mesh, keeps it in `runtime_`, and decides which surface agents
 * walk on. BuildNavMesh checks the settings, collects triangles, builds a new runtime and swaps it
 * in; Activate then publishes it in the shared registry and lets the registered agents join. The
 * registry only borrows the pointer held by `runtime_`, so it must be cleared before that runtime
 * is destroyed. `serial` goes up whenever the registry's runtime is set or cleared.
 */
#include "platform/nav/nav_surface.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/nav/internal/nav_build.h"
#include "platform/nav/internal/nav_runtime.h"
#include "platform/nav/nav_agent.h"

namespace engine {
namespace nav::detail {

Registry& GetRegistry() { return Running().State<Registry>(); }

}  // namespace nav::detail

namespace {

using nav::detail::GetRegistry;
using nav::detail::NavRuntime;

nav::detail::BuildSettings SettingsOf(const NavSurface& s) {
  // The values are matched by position, so this order must follow the member order of
  // BuildSettings.
  return {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope};
}

std::string Where(const NavSurface& s) { return "NavSurface on '" + s.GetObject().name + "'"; }

// Expects `error` to be empty on entry, since the result is read from it. The negated comparisons
// also reject NaN, which a plain `<= 0` test would let through.
bool ValidSettings(const NavSurface& s, std::string& error) {
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f))
    error = "cellSize and cellHeight must be > 0";
  else if (!(s.agentHeight > 0.0f))
    error = "agentHeight must be > 0";
  else if (!(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f))
    error = "agentRadius and agentMaxClimb must be >= 0";
  else if (!(s.agentMaxSlope > 0.0f && s.agentMaxSlope < 90.0f))
    error = "agentMaxSlope must be between 0 and 90 degrees";
  return error.empty();
}

}  // namespace

NavSurface::NavSurface() = default;

NavSurface::~NavSurface() {
  // Runs for surfaces that never woke too (built on an inactive object), unlike OnDestroy.
  Deactivate();
}

bool NavSurface::BuildNavMesh() {
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  if (!ValidSettings(*this, error)) {
    LogWarn(Where(*this) + ": navigation mesh not built: " + error);
    return false;
  }
  nav::detail::Geometry g = nav::detail::CollectGeometry(GetWorld(), layers);
  if (g.tris.empty()) {
    LogWarn(Where(*this) + ": navigation mesh not built: no mesh on its layers");
    return false;
  }
  // The new runtime stays in a local until it is complete, so a failed build leaves `runtime_` and
  // the registry untouched.
  std::unique_ptr<NavRuntime> rt = nav::detail::BuildRuntime(SettingsOf(*this), g, error);
  if (!rt) {
    LogWarn(Where(*this) + ": navigation mesh not built: " + error);
    return false;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The timing goes to the debug log only, so reports of the same run stay identical.
  char buf[160];
  std::snprintf(buf, sizeof buf,
                ": navigation mesh built, %d polygons from %zu triangles of %zu meshes",
                rt->polygonCount, g.tris.size() / 3, g.meshes);
  LogInfo(Where(*this) + buf);
  std::snprintf(buf, sizeof buf, ": navigation mesh build took %.1f ms", ms);
  LogDebug(Where(*this) + buf);

  // The old crowd goes with the old mesh; agents rejoin the new one below.
  nav::detail::Registry& reg = GetRegistry();
  if (runtime_ && reg.runtime == runtime_.get()) {
    reg.runtime = nullptr;
    reg.active = nullptr;
    ++reg.serial;
  }
  runtime_ = std::move(rt);
  // A disabled surface keeps its new mesh unpublished until OnEnable activates it.
  if (IsActiveAndEnabled()) Activate();
  return true;
}

void NavSurface::RemoveNavMesh() {
  Deactivate();
  runtime_.reset();
}

bool NavSurface::HasNavMesh() const { return runtime_ != nullptr; }
int NavSurface::PolygonCount() const { return runtime_ ? runtime_->polygonCount : 0; }

int NavSurface::AgentCount() const {
  if (!runtime_) return 0;
  int n = 0;
  // getAgentCount gives the number of slots in the crowd, used or not, so only active slots are
  // counted.
  for (int i = 0; i < runtime_->crowd->getAgentCount(); ++i)
    if (runtime_->crowd->getAgent(i)->active) ++n;
  return n;
}

bool NavSurface::SamplePosition(const glm::vec3& position, float maxDistance,
                                glm::vec3* onMesh) const {
  if (!runtime_ || !(maxDistance >= 0.0f)) return false;
  const float half[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref;
  glm::vec3 p;
  if (!runtime_->FindNearest(&position.x, half, ref, &p.x)) return false;
  // The box reaches further at its corners than `maxDistance`: with 1, a point offset by (0.8,
  // 0.8, 0) lies inside the box but is about 1.13 away and is refused here.
  if (glm::distance(p, position) > maxDistance) return false;
  if (onMesh) *onMesh = p;
  return true;
}

NavSurface* NavSurface::Active() { return GetRegistry().active.Get(); }

void NavSurface::OnEnable() {
  // BuildNavMesh may already have activated this runtime; a second Activate would make the agents
  // join again.
  if (runtime_ && GetRegistry().runtime != runtime_.get()) Activate();
}

void NavSurface::OnDisable() { Deactivate(); }

void NavSurface::Activate() {
  nav::detail::Registry& reg = GetRegistry();
  // The other surface must let go before the registry is overwritten, because Deactivate does
  // nothing once the registry points to a different runtime.
  if (reg.runtime && reg.runtime != runtime_.get())
    if (NavSurface* other = reg.active.Get()) other->Deactivate();
  reg.active = this;
  reg.runtime = runtime_.get();
  ++reg.serial;
  // Join in enable order; a copy, since a join never changes the list but stay safe.
  std::vector<Ref<NavAgent>> agents = reg.agents;
  for (Ref<NavAgent>& ref : agents)
    if (NavAgent* a = ref.Get())
      if (a->IsActiveAndEnabled() && &a->GetWorld() == &GetWorld())
        a->Join(a->GetTransform().Position());
}

void NavSurface::Deactivate() {
  nav::detail::Registry& reg = GetRegistry();
  // Only the surface in use may clear the registry, so disabling or destroying a replaced one does
  // not disturb its successor.
  if (!runtime_ || reg.runtime != runtime_.get()) return;
  dtCrowd* crowd = runtime_->crowd;
  for (int i = 0; i < crowd->getAgentCount(); ++i)
    if (crowd->getAgent(i)->active) crowd->removeAgent(i);
  reg.runtime = nullptr;
  reg.active = nullptr;
  ++reg.serial;
}

}  // namespace engine
