#pragma once
// Pointer scripts for headless runs: { "events": [ {"t": 0.5, "down": [x, y]},
// {"t": 0.6, "move": [x, y]}, {"t": 2.5, "up": [x, y]} ] }. `t` is seconds of the real clock
// since the run began; positions are screen pixels, origin bottom-left.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/content.h"

namespace engine {

class Input;

class InputScript {
 public:
  enum class Kind { Down, Move, Up };
  struct Event {
    double t;
    Kind kind;
    glm::vec2 position;
  };

  /// Reads a script file (any path). Refused files give `error` naming the place.
  static std::optional<InputScript> Load(const std::string& path, ContentError& error);
  static std::optional<InputScript> Parse(const std::string& text, const std::string& name,
                                          ContentError& error);

  /// Feeds every event with t <= `realTime` not fed yet, in order.
  void FeedUntil(double realTime, Input& input);
  bool Finished() const { return next_ >= events_.size(); }
  const std::vector<Event>& Events() const { return events_; }

 private:
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace engine
