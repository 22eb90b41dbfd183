/*
 * Reads animator controllers from JSON and turns the names in them into indices the state machine
 * can use directly. LoadAnimatorController looks in the cache first and otherwise calls
 * ReadAnimatorController, which reads the text, parses it, loads the clips of the named model and
 * hands both to ParseAnimatorController. There a short-lived Parser fills parameters, then states,
 * then transitions, because transitions refer to the other two by index. The first problem stops
 * the work, and its place and the expected value come back in a ControllerResult with a null
 * controller.
 */
#include "platform/anim/animator_controller.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/anim/internal/controller_parse.h"
#include "platform/anim/model_import.h"
#include "platform/core/engine_context.h"
#include "platform/core/file_read.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/printable.h"

namespace engine::anim {

// Returns the first match in list order, or -1. In AnimatorTransition::from, -1 also means "any
// state", so check the result before keeping it as a source.
int AnimatorController::FindState(const std::string& state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

// Conditions store the index returned here, so the parameter list must not be reordered once
// transitions have been read.
int AnimatorController::FindParameter(const std::string& parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameter) return static_cast<int>(i);
  return -1;
}

namespace {

using nlohmann::json;

// Reads a controller, stopping at the first problem with its place in the file.
class Parser {
 public:
  // Keeps a reference to `clips`, not a copy, so the list must outlive the parser.
  Parser(const std::vector<AnimationClipPtr>& clips, std::string where)
      : clips_(clips), where_(std::move(where)) {}

  ControllerResult Run(const json& j) {
    auto c = std::make_shared<AnimatorController>();
    c->name = where_;
    if (!j.is_object()) return Fail("", "an object");
    // The order matters: Transitions looks up states and parameters that must already be listed. A
    // step that returns false has set error_ through Bad, and the || skips the steps after it.
    if (!Parameters(j, *c) || !States(j, *c) || !Transitions(j, *c)) return {nullptr, error_};
    // States accepts an empty list, so it is refused here; otherwise the default index 0 would
    // point at nothing.
    if (c->states.empty()) return Fail("states", "at least one state");
    // Without this key defaultState keeps its initial 0, the first state in the list.
    if (j.contains("defaultState")) {
      if (!j["defaultState"].is_string()) return Fail("defaultState", "a state name");
      c->defaultState = c->FindState(j["defaultState"].get<std::string>());
      if (c->defaultState < 0) return Fail("defaultState", "the name of a listed state");
    }
    return {c, ""};
  }

 private:
  // Builds the message and keeps it in error_. With place "states[2].clip" in a.json it reads
  // "a.json at states[2].clip: expected a clip name"; an empty place drops the " at " part.
  ControllerResult Fail(const std::string& place, const std::string& expected) {
    error_ = where_ + (place.empty() ? "" : " at " + place) + ": expected " + expected;
    return {nullptr, error_};
  }
  // Fail for the steps that return bool: the result is dropped here, and Run picks the text up
  // from error_.
  bool Bad(const std::string& place, const std::string& expected) {
    Fail(place, expected);
    return false;
  }

  // The whole list is optional; a controller without it can still move on exit times.
  bool Parameters(const json& j, AnimatorController& c) {
    if (!j.contains("parameters")) return true;
    const json& list = j["parameters"];
    if (!list.is_array()) return Bad("parameters", "a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = "parameters[" + std::to_string(i) + "]";
      const json& p = list[i];
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
        return Bad(at, "an object with a \"name\"");
      AnimatorParameter param;
      param.name = p["name"].get<std::string>();
      const std::optional<std::string> typeName = JsonStringOr(p, "type", "bool");
      // An empty optional becomes "", which matches none of the three types and so ends in the
      // same error as an unknown type name. A missing "type" means bool.
      const std::string type = typeName.value_or("");
      if (type == "bool")
        param.type = ParameterType::Bool;
      else if (type == "trigger")
        param.type = ParameterType::Trigger;
      else if (type == "float")
        param.type = ParameterType::Float;
      else
        return Bad(at + ".type", "\"bool\", \"trigger\" or \"float\"");
      // Values of all three types are kept as a float, so a bool may be written as true or as 1,
      // and a float parameter given true starts at 1.0. Without "default" the value is 0.
      if (p.contains("default")) {
        const json& d = p["default"];
        if (d.is_boolean())
          param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
        else if (!JsonFloat(d, param.defaultValue))
          return Bad(at + ".default", "a bool or a number");
      }
      // Lookups return the first match, so a second parameter of the same name could never be
      // reached. The check has to come before the push, or the new entry would find itself.
      if (c.FindParameter(param.name) >= 0) return Bad(at, "a name not used before");
      c.parameters.push_back(param);
    }
    return true;
  }

