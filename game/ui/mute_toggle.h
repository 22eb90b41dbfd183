#pragma once
// The start panel's sound switches: one button mutes the music, another the effects. The
// choice is kept in the save store under "SoundMute" ({"music": bool, "effects": bool}) and
// comes back at the next start; --mute sets it for one run without saving.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace engine {
class SaveStore;
}

namespace game {

class MuteToggle : public engine::Component {
 public:
  static constexpr const char* kSaveKey = "SoundMute";

  std::string channel = "music";  // "music" or "effects"
  std::string label = "Music";    // the caption reads "<label> on" or "<label> off"
  engine::Ref<engine::ui::Text> caption;

  void Start() override;
  /// The button's binding: flips this channel and saves the choice.
  void Toggle();

 private:
  void ShowState();
};

/// Applies the saved choice (at start-up, once the store is open).
void ApplySavedMute(const engine::SaveStore& store);

}  // namespace game
