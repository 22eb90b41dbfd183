#pragma once
// A path-following walker on the active NavSurface. Agents are simulated together by
// nav::UpdateAgents() once per frame, after Update; with updatePosition the agent then moves
// its object, otherwise only nextPosition advances and the owner places the object itself.
//
// An agent joins the mesh when it is enabled and a mesh exists, or when a mesh is built
// later. It is snapped to the nearest polygon within a small box around its position
// (2 wu across, 3 wu vertically); farther away it stays put, IsOnNavMesh() is false and
// SetDestination() fails, with one log line. It tries again when moved or warped.

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class NavSurface;
namespace nav {
void UpdateAgents(float dt);
}

class NavAgent : public Component {
 public:
  /// Top speed. [Limit: >= 0] [Units: wu/s]
  float speed = 3.5f;
  /// How fast it reaches top speed and brakes. [Limit: >= 0] [Units: wu/s^2]
  float acceleration = 8.0f;
  /// Turn rate of the object toward the walking direction. [Limit: >= 0] [Units: deg/s]
  float angularSpeed = 360.0f;
  /// Stops this far (along the path) before the destination. [Limit: >= 0] [Units: wu]
  float stoppingDistance = 0.0f;
  /// Size used to keep agents apart. [Limit: > 0] [Units: wu]
  float radius = 0.3f;
  /// [Limit: > 0] [Units: wu]
  float height = 1.8f;
  /// The agent moves its object each frame; when false only nextPosition advances.
  bool updatePosition = true;
  /// The agent turns its object (about y) toward its velocity.
  bool updateRotation = true;

  /// Plans a path to the point of the mesh nearest `target`. False (one log line until it
  /// next succeeds) when the agent or the target is off the mesh. Repeated calls with a
  /// moving target are cheap: a target within the same polygon adjusts the current path.
  bool SetDestination(const glm::vec3& target);
  /// Forgets the destination; the agent brakes to a halt.
  void ResetPath();
  /// A stopped agent halts at once and stays put, keeping its destination and path; clearing
  /// the flag resumes the walk.
  bool IsStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  /// Moves the agent to the mesh point nearest `position` (the object too, with
  /// updatePosition) and clears its path. False, with one log line, when no mesh is near.
  bool Warp(const glm::vec3& position);

  bool IsOnNavMesh() const;
  /// A destination is set (the path may still be being planned or be stopped).
  bool HasPath() const;
  /// The planner is still searching for the full path.
  bool PathPending() const;
  /// The destination as snapped onto the mesh.
  glm::vec3 Destination() const { return destination_; }
  /// Distance along the path to the destination (the straight distance while planning);
  /// 0 without a path.
  float RemainingDistance() const;
  /// Current simulated velocity; zero off the mesh. [Units: wu/s]
  glm::vec3 Velocity() const;
  /// The simulated position; equals the object's position while updatePosition holds,
  /// unless someone else moved the object this frame.
  glm::vec3 NextPosition() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavSurface;
  friend void nav::UpdateAgents(float dt);

  bool Joined() const;
  bool Join(const glm::vec3& position);
  void Leave();
  void RequestTarget(unsigned int polyRef, const glm::vec3& point);
  void Halt();
  float ArrivalSpeed() const;
  void FollowTransform(const glm::vec3& position);
  void BeforeStep();
  void AfterStep(float dt);

  int crowdIndex_ = -1;
  uint64_t serial_ = 0;  // which activation of the mesh crowdIndex_ belongs to
  bool stopped_ = false;
  bool hasDestination_ = false;
  bool offMeshLogged_ = false;
  bool targetLogged_ = false;
  glm::vec3 destination_{0.0f};
  glm::vec3 nextPosition_{0.0f};
  glm::vec3 lastWritten_{0.0f};  // where we last put the object, to spot outside moves
  glm::vec3 lastTry_{0.0f};      // where the last failed join was attempted
};

}  // namespace engine