  // Null entries are skipped. With no model the list is empty, so a state that names a clip fails.
  AnimationClipPtr FindClip(const std::string& name) const {
    for (const AnimationClipPtr& clip : clips_)
      if (clip && clip->name == name) return clip;
    return nullptr;
  }

  bool States(const json& j, AnimatorController& c) {
    if (!j.contains("states") || !j["states"].is_array()) return Bad("states", "a list");
    const json& list = j["states"];
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = "states[" + std::to_string(i) + "]";
      const json& s = list[i];
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
        return Bad(at, "an object with a \"name\"");
      AnimatorState state;
      state.name = s["name"].get<std::string>();
      if (c.FindState(state.name) >= 0) return Bad(at, "a state name not used before");
      // A state may leave out "clip"; it then has a null clip and holds the pose. A name that is
      // given must match.
      if (s.contains("clip")) {
        if (!s["clip"].is_string()) return Bad(at + ".clip", "a clip name");
        state.clip = FindClip(s["clip"].get<std::string>());
        if (!state.clip) return Bad(at + ".clip", "a clip of the model");
        // The clip's own loop flag is the default. This has to run before "loop" is read below,
        // which overrides it.
        state.loop = state.clip->loop;
      }
      if (s.contains("speed")) {
        if (!JsonFloat(s["speed"], state.speed) || state.speed < 0.0f)
          return Bad(at + ".speed", "a number >= 0");
      }
      if (s.contains("loop")) {
        if (!s["loop"].is_boolean()) return Bad(at + ".loop", "true or false");
        state.loop = s["loop"].get<bool>();
      }
      if (s.contains("events")) {
        const json& events = s["events"];
        if (!events.is_array()) return Bad(at + ".events", "a list");
        // Event times are checked against the clip's length, and the copy below dereferences the
        // clip, so a state without one is refused first.
        if (!state.clip) return Bad(at + ".events", "a clip for the events to sit on");
        // The state gets its own copy of the clip: events belong to this use of it.
        auto clip = std::make_shared<AnimationClip>(*state.clip);
        for (size_t k = 0; k < events.size(); ++k) {
          const std::string eat = at + ".events[" + std::to_string(k) + "]";
          const json& e = events[k];
          float t = 0.0f;
          if (!e.is_object() || !e.contains("time") || !JsonFloat(e["time"], t) ||
              !e.contains("method") || !e["method"].is_string())
            return Bad(eat, "{\"time\": seconds, \"method\": name}");
          // Allows for rounding in written times: on a 0.5 s clip, 0.50005 passes and is stored as
          // 0.5 by the min below, while 0.5002 is refused.
          if (t < 0.0f || t > clip->length + 1e-4f)
            return Bad(eat + ".time",
                       "a time within the clip (0 to " + std::to_string(clip->length) + " s)");
          clip->events.push_back({std::min(t, clip->length), e["method"].get<std::string>()});
        }
        clip->Finish();
        state.clip = clip;
      }
      c.states.push_back(state);
    }
    return true;
  }

