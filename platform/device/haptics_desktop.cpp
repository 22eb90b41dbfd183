/*
 * Plays haptic pulses as game controller rumble through SDL. A pulse first has to pass the
 * cooldown, then SDL is started if needed, a controller is found or reused, and the outcome is
 * logged whether or not anything rumbled. The open controller and the SDL state are kept between
 * pulses and released on destruction.
 */
#include <SDL.h>

#include <string>

#include "platform/core/host_page.h"
#include "platform/core/log.h"
#include "platform/device/desktop_haptics.h"
#include "platform/device/haptics.h"

namespace engine {
namespace {

// Motor strengths (0..0xFFFF, low and high frequency) and length of each kind. An impact is a
// short firm knock; success is a longer, softer swell.
struct Rumble {
  Uint16 low;
  Uint16 high;
  Uint32 ms;
  const char* name;
};
// Indexed by the numeric value of HapticKind, so rows must stay in the enum's order and a new kind
// needs its own row.
constexpr Rumble kRumbles[] = {
    {0x6000, 0xB000, 40, "medium impact"},
    {0x9000, 0x5000, 160, "success"},
};

}  // namespace

struct DesktopHaptics::Impl {
  Clock clock;
  bool sdlTried = false;
  bool sdlReady = false;
  SDL_GameController* controller = nullptr;
  // -2 matches no request, since kAnyController is -1 and device indices start at 0.
  int controllerDevice = -2;  // device index it was opened for
  bool hasLast = false;
  std::chrono::steady_clock::time_point last;

  // Tries only once; a failed first attempt is remembered and later pulses skip straight to
  // logging.
  bool EnsureSdl() {
    if (!sdlTried) {
      sdlTried = true;
      if (!HasHostPage()) return false;
      sdlReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
      if (!sdlReady) {
        LogDebug(std::string("haptics: no controller support (") + SDL_GetError() + ")");
      }
    }
    return sdlReady;
  }

  void Close() {
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    controllerDevice = -2;
  }

  // The open controller for `wanted` (or any), reopened when it was unplugged.
  SDL_GameController* Find(int wanted) {
    // With device 0 open, a request for any controller reuses it, while a request for device 1
    // closes it and searches again.
    if (controller && (!SDL_GameControllerGetAttached(controller) ||
                       (wanted != HapticOptions::kAnyController && wanted != controllerDevice))) {
      Close();
    }
    if (controller) return controller;
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
      if (wanted != HapticOptions::kAnyController && i != wanted) continue;
      // Joysticks without a game controller mapping are passed over; if an open fails, the search
      // goes on.
      if (!SDL_IsGameController(i)) continue;
      controller = SDL_GameControllerOpen(i);
      if (controller) {
        controllerDevice = i;
        break;
      }
    }
    return controller;
  }
};

DesktopHaptics::DesktopHaptics(Clock clock) : impl_(std::make_unique<Impl>()) {
  impl_->clock = clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); });
}

DesktopHaptics::~DesktopHaptics() {
  // The controller must be closed before its subsystem quits, and the quit only balances an init
  // that succeeded.
  impl_->Close();
  if (impl_->sdlReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopHaptics::Pulse(HapticKind kind, const HapticOptions& options) {
  auto now = impl_->clock();
  // Dropped pulses don't move the last time: with a 0.5 s cooldown, pulses at 0, 0.3 and 0.6 s
  // give the first and third.
  if (impl_->hasLast && options.cooldown > 0.0f &&
      now - impl_->last < std::chrono::duration<float>(options.cooldown)) {
    return;
  }
  impl_->hasLast = true;
  impl_->last = now;
  ++given_;

  const Rumble& rumble = kRumbles[static_cast<int>(kind)];
  const char* target = "no controller";
  if (options.rumbleController && impl_->EnsureSdl()) {
    if (SDL_GameController* pad = impl_->Find(options.controllerIndex)) {
      bool ok = SDL_GameControllerRumble(pad, rumble.low, rumble.high, rumble.ms) == 0;
      target = ok ? SDL_GameControllerName(pad) : "controller without rumble";
      // SDL may return a null name, which must not reach the string concatenation below.
      if (!target) target = "controller";
    }
  } else if (!options.rumbleController) {
    target = "controller rumble off";
  }
  LogDebug(std::string("haptics: ") + rumble.name + " pulse (" + target + ")");
}

}  // namespace engine
