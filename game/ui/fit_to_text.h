#pragma once
// Grows an element so the text of its label fits on one line: a coin figure of many digits
// widens its counter away from the pivot (the icon side, anchored to the far edge, moves out
// with it) instead of running into the icon.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace game {

class FitToText : public engine::Component {
 public:
  /// The label stretched inside this element's rect; its text is measured every frame.
  engine::Ref<engine::ui::Text> label;
  /// Space kept free beside the text within the label. [px]
  float margin = 8.0f;
  /// Also narrows below the designed width, so a short figure and its icon stay one group
  /// about a centred pivot instead of the icon waiting at the far edge.
  bool hug = false;

  void Start() override;
  /// After the frame's updates have set the text, before anything is drawn.
  void LateUpdate() override;

 private:
  float startWidth_ = 0.0f;  // the designed width, the least it takes [px]
};

}  // namespace game
