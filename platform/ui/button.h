#pragma once
// A clickable element. Its onClick calls are bound in content: a component and the name of one
// of its registered methods, called through engine::CallMethod. A click needs the press and the
// release on the same button while it is interactable (and no canvas group above says no).

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_click_handler.h"
#include "platform/ui/pointer_event_data.h"

namespace engine::ui {

/// One bound call. In content: {"target": {"ref": "Path/To/Object"}, "method": "NextLevel"}
/// with an optional "component": "TypeName"; without it the first component on the object
/// whose type has that method is the target. A method that takes an object needs an
/// "argument": {"ref": "Path"} (and only such a method may have one).
struct ButtonCall {
  Ref<Component> target;
  std::string method;
  /// Passed to a method that takes an object; null for plain methods.
  Ref<Object> argument;
};

class Button : public Component, public IPointerClickHandler {
 public:
  // Designer fields.
  /// False: clicks do nothing and the button's own graphics draw with disabledTint.
  bool interactable = true;
  std::vector<ButtonCall> onClick;
  /// Multiplies the colour of graphics on the button's object while it cannot be clicked.
  glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  /// Played on the interface bus at each click (not for a Press from code).
  audio::Sound clickSound;

  /// Interactable itself and under every canvas group above it.
  bool IsInteractable() const;
  void SetInteractable(bool on) { interactable = on; }
  /// A runtime listener, called after the bound calls. Not copied by Instantiate.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  /// Runs every bound call and listener (what a click does), interactable or not.
  void Press();

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine::ui
