/*
 * Gives the player, camera and first-touch tests a live level and raw pointers into it. The
 * constructor hooks pointer events, physics and animators into the frame loop, starts the
 * recorders and then builds the level. A test sends touches, runs frames and reads the outcome
 * from those pointers or from the recorded lines and writes. The build order matters: enemy,
 * camera, hero, interface, settings, since later parts use what earlier ones set. Tests about play
 * after the start screen call StartDirectly first.
 */
#pragma once
// A small level built in code and driven the way the app drives frames (FrameLoop at a fixed
// 1/60 s): a hero with the controller, its animator playing the real hero controller file, a
// ground box, a virtual camera, the start panel with its "Starter" element,
// the touch area and the floating stick, one enemy, and the result and start managers.
// Records debug log lines, time-scale writes and haptic pulses.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/enemies/simple_enemy.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/game_types.h"
#include "game/player/camera_zoom.h"
#include "game/player/joystick_screen.h"
#include "game/player/player_input.h"
#include "game/player/shape_behavior.h"
#include "game/slicing/slice_controller.h"
#include "game/ui/panel_animator.h"
#include "platform/anim/animator.h"
#include "platform/app/engine_systems.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content.h"
#include "platform/core/installed.h"
#include "platform/core/world.h"
#include "platform/device/null_haptics.h"
#include "platform/device/services.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/line_renderer.h"
#include "platform/render/screen.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/frame_harness.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui_builder.h"

namespace game::testing {

constexpr float kFrame = 1.0f / 60.0f;
// Aim length at full deflection: a stick at (0.6, 0.8) puts the aim end 3.6 along z and 4.8 up.
constexpr float kLineLength = 6.0f;
constexpr int kGroundLayer = 6;
constexpr int kHeroLayer = 8;
// The fixture puts nothing on this layer; tests add their own crates to it.
constexpr int kSliceLayer = 10;
// The stick's background is 200 x 200 px, so 100 px of finger travel is full deflection.
constexpr float kStickHalf = 100.0f;
// The capsule's bottom is at y 0.7 here, 0.2 above the ground's top at 0.5.
const glm::vec3 kHeroStart{3.0f, 1.2f, 0.0f};
const glm::vec2 kStarterPoint{270.0f, 300.0f};  // on the "Starter" element
const glm::vec2 kPanelPoint{270.0f, 900.0f};    // on the start panel, off the "Starter" element

/// The hero's own controller and model: the "Cut" clip carries the PauseCut and DelayedCut
/// events (0.25 s and 0.35 s into the clip).
inline engine::anim::AnimatorControllerPtr HeroController() {
  engine::anim::ControllerResult result = engine::anim::LoadAnimatorController(
      std::string(KESTRUNE_SOURCE_DIR) + "/content/controllers/hero.json");
  // EXPECT, not ASSERT, because gtest's fatal assertions need a function that returns void.
  EXPECT_TRUE(result) << result.error;
  return result.controller;
}

class HeroFixture : public ::testing::Test, protected kestrune::testing::FrameHarness {
 protected:
  HeroFixture() {
    engine::screen::Reset(540, 1170);
    engine::RegisterModuleTypes();
    RegisterPlayerTypes();
    RegisterRulesTypes();
    // What a cut pays comes from the game's own rules.
    engine::content::SetRoot(KESTRUNE_SOURCE_DIR "/content");
    // Must be set before BuildLevel: creating GameSettings writes 1.0, which tests expect as the
    // first entry.
    clock.SetTimeScaleListener([this](float v) { timeScaleWrites.push_back(v); });
    auto haptics = std::make_unique<engine::NullHaptics>();
    // The address is read before the move, which leaves the unique_ptr empty; ownership goes to
    // the context.
    pulses = haptics.get();
    engine::device::SetHaptics(context, std::move(haptics));

    engine::FrameSystems& systems = loop.Systems();
    systems.pointerEvents = [] { engine::ui::DispatchPointerEvents(); };
    systems.physicsStep = [this](float dt) { physics.Step(dt); };
    systems.physicsBlend = [this](float alpha) { physics.Interpolate(alpha); };
    systems.animators = [this](float dt) { engine::anim::AdvanceAnimators(world, dt); };

    BuildLevel();
  }

  ~HeroFixture() override {
    // Pending routines and tweens are dropped before the objects they may act on.
    routines.Clear();
    tweens.Clear();
    // The world belongs to the base class and would outlive physics, a member of this class;
    // clearing it here lets colliders and bodies go while physics still exists.
    world.Clear();  // while physics still lives
  }

