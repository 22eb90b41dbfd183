#pragma once
// The hero's turns: the upright correction of each grounded physics step, the yaw-only look at
// the aim end while aiming, and the free look at it on the release. They compose as rotation
// tweens on one transform do (in the order made, the last write wins, each from where the hero
// faced when it was made), but they advance once per physics step, and a turn made during a
// frame counts from the frame's last step. So the hero faces the same way a given number of
// steps after a release at any frame rate, where tweens advanced once a frame gave the look a
// share of the turn that grew with the frame time.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class HeroFacing {
 public:
  /// Length of the upright turn each grounded step starts. [s]
  static constexpr float kUprightTime = 0.2f;

  /// Turns `target` to `to` over `duration` seconds of game time from `since`, the end of the
  /// last physics step. It replaces the latest turn when that too came after the last step:
  /// both start from the same rotation, and the later one always writes last.
  void Turn(const engine::Transform& target, const glm::quat& to, float duration, double since);
  /// The look at `point` (+z toward it); `yawOnly` keeps the world up.
  void LookAt(const engine::Transform& target, const glm::vec3& point, float duration, bool yawOnly,
              double since);
  /// One physics step ending at `stepEnd`: every turn writes in turn; while `grounded`, the
  /// step then starts an upright turn that keeps the heading.
  void Step(engine::Transform& target, double stepEnd, bool grounded);

 private:
  struct Turning {
    glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat to{1.0f, 0.0f, 0.0f, 0.0f};
    double start = 0.0;     // game time it was made [s]
    float duration = 0.0f;  // [s]
    bool stepped = false;   // a step has applied it
  };
  std::vector<Turning> turns_;
};

}  // namespace game
