#pragma once
// A headless interface world: screen 540 x 1170, frames through the app's frame loop with the
// event system's pointer dispatch (tests/support/frame_harness.h; no physics or rendering).

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/installed.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/frame_harness.h"
#include "tests/support/ui_builder.h"

namespace engine::ui::testing {

class UiFixture : public ::testing::Test, protected kestrune::testing::FrameHarness {
 protected:
  UiFixture() {
    screen::Reset(540, 1170);
    loop.Systems().pointerEvents = [] { DispatchPointerEvents(); };
  }

  void Frame(float dt = 1.0f / 60.0f) { RunFrame(dt); }

  Object& MakeCanvas(const std::string& name, int sortOrder = 0) {
    return kestrune::testing::MakeCanvas(world, name, sortOrder);
  }
  /// An element with a rect; `anchor` sets both anchors.
  RectTransform& MakeRect(const std::string& name, Object& parent, glm::vec2 anchor, glm::vec2 pos,
                          glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    return kestrune::testing::MakeRect(world, name, parent, anchor, pos, size, pivot);
  }
  Image& MakeImage(const std::string& name, Object& parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size) {
    return kestrune::testing::MakeImage(world, name, parent, anchor, pos, size);
  }

  EventSystem events;
  Installed<EventSystem> installedEvents{context, events};
  audio::AudioSystem audio;
  Installed<audio::AudioSystem> installedAudio{context, audio};
};

}  // namespace engine::ui::testing