  void BuildLevel() {
    result = world.CreateObject("ResultMaster").AddComponent<ResultMaster>();

    enemy = &world.CreateObject("Enemy");
    // 8 units from the hero along z, beyond the 6 units of the aim line.
    enemy->GetTransform().SetPosition({3.0f, 1.0f, 8.0f});
    enemy->AddComponent<SimpleEnemy>();

    engine::Object& ground = world.CreateObject("Ground");
    ground.layer = kGroundLayer;
    // A height of 1 centred on y 0 puts the top at y 0.5; the box spans z -20 to 20.
    ground.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    ground.AddComponent<engine::BoxCollider>()->SetSize({4.0f, 1.0f, 40.0f});

    engine::Object& vcam = world.CreateObject("CM vcam");
    vcam.SetActive(false);  // the zoom switches it on
    vcam.AddComponent<engine::VirtualCamera>();
    virtualCamera = vcam.GetComponent<engine::VirtualCamera>();

    // BuildHero hands virtualCamera to the zoom, and BuildInterface writes through player, so
    // neither can move earlier; swapping them would dereference a null player.
    BuildHero();
    BuildInterface();

    engine::Object& settingsObject = world.CreateObject("GameSettings");
    // AddComponent runs the creation step at once: it counts the active enemy into result,
    // switches it off and writes the time scale. An enemy added after this would be missed by the
    // count.
    settings =
        settingsObject.AddComponent<GameSettings>();  // after the level: counts it on creation
    settings->startScreen = startPanel;
    settings->_joystickScreen = touchArea;
  }

  void BuildHero() {
    hero = &world.CreateObject("Hero");
    hero->tag = "Player";
    hero->layer = kHeroLayer;
    hero->GetTransform().SetPosition(kHeroStart);
    engine::Object& probe = world.CreateObject("CheckGround", &hero->GetTransform());
    // The probe sits at world y 0.6 with radius 0.3, so it reaches down to 0.3 and touches the
    // ground's top at 0.5 although the capsule does not.
    probe.GetTransform().SetLocalPosition({0.0f, -0.6f, 0.0f});
    engine::Object& aim = world.CreateObject("AimLine", &hero->GetTransform());
    line = aim.AddComponent<engine::LineRenderer>();
    engine::Object& spin = world.CreateObject("SpinZone", &hero->GetTransform());
    spinZone = spin.AddComponent<engine::ParticleSystem>();

    body = hero->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    auto* capsule = hero->AddComponent<engine::CapsuleCollider>();
    // Standing height is half of 1.0 above a surface, so y 1.0 on the ground; the radius stops the
    // hero at z 3.7 before a wall face at z 4.
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.0f);
    animator = hero->AddComponent<engine::anim::Animator>();
    animator->controller = HeroController();
    slicer = hero->AddComponent<SliceController>();
    zoom = hero->AddComponent<CameraZoom>();
    zoom->cm_Virtual = virtualCamera;
    // These bound the goal for the follow offset's x: a request of 0 ends at -12, one of -30 at
    // -16. Tests that need a wider view overwrite both.
    zoom->startValue = -16.0f;
    zoom->maxValue = -12.0f;
    zoom->allow = true;

    player = hero->AddComponent<PlayerInput>();
    player->line = line;
    player->lineLength = kLineLength;
    player->checkGround = &probe;
    player->checkRadius = 0.3f;
    // The two masks must stay distinct: ground colliders stop a dash, while those on the slice
    // layer let it through.
    player->groundLayer = engine::LayerMask::Of(kGroundLayer);
    player->sliceLayer = engine::LayerMask::Of(kSliceLayer);
    player->spinZone = spinZone;

    // The cut effect's template carries no weapon of its own.
    engine::Object& shape = world.CreatePrototype("CutShape");
    shapeTemplate = shape.AddComponent<ShapeBehavior>();
    engine::Object& sparks = world.CreatePrototype("Sparks", &shape.GetTransform());
    // Sparks stay still until an effect with a weapon plays them, so tests can tell it from one
    // without.
    sparks.AddComponent<engine::ParticleSystem>()->playOnAwake = false;
    player->shapePrefab = shapeTemplate;
    sword = std::make_shared<Weapon>();
    sword->particleColor = {1.0f, 0.2f, 0.1f, 1.0f};
    player->_inventory = std::make_shared<Inventory>();
    // The same shared pointer as sword, because tests find the hero's effects by comparing weapon
    // pointers.
    player->_inventory->currentWeapon = sword;
  }

