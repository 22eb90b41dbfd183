/*
 * Keeps a level waiting until the player's first touch is released. Awake counts the enemies and
 * chests for ResultMaster and switches the enemies off; a press on the start panel then dismisses
 * it and switches them on, the held pointer feeds the stick, and the release calls StartGame. A
 * pending request from StartNextLevelAtOnce runs the same two steps, HideCanvasGroup and
 * StartGame, in one frame. After gameStarted is set, Update does nothing more.
 */
#include "game/flow/game_settings.h"

#include <cstdio>

#include "game/economy/chest_behavior.h"
#include "game/enemies/enemy_behavior.h"
#include "game/flow/result_master.h"
#include "game/player/joystick_screen.h"
#include "game/player/player_input.h"
#include "game/rules/tags.h"
#include "game/ui/panel_animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/nav/nav_surface.h"
#include "platform/time/clock.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_event_data.h"

namespace game {

namespace {
/// The start panel's input switch: the animator's group, or the one on the panel itself before
/// the animator has taken it.
engine::ui::CanvasGroup* StartGroup(PanelAnimator* screen) {
  if (!screen) return nullptr;
  if (engine::ui::CanvasGroup* group = screen->_canvasGroup.Get()) return group;
  return screen->GetObject().GetComponent<engine::ui::CanvasGroup>();
}

/// The engine's text form of a 2D vector, as in "(270.00, 585.00)".
std::string VectorText(glm::vec2 v) {
  // An extreme coordinate is cut to fit: snprintf writes at most 63 characters and the terminator.
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", v.x, v.y);
  return text;
}
}  // namespace

// The search has to come before the switching off: the list kept here is how HideCanvasGroup finds
// the enemies again.
void GameSettings::Awake() {
  engine::World& world = GetWorld();
  enemies.clear();
  for (EnemyBehavior* enemy : world.FindAll<EnemyBehavior>()) enemies.emplace_back(enemy);
  _chestBehavior.clear();
  for (ChestBehavior* chest : world.FindAll<ChestBehavior>()) _chestBehavior.emplace_back(chest);

  // ResultMaster::Start picks its counter icon from enemiesCount, and its counter shows these
  // totals while its own list is empty.
  if (ResultMaster* result = ResultMaster::Instance()) {
    result->enemiesCount = static_cast<int>(enemies.size());
    result->chestCount = static_cast<int>(_chestBehavior.size());
  }
  for (const engine::Ref<EnemyBehavior>& enemy : enemies)
    if (EnemyBehavior* e = enemy.Get()) e->GetObject().SetActive(false);

  if (engine::NavSurface* surface = world.FindFirst<engine::NavSurface>()) surface->BuildNavMesh();
  // The clock belongs to the running engine, not to the level, and a win eases the scale back over
  // time, so a level left early could hand on a slower pace.
  engine::Running().Get<engine::Clock>().SetTimeScale(1.0f);
}

namespace {
// Kept in engine state rather than in GameSettings, so the request can be made in one level and
// read by the next one's component.
struct StartRequest {
  bool atOnce = false;
};
}  // namespace

void StartNextLevelAtOnce(bool atOnce) { engine::Running().State<StartRequest>().atOnce = atOnce; }

void GameSettings::Update() {
  if (gameStarted) return;

  bool& atOnce = Context().State<StartRequest>().atOnce;
  if (atOnce) {
    // Cleared first, so one request starts one level and a later load waits for the touch again.
    atOnce = false;
    HideCanvasGroup();
    StartGame();
    return;
  }

  const engine::Input& input = engine::Running().Get<engine::Input>();
  engine::ui::PointerEventData record;
  if (IsPointerOverCameraControl() && input.GetButtonDown(0)) {
    record.position = input.PointerPosition();
    if (JoystickScreen* stick = _joystickScreen.Get()) stick->OnPointerDown(record);
    HideCanvasGroup();
  }

  // Read after the press is handled, so the frame of the press already drags, and a press and
  // release within one frame still start the game. Without a group the panel never counts as
  // dismissed.
  engine::ui::CanvasGroup* group = StartGroup(startScreen.Get());
  const bool panelDismissed = group && !group->blocksRaycasts;
  if (panelDismissed) {
    record.position = input.PointerPosition();
    engine::LogDebug("Orvel: " + VectorText(record.position));
    if (JoystickScreen* stick = _joystickScreen.Get()) stick->OnDrag(record);
  }

  // After this frame's drag: a held frame aims with where the finger is now, not a frame ago.
  if (PlayerInput* player = PlayerInput::Instance()) player->LineRendering();
  // Tested only here so that LineRendering also runs while the panel is still up; a release in
  // that state starts nothing.
  if (!panelDismissed) return;

  if (input.GetButtonUp(0)) {
    // The press landed on the start panel, so the stick's area never hears this release:
    // without it the first swipe's vector would aim the next tap.
    if (JoystickScreen* stick = _joystickScreen.Get()) stick->OnPointerUp(record);
    StartGame();
  }
}

// Refills ResultMaster's living list, which its Start built while the enemies were off. Only the
// first call does so: a repeat could bring back enemies that RemoveEnemy has taken out.
void GameSettings::StartGame() {
  if (!gameStarted) {
    if (ResultMaster* result = ResultMaster::Instance()) {
      result->enemies.clear();
      for (EnemyBehavior* enemy : GetWorld().FindAll<EnemyBehavior>())
        result->enemies.emplace_back(enemy);
    }
  }
  // Set after the list is filled, because ResultMaster takes a started level with an empty list as
  // cleared.
  gameStarted = true;
}

// Needs startScreen: without it the method returns before the enemies are switched on.
void GameSettings::HideCanvasGroup() {
  if (gameStarted) return;
  PanelAnimator* screen = startScreen.Get();
  if (!screen) return;
  // Besides letting input through, this is the mark by which Update knows the panel is dismissed.
  if (engine::ui::CanvasGroup* group = StartGroup(screen)) group->blocksRaycasts = false;
  screen->Animation();
  for (const engine::Ref<EnemyBehavior>& enemy : enemies)
    if (EnemyBehavior* e = enemy.Get()) e->GetObject().SetActive(true);
  for (const engine::Ref<ChestBehavior>& chest : _chestBehavior)
    if (ChestBehavior* c = chest.Get()) c->GetObject().SetActive(true);
}

bool GameSettings::IsPointerOverCameraControl() {
  glm::vec2 position = engine::Running().Get<engine::Input>().PointerPosition();
  std::vector<engine::ui::RaycastResult> hits =
      engine::Running().Get<engine::ui::EventSystem>().RaycastAll(position);
  // Only the first hit counts, so an element ahead of the tagged one keeps the press from starting
  // the level.
  return !hits.empty() && hits.front().object && hits.front().object->tag == tags::kStarter;
}

}  // namespace game