  bool Transitions(const json& j, AnimatorController& c) {
    if (!j.contains("transitions")) return true;
    const json& list = j["transitions"];
    if (!list.is_array()) return Bad("transitions", "a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = "transitions[" + std::to_string(i) + "]";
      const json& t = list[i];
      if (!t.is_object()) return Bad(at, "an object");
      AnimatorTransition tr;
      const std::optional<std::string> from = JsonStringOr(t, "from", "any");
      if (!from) return Bad(at + ".from", "a state name or \"any\"");
      // "any", or no "from" at all, leaves tr.from at -1. A failed lookup gives -1 too, so it must
      // be refused here, or a misspelled name would turn into an any-state transition. A state
      // that is itself named "any" cannot be given as a source.
      if (*from != "any") {
        tr.from = c.FindState(*from);
        if (tr.from < 0) return Bad(at + ".from", "a state name or \"any\"");
      }
      if (!t.contains("to") || !t["to"].is_string()) return Bad(at + ".to", "a state name");
      tr.to = c.FindState(t["to"].get<std::string>());
      if (tr.to < 0) return Bad(at + ".to", "a listed state");
      // Being present is what sets hasExitTime, so an explicit 0 counts as an exit time. Values
      // above 1 are accepted too.
      if (t.contains("exitTime")) {
        if (!JsonFloat(t["exitTime"], tr.exitTime) || tr.exitTime < 0.0f)
          return Bad(at + ".exitTime", "a normalized time >= 0");
        tr.hasExitTime = true;
      }
      if (t.contains("duration")) {
        if (!JsonFloat(t["duration"], tr.duration) || tr.duration < 0.0f)
          return Bad(at + ".duration", "seconds >= 0");
      }
      if (t.contains("canTransitionToSelf")) {
        if (!t["canTransitionToSelf"].is_boolean())
          return Bad(at + ".canTransitionToSelf", "true or false");
        tr.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
      }
      if (t.contains("conditions")) {
        const json& conds = t["conditions"];
        if (!conds.is_array()) return Bad(at + ".conditions", "a list");
        for (size_t k = 0; k < conds.size(); ++k) {
          const std::string cat = at + ".conditions[" + std::to_string(k) + "]";
          const json& cj = conds[k];
          if (!cj.is_object() || !cj.contains("parameter") || !cj["parameter"].is_string())
            return Bad(cat, "an object with a \"parameter\"");
          TransitionCondition cond;
          cond.parameter = c.FindParameter(cj["parameter"].get<std::string>());
          if (cond.parameter < 0) return Bad(cat + ".parameter", "a listed parameter");
          // The declared type of the parameter picks which keys are read. On a trigger, "is",
          // "greater" and "less" are ignored.
          switch (c.parameters[cond.parameter].type) {
            case ParameterType::Trigger:
              cond.mode = ConditionMode::If;
              break;
            case ParameterType::Bool:
              if (cj.contains("is") && !cj["is"].is_boolean())
                return Bad(cat + ".is", "true or false");
              // The || binds tighter than the ?:, so a missing "is" and "is": true both give If,
              // and only "is": false gives IfNot.
              cond.mode = !cj.contains("is") || cj["is"].get<bool>() ? ConditionMode::If
                                                                     : ConditionMode::IfNot;
              break;
            case ParameterType::Float:
              // "greater" is tried first, so a condition with both numbers uses "greater" and
              // ignores "less".
              if (cj.contains("greater") && JsonFloat(cj["greater"], cond.threshold)) {
                cond.mode = ConditionMode::Greater;
              } else if (cj.contains("less") && JsonFloat(cj["less"], cond.threshold)) {
                cond.mode = ConditionMode::Less;
              } else {
                return Bad(cat, "\"greater\" or \"less\" with a number");
              }
              break;
          }
          tr.conditions.push_back(cond);
        }
      }
      // Without conditions or an exit time a transition would fire at once every frame;
      // it means "when the clip ends".
      if (tr.conditions.empty() && !tr.hasExitTime) {
        // An empty "conditions" list ends up here just like a missing one. For example, {"from":
        // "Cut", "to": "Idle"} leaves Cut at normalized time 1.0.
        tr.hasExitTime = true;
        tr.exitTime = 1.0f;
      }
      c.transitions.push_back(std::move(tr));
    }
    return true;
  }

