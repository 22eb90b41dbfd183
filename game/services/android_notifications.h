#pragma once
// Asks the player to come back: on its first frame it registers the reminder channel and
// schedules reminders one, three and seven days ahead, each with a text drawn from `bodys`.
// The reminders earlier starts scheduled are cancelled first, so a player gets one of each.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace game {

class Android_Notifications : public engine::Component {
 public:
  std::vector<std::string> bodys;  // candidate reminder texts

  void Start() override;

 private:
  void ScheduleNotification(int days);
};

}  // namespace game
