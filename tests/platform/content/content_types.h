#pragma once
// Component and data asset types the content tests write into files.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/layer_mask.h"
#include "platform/core/world.h"
#include "tests/platform/core/probe.h"

namespace engine::testing {

struct SwordData {
  std::string title;
  int price = 0;
};

/// One field of every kind a designer writes.
class Holder : public Component {
 public:
  std::shared_ptr<SwordData> sword;
  LayerMask mask;
  glm::vec3 offset{0.0f};
  glm::vec4 color{1.0f};
  std::vector<int> list;
  Ref<Object> spawn;
  Ref<Probe> peer;
  bool flag = false;
  float speed = 0.0f;
};

/// Marks its object to survive scene loads as soon as it wakes.
class KeepAcrossLoads : public Component {
 public:
  void Awake() override { GetWorld().DontDestroyOnLoad(GetObject()); }
};

inline void RegisterContentTestTypes() {
  RegisterProbeTypes();
  TypeBuilder<SwordData>("SwordData", "A sword of the shop.")
      .Field("title", &SwordData::title)
      .Field("price", &SwordData::price)
      .Register();
  TypeBuilder<Holder>("Holder")
      .Field("sword", &Holder::sword)
      .Field("mask", &Holder::mask)
      .Field("offset", &Holder::offset)
      .Field("color", &Holder::color)
      .Field("list", &Holder::list)
      .Field("spawn", &Holder::spawn)
      .Field("peer", &Holder::peer)
      .Field("flag", &Holder::flag)
      .Field("speed", &Holder::speed)
      .Register();
  TypeBuilder<KeepAcrossLoads>("KeepAcrossLoads").Register();
}

}  // namespace engine::testing