  const std::vector<AnimationClipPtr>& clips_;
  std::string where_;
  std::string error_;
};

// Read controllers by path, kept in the running engine context: each game reads its own.
struct ControllerCacheState {
  // Loads of the same path share one controller object, so a change made through one pointer is
  // seen by all its holders.
  std::map<std::string, AnimatorControllerPtr> value;
};

}  // namespace

// The Parser lives only for this call, so its reference to `clips` stays valid.
ControllerResult ParseAnimatorController(const nlohmann::json& json,
                                         const std::vector<AnimationClipPtr>& clips,
                                         const std::string& where) {
  return Parser(clips, where).Run(json);
}

ControllerResult LoadAnimatorController(const std::string& path,
                                        const std::filesystem::path& within) {
  std::map<std::string, AnimatorControllerPtr>& cache =
      Running().State<ControllerCacheState>().value;
  // The key is the path text as given, so two spellings of one file are read and kept separately.
  if (auto it = cache.find(path); it != cache.end()) return {it->second, ""};
  ControllerResult r = ReadAnimatorController(path, within);
  // A failure is not cached: the next call reads the file again, so a corrected file loads without
  // a restart, and a file that is still bad logs again.
  if (!r) {
    LogError("controller: " + r.error);
    return r;
  }
  cache[path] = r.controller;
  return r;
}

ControllerResult ReadAnimatorController(const std::string& path,
                                        const std::filesystem::path& within) {
  auto fail = [&](const std::string& why) { return ControllerResult{nullptr, why}; };
  std::string text, why;
  if (!ReadRegularFile(path, kMaxJsonFileBytes, text, why)) return fail(path + ": it " + why);
  JsonTextError bad;
  std::optional<nlohmann::json> parsed = ParseJsonText(text, bad);
  if (!parsed)
    return fail(path + (bad.place.empty() ? "" : " at " + bad.place) + ": expected " +
                bad.expected);
  const nlohmann::json& j = *parsed;
  std::vector<AnimationClipPtr> clips;
  // "model" is optional. A document that is not an object also passes by here and is refused in
  // Parser::Run.
  if (j.is_object() && j.contains("model")) {
    // A "model" that is not a string becomes an empty path and is refused by the same test as an
    // empty one.
    const std::filesystem::path named =
        j["model"].is_string() ? j["model"].get<std::string>() : std::string();
    // Relative to the file, and a plain file: a device or a pipe would be read forever.
    if (named.empty() || named.is_absolute())
      return fail(path + " at model: expected a model path relative to the controller file");
    // For content/controllers/hero.json and "../models/hero.gltf" this gives
    // content/models/hero.gltf.
    const auto model = (std::filesystem::path(path).parent_path() / named).lexically_normal();
    if (!within.empty()) {
      // Compares path text only. Within "content", content/models/hero.gltf becomes
      // models/hero.gltf and passes, while other/hero.gltf becomes ../other/hero.gltf and is
      // refused. An empty result means no relative path exists, as between an absolute and a
      // relative one.
      const std::filesystem::path rel = model.lexically_relative(within.lexically_normal());
      if (rel.empty() || *rel.begin() == "..")
        return fail(path + " at model: expected a model inside the content folder, not " +
                    PrintableExcerpt(named.string()));
    }
    // With an error code the check returns false on a file system error instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(model, ec))
      return fail(path + " at model: expected an existing model file, not " + named.string());
    ModelResult m = LoadModel(model.string());
    if (!m) return fail(path + " at model: " + m.error);
    clips = m.model->clips;
  }
  // The path serves both as the prefix of error messages and as the controller's name.
  return ParseAnimatorController(j, clips, path);
}

}  // namespace engine::anim
