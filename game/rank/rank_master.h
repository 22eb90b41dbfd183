#pragma once
// The style gauge: cuts add points by tag, the points drain with the rank, and the rank shows as
// a letter from "D" to "S" with a praise text, a fill bar and a colour; entering "A" through a
// cut gives a one-second (real time) slow-motion moment.

#include <array>
#include <glm/glm.hpp>
#include <string>

#include "game/flow/singleton.h"
#include "platform/audio/sound.h"
#include "platform/core/handle.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

class RankMaster : public Singleton<RankMaster> {
 public:
  RankMaster();

  float rankPoints = 0.0f;
  int currentRank = 0;
  float smoothing = 1.0f;       // largest change of rankPoints per physics step
  float scaleDuration = 0.25f;  // seconds of every label scale tween
  engine::Ref<engine::ui::Text> shortText;
  engine::Ref<engine::ui::Text> longText;
  glm::vec4 simpleColor{1.0f};
  glm::vec4 premiumColor{1.0f, 0.8f, 0.2f, 1.0f};
  engine::Ref<engine::ui::Image> rankFilledColor;
  engine::Ref<engine::ParticleSystem> sparks;
  engine::Ref<engine::ParticleSystem> nova;
  engine::audio::Sound rankUpSound;  // the letter going up
  bool longTextFlag = false;
  bool rankLabelFlag = false;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  void RankPowerUp(const std::string& tag);
  void RankPowerDown();
  void RankFlag(bool flag, const std::string& letter, bool fade);
  float TargetRankPoints() const { return targetRankPoints; }
  /// The band table: 1 from 10 points, 2 from 100, 3 from 200, 4 from 300, 5 from 400; 0 below 10
  /// means no band.
  static int RankForPoints(float points);

 private:
  void ShowLongText();
  void ApplyColourRule();

  int lastRank = 0;
  float targetRankPoints = 0.0f;
  std::array<std::string, 6> ranks;
  std::array<std::string, 6> rankIndices;
};

}  // namespace game
