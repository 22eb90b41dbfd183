#pragma once
// Starts the usage-analytics service on its scene's first frame with the game's options.

#include <string>

#include "platform/core/component.h"

namespace game {

class AnalyticsInitializer : public engine::Component {
 public:
  void Start() override;
  /// The application key: a build setting, never logged or shown.
  static std::string ANALYTICS_API_KEY();
};

}  // namespace game
