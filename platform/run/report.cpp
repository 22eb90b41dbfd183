#include "platform/run/report.h"

#include "platform/core/engine_context.h"
#include "platform/time/clock.h"

namespace engine::report {
namespace {
struct State {
  nlohmann::json events = nlohmann::json::array();
  std::function<nlohmann::json()> level, progress;
  std::function<bool()> ended;
};
// The records of the running engine context's run.
State& state() { return Running().State<State>(); }
}  // namespace

void Record(const std::string& kind, nlohmann::json fields) {
  nlohmann::json e = nlohmann::json::object();
  if (const Clock* clock = FindRunning<Clock>()) {
    const Clock& c = *clock;
    e["frame"] = c.FrameCount();
    e["gameTime"] = c.GameTime();
    e["realTime"] = c.RealTime();
  }
  e["kind"] = kind;
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) e[k] = v;
  state().events.push_back(std::move(e));
}

void SetLevelProvider(std::function<nlohmann::json()> p) { state().level = std::move(p); }
void SetProgressProvider(std::function<nlohmann::json()> p) { state().progress = std::move(p); }
void SetLevelEndedProvider(std::function<bool()> p) { state().ended = std::move(p); }
nlohmann::json Level() { return state().level ? state().level() : nlohmann::json(nullptr); }
nlohmann::json Progress() {
  return state().progress ? state().progress() : nlohmann::json(nullptr);
}
bool LevelEnded() { return state().ended && state().ended(); }
const nlohmann::json& Events() { return state().events; }
void Clear() { state() = State{}; }

}  // namespace engine::report
