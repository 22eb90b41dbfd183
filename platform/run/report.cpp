/*
 * Collects a run's events and the callbacks that describe its level and progress, and gives them
 * out as JSON. Everything sits in one State per engine context. Record converts its fields at
 * once, while Level, Progress and LevelEnded call their provider anew each time they are asked.
 */
#include "platform/run/report.h"

#include "platform/core/engine_context.h"
#include "platform/run/report_json.h"
#include "platform/time/clock.h"

namespace engine::report {
namespace {
struct State {
  nlohmann::json events = nlohmann::json::array();
  std::function<std::optional<Fields>()> level, progress;
  std::function<bool()> ended;
};
// The records of the running engine context's run.
State& state() { return Running().State<State>(); }

nlohmann::json ToJson(const Value& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        // The empty alternative has no JSON conversion of its own, so it is turned into null by
        // hand.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
          return nullptr;
        else
          return v;
      },
      value.Get());
}

void Merge(nlohmann::json& into, const Fields& fields) {
  // Assigns by name, so a repeated name keeps its last value.
  for (const Field& f : fields) into[f.name] = ToJson(f.value);
}

nlohmann::json Part(const std::function<std::optional<Fields>()>& provider) {
  return provider ? ToJson(provider()) : nlohmann::json(nullptr);
}
}  // namespace

nlohmann::json ToJson(const std::optional<Fields>& fields) {
  if (!fields) return nullptr;
  nlohmann::json part = nlohmann::json::object();
  Merge(part, *fields);
  return part;
}

void Record(const std::string& kind, Fields fields) {
  nlohmann::json e = nlohmann::json::object();
  // Without a running clock the event is still recorded, just without its three time entries.
  if (const Clock* clock = FindRunning<Clock>()) {
    const Clock& c = *clock;
    e["frame"] = c.FrameCount();
    e["gameTime"] = c.GameTime();
    e["realTime"] = c.RealTime();
  }
  e["kind"] = kind;
  // Merged last, so a field named "kind" or "frame" replaces the stamped one.
  Merge(e, fields);
  state().events.push_back(std::move(e));
}

void SetLevelProvider(std::function<std::optional<Fields>()> p) { state().level = std::move(p); }
void SetProgressProvider(std::function<std::optional<Fields>()> p) {
  state().progress = std::move(p);
}
void SetLevelEndedProvider(std::function<bool()> p) { state().ended = std::move(p); }
nlohmann::json Level() { return Part(state().level); }
nlohmann::json Progress() { return Part(state().progress); }
bool LevelEnded() { return state().ended && state().ended(); }
const nlohmann::json& Events() { return state().events; }
// Drops the providers along with the events; they must be set again afterwards.
void Clear() { state() = State{}; }

}  // namespace engine::report
