#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/nav/internal/nav_runtime.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_system.h"

namespace engine {
namespace {

using nav::detail::GetRegistry;
using nav::detail::NavRuntime;
using nav::detail::Registry;

// Where an agent may stand: within 2 wu across and 3 wu up or down of the mesh.
constexpr float kPlaceHalfExtents[3] = {2.0f, 3.0f, 2.0f};
// Destinations are searched more widely: the target is often a jumping or dashing hero.
constexpr float kTargetHalfExtents[3] = {4.0f, 8.0f, 4.0f};
// The crowd integrates explicitly; long frames (up to 1/3 s) are split so avoidance and
// collision stay stable.
constexpr float kMaxStep = 1.0f / 20.0f;
// An agent that could not join tries again once it has moved this far. [Units: wu]
constexpr float kRetryDistance = 0.05f;
// Moves of the object bigger than this are teleports: the agent rejoins instead of sliding
// along the surface. [Units: wu]
constexpr float kFollowDistance = 1.0f;

std::string Str(const glm::vec3& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

glm::vec3 Vec(const float* p) { return {p[0], p[1], p[2]}; }

dtCrowdAgentParams MakeParams(const NavAgent& a, float maxSpeed) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(maxSpeed, 0.0f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

bool Pending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// ---- Membership ----

bool NavAgent::Joined() const {
  const Registry& reg = GetRegistry();
  return crowdIndex_ >= 0 && serial_ == reg.serial && reg.runtime;
}

// On failure the agent stays as it was (on the mesh or not).
bool NavAgent::Join(const glm::vec3& position) {
  Registry& reg = GetRegistry();
  NavRuntime* rt = reg.runtime;
  NavSurface* surface = reg.active.Get();
  if (!rt || !surface || &surface->GetWorld() != &GetWorld()) return false;
  lastTry_ = position;
  dtPolyRef ref;
  glm::vec3 p;
  if (!rt->FindNearest(&position.x, kPlaceHalfExtents, ref, &p.x)) {
    if (!offMeshLogged_)
      LogWarn(ToString() + ": no navigation mesh near " + Str(position) + "; it cannot move");
    offMeshLogged_ = true;
    return false;
  }
  Leave();
  const dtCrowdAgentParams params = MakeParams(*this, stopped_ ? 0.0f : speed);
  const int index = rt->crowd->addAgent(&p.x, &params);
  if (index < 0) {
    if (!offMeshLogged_)
      LogWarn(ToString() + ": the navigation crowd is full (" +
              std::to_string(nav::detail::kMaxAgents) + " agents); it cannot move");
    offMeshLogged_ = true;
    return false;
  }
  crowdIndex_ = index;
  serial_ = reg.serial;
  offMeshLogged_ = false;
  nextPosition_ = p;
  if (updatePosition) GetTransform().SetPosition(p);
  lastWritten_ = p;
  if (hasDestination_) {
    glm::vec3 tp;
    if (rt->FindNearest(&destination_.x, kTargetHalfExtents, ref, &tp.x))
      RequestTarget(ref, tp);
    else
      hasDestination_ = false;  // the new mesh has nothing there
  }
  return true;
}

void NavAgent::Leave() {
  if (Joined()) GetRegistry().runtime->crowd->removeAgent(crowdIndex_);
  crowdIndex_ = -1;
}

void NavAgent::OnEnable() {
  Registry& reg = GetRegistry();
  if (std::find(reg.agents.begin(), reg.agents.end(), this) == reg.agents.end())
    reg.agents.push_back(this);
  if (reg.runtime) Join(GetTransform().Position());
}

void NavAgent::OnDisable() {
  Leave();
  auto& list = GetRegistry().agents;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// ---- Requests ----

void NavAgent::RequestTarget(unsigned int polyRef, const glm::vec3& point) {
  NavRuntime* rt = GetRegistry().runtime;
  dtCrowdAgent* ag = rt->crowd->getEditableAgent(crowdIndex_);
  // A chased target moves a little every frame; inside the same polygon the path stays and
  // only its end moves, instead of a fresh search each frame.
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial && ag->targetRef == polyRef &&
      ag->corridor.getPathCount() > 0 &&
      ag->corridor.moveTargetPosition(&point.x, rt->query, &rt->filter)) {
    dtVcopy(ag->targetPos, ag->corridor.getTarget());
    return;
  }
  rt->crowd->requestMoveTarget(crowdIndex_, polyRef, &point.x);
}

bool NavAgent::SetDestination(const glm::vec3& target) {
  NavRuntime* rt = GetRegistry().runtime;
  if (!rt) {
    if (!offMeshLogged_) LogWarn(ToString() + ": no navigation mesh is built; it cannot move");
    offMeshLogged_ = true;
    return false;
  }
  if (!Joined() && !Join(GetTransform().Position())) return false;
  dtPolyRef ref;
  glm::vec3 p;
  if (!rt->FindNearest(&target.x, kTargetHalfExtents, ref, &p.x)) {
    if (!targetLogged_)
      LogWarn(ToString() + ": destination " + Str(target) + " is not near the navigation mesh");
    targetLogged_ = true;
    return false;
  }
  targetLogged_ = false;
  destination_ = p;
  hasDestination_ = true;
  RequestTarget(ref, p);
  return true;
}

void NavAgent::ResetPath() {
  hasDestination_ = false;
  if (Joined()) GetRegistry().runtime->crowd->resetMoveTarget(crowdIndex_);
}

void NavAgent::SetStopped(bool stopped) {
  stopped_ = stopped;
  if (stopped && Joined()) Halt();
}

void NavAgent::Halt() {
  dtCrowd* crowd = GetRegistry().runtime->crowd;
  dtCrowdAgent* ag = crowd->getEditableAgent(crowdIndex_);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  const dtCrowdAgentParams params = MakeParams(*this, 0.0f);
  crowd->updateAgentParameters(crowdIndex_, &params);
}

bool NavAgent::Warp(const glm::vec3& position) {
  if (!GetRegistry().runtime) {
    LogWarn(ToString() + ": cannot warp, no navigation mesh is built");
    return false;
  }
  offMeshLogged_ = false;  // an explicit request reports its own failure
  const bool had = hasDestination_;
  hasDestination_ = false;
  if (Join(position)) return true;
  hasDestination_ = had;
  return false;
}

// ---- State ----

bool NavAgent::IsOnNavMesh() const { return Joined(); }

bool NavAgent::HasPath() const {
  if (!hasDestination_ || !Joined()) return false;
  const unsigned char state = GetRegistry().runtime->crowd->getAgent(crowdIndex_)->targetState;
  return state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavAgent::PathPending() const {
  return hasDestination_ && Joined() &&
         Pending(GetRegistry().runtime->crowd->getAgent(crowdIndex_)->targetState);
}

float NavAgent::RemainingDistance() const {
  if (!HasPath()) return 0.0f;
  NavRuntime* rt = GetRegistry().runtime;
  const dtCrowdAgent* ag = rt->crowd->getAgent(crowdIndex_);
  glm::vec3 from = Vec(ag->npos);
  if (Pending(ag->targetState)) return glm::distance(from, destination_);
  const glm::vec3 end = Vec(ag->corridor.getTarget());
  if (ag->ncorners == 0) return glm::distance(from, end);
  float sum = 0.0f;
  // The crowd's look-ahead corners give the exact length when they reach the end.
  if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) {
    for (int i = 0; i < ag->ncorners; ++i) {
      glm::vec3 c = Vec(&ag->cornerVerts[i * 3]);
      sum += glm::distance(from, c);
      from = c;
    }
    return sum;
  }
  constexpr int kMaxCorners = 64;
  float pts[kMaxCorners * 3];
  int count = 0;
  if (dtStatusFailed(rt->query->findStraightPath(&from.x, &end.x, ag->corridor.getPath(),
                                                 ag->corridor.getPathCount(), pts, nullptr, nullptr,
                                                 &count, kMaxCorners)))
    return glm::distance(from, end);
  for (int i = 0; i < count; ++i) {
    glm::vec3 c = Vec(&pts[i * 3]);
    sum += glm::distance(from, c);
    from = c;
  }
  // A path longer than the buffer: finish with a straight line.
  return sum + glm::distance(from, end);
}

glm::vec3 NavAgent::Velocity() const {
  if (!Joined()) return glm::vec3(0.0f);
  return Vec(GetRegistry().runtime->crowd->getAgent(crowdIndex_)->vel);
}

glm::vec3 NavAgent::NextPosition() const {
  if (!Joined()) return GetTransform().Position();
  return Vec(GetRegistry().runtime->crowd->getAgent(crowdIndex_)->npos);
}

// ---- Per frame ----

// The crowd slows down only within two radii of the end, too late for an agent at full
// speed to brake, so it overshoots and comes back. Our top speed follows the speed from which
// the agent can still brake in the path left, at half its acceleration (the crowd's own
// slow-down asks for the rest); stoppingDistance shortens that path.
float NavAgent::ArrivalSpeed() const {
  if (stopped_) return 0.0f;
  if (!HasPath() || PathPending() || speed <= 0.0f) return std::max(speed, 0.0f);
  const float brake = 0.5f * std::max(acceleration, 0.01f);
  // The straight line is never longer than the path: far enough by it, no path walk needed.
  const float lowerBound = glm::distance(NextPosition(), destination_) - stoppingDistance;
  if (lowerBound > speed * speed / (2.0f * brake)) return speed;
  const float left = RemainingDistance() - stoppingDistance;
  if (stoppingDistance > 0.0f && left <= 0.01f) return 0.0f;
  const float canBrakeFrom = std::sqrt(2.0f * brake * std::max(left, 0.0f));
  // Short of the end the last centimetres need a floor; at the end itself the crowd's
  // slow-down takes over within two radii, so keep the speed that reaches its edge.
  const float floor =
      stoppingDistance > 0.0f ? 0.05f * speed : std::sqrt(2.0f * brake * 2.0f * radius);
  return std::clamp(canBrakeFrom, std::min(floor, speed), speed);
}

// Someone else moved the object (the game keeps enemies in the hero's plane): a short move
// slides the agent along the mesh toward it, a long one is a teleport.
void NavAgent::FollowTransform(const glm::vec3& position) {
  NavRuntime* rt = GetRegistry().runtime;
  dtCrowdAgent* ag = rt->crowd->getEditableAgent(crowdIndex_);
  if (ag->state == DT_CROWDAGENT_STATE_WALKING && ag->corridor.getPathCount() > 0 &&
      glm::distance(position, Vec(ag->npos)) < kFollowDistance) {
    ag->corridor.movePosition(&position.x, rt->query, &rt->filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
    ag->boundary.reset();
  } else {
    Join(position);
  }
  lastWritten_ = position;
}

void NavAgent::BeforeStep() {
  if (updatePosition) {
    const glm::vec3 p = GetTransform().Position();
    if (glm::distance(p, lastWritten_) > 1e-4f) FollowTransform(p);
    if (!Joined()) return;
  }
  const dtCrowdAgentParams params = MakeParams(*this, ArrivalSpeed());
  GetRegistry().runtime->crowd->updateAgentParameters(crowdIndex_, &params);
}

void NavAgent::AfterStep(float dt) {
  const dtCrowdAgent* ag = GetRegistry().runtime->crowd->getAgent(crowdIndex_);
  nextPosition_ = Vec(ag->npos);
  Transform& t = GetTransform();
  if (updatePosition) {
    t.SetPosition(nextPosition_);
    lastWritten_ = nextPosition_;
  }
  const glm::vec3 v = Vec(ag->vel);
  if (updateRotation && v.x * v.x + v.z * v.z > 0.01f) {
    // Yaw only: agents stay upright whatever the slope.
    const glm::vec3 f = t.Forward();
    const float current = std::atan2(f.x, f.z);
    const float wanted = std::atan2(v.x, v.z);
    const float maxTurn = glm::radians(std::max(angularSpeed, 0.0f)) * dt;
    const float turn =
        std::clamp(std::remainder(wanted - current, 2.0f * glm::pi<float>()), -maxTurn, maxTurn);
    t.SetRotation(glm::angleAxis(current + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
  }
}

namespace nav {

void UpdateAgents(float dt) {
  Registry& reg = GetRegistry();
  auto& list = reg.agents;
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<NavAgent>& r) { return !r; }),
             list.end());
  if (!reg.runtime || !(dt > 0.0f)) return;

  static std::vector<NavAgent*> walking;  // reused: no allocation per frame once warm
  walking.clear();
  for (const Ref<NavAgent>& ref : list) {
    NavAgent* a = ref.Get();
    if (!a || !a->IsActiveAndEnabled()) continue;
    if (!a->Joined()) {
      const glm::vec3 p = a->GetTransform().Position();
      if (glm::distance(p, a->lastTry_) <= kRetryDistance || !a->Join(p)) continue;
    }
    a->BeforeStep();
    if (a->Joined()) walking.push_back(a);
  }
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep)));
  const float step = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) reg.runtime->crowd->update(step, nullptr);
  for (NavAgent* a : walking)
    if (a->Joined()) a->AfterStep(dt);
}

}  // namespace nav
}  // namespace engine