  void BuildInterface() {
    engine::Object& gameCanvas = MakeCanvas("GameCanvas", 0);
    touchArea = MakeImage("TouchArea", gameCanvas, {270, 585}, {540, 1170})
                    .GetObject()
                    .AddComponent<JoystickScreen>();
    cursor = &MakeImage("Cursor", gameCanvas, {270, 585}, {40, 40});
    // The cursor starts over the middle of the touch area, where tests press, and must not take
    // that press.
    cursor->raycastTarget = false;
    touchArea->cursor = cursor;
    engine::ui::RectTransform& root = MakeRect("Joystick", gameCanvas, {100, 100}, {200, 200});
    // Positions count from the parent's bottom left, so {100, 100} is the centre of a 200 x 200
    // parent.
    engine::ui::RectTransform& background =
        MakeRect("Background", root.GetObject(), {100, 100}, {200, 200});
    engine::ui::RectTransform& handle =
        MakeRect("Handle", background.GetObject(), {100, 100}, {40, 40});
    stick = root.GetObject().AddComponent<engine::ui::Joystick>();
    stick->background = &background;
    stick->handle = &handle;

    engine::Object& overlayCanvas = MakeCanvas("OverlayCanvas", 5);
    overlay = overlayCanvas.AddComponent<engine::ui::CanvasGroup>();
    overlay->alpha = 0.0f;
    // This canvas sorts above the game canvas, so it must let touches through to the touch area.
    overlay->blocksRaycasts = false;
    player->fakePostProcessing = overlay;

    engine::Object& startCanvas = MakeCanvas("StartCanvas", 10);
    // Covers the whole touch area from a higher canvas, so until it goes a press off the starter
    // leaves the stick where it is.
    engine::ui::Image& panel = MakeImage("StartPanel", startCanvas, {270, 585}, {540, 1170});
    startPanel = panel.GetObject().AddComponent<PanelAnimator>();
    startGroup = panel.GetObject().AddComponent<engine::ui::CanvasGroup>();
    startPanel->_canvasGroup = startGroup;
    startPanel->animationType = PanelAnimator::UIAnimationType::Fading;
    startPanel->duration = 0.3f;
    // Spans x 70 to 470 and y 200 to 400: kStarterPoint falls inside, kPanelPoint at y 900
    // outside.
    engine::ui::Image& starter = MakeImage("TapToPlay", panel.GetObject(), {270, 300}, {400, 200});
    starter.GetObject().tag = "Starter";
  }

  engine::Object& MakeCanvas(const std::string& name, int sortOrder) {
    return kestrune::testing::MakeCanvas(world, name, sortOrder);
  }
  /// An element placed by its centre in screen pixels (anchored at the bottom left).
  engine::ui::RectTransform& MakeRect(const std::string& name, engine::Object& parent,
                                      glm::vec2 centre, glm::vec2 size) {
    return kestrune::testing::MakeRect(world, name, parent, {0.0f, 0.0f}, centre, size);
  }
  engine::ui::Image& MakeImage(const std::string& name, engine::Object& parent, glm::vec2 centre,
                               glm::vec2 size) {
    return kestrune::testing::MakeImage(world, name, parent, {0.0f, 0.0f}, centre, size);
  }

  // ---- Driving ----
  void Frame() { RunFrame(kFrame); }
  // Counts real time: 60 frames are one second, but only 0.1 s of game time at time scale 0.1.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Holds the finger still until the predicate holds; false after `limit` frames.
  template <class F>
  bool HoldUntil(F done, int limit = 120) {
    // The predicate is tested before each frame, so one that already holds runs none. The default
    // limit is two real seconds.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  /// Skips the start screen: the level as it is once the first slash has been made.
  void StartDirectly() {
    Frame();
    // Switches the enemies on, so it must precede StartGame, which takes the list of living ones.
    settings->HideCanvasGroup();
    settings->StartGame();
    // Keeps the fading panel from catching presses meant for the touch area.
    startPanel->GetObject().SetActive(false);
    Frame();
  }

  bool Logged(const std::string& text) const {
    // Matches whole lines only, among everything logged since construction.
    for (const std::string& l : logs)
      if (l == text) return true;
    return false;
  }
  int CountLogged(const std::string& text) const {
    int n = 0;
    for (const std::string& l : logs) n += l == text;
    return n;
  }

  engine::ui::EventSystem events;
  engine::physics::PhysicsWorld physics;
  // Declared after the services they install, so they are destroyed first.
  engine::Installed<engine::ui::EventSystem> installedEvents{context, events};
  engine::Installed<engine::physics::PhysicsWorld> installedPhysics{context, physics};
  engine::audio::AudioSystem audio;
  engine::Installed<engine::audio::AudioSystem> installedAudio{context, audio};

  kestrune::testing::LogCapture log_;  // every line, debug ones included
  std::vector<std::string>& logs = log_.lines;
  // Holds every write in order, repeats of the same value included.
  std::vector<float> timeScaleWrites;
  engine::NullHaptics* pulses = nullptr;

  // The world owns the objects behind these pointers, and destroying one does not null its
  // pointer; tests hold objects that may vanish through engine::Ref.
  ResultMaster* result = nullptr;
  GameSettings* settings = nullptr;
  engine::Object* enemy = nullptr;
  engine::Object* hero = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::anim::Animator* animator = nullptr;
  SliceController* slicer = nullptr;
  CameraZoom* zoom = nullptr;
  PlayerInput* player = nullptr;
  engine::LineRenderer* line = nullptr;
  engine::ParticleSystem* spinZone = nullptr;
  engine::VirtualCamera* virtualCamera = nullptr;
  JoystickScreen* touchArea = nullptr;
  engine::ui::Image* cursor = nullptr;
  engine::ui::Joystick* stick = nullptr;
  engine::ui::CanvasGroup* overlay = nullptr;
  PanelAnimator* startPanel = nullptr;
  engine::ui::CanvasGroup* startGroup = nullptr;
  ShapeBehavior* shapeTemplate = nullptr;
  std::shared_ptr<Weapon> sword;
};

}  // namespace game::testing
