/*
 * Turns a JSON pointer script into a time-sorted event list and replays it against the real clock.
 * Load reads the file and passes its text to Parse, which refuses the whole script at the first
 * bad event. FeedUntil then moves `next_` forward through the list and never back, so an event
 * reaches the input once.
 */
#include "platform/app/input_script.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/file_read.h"
#include "platform/core/json_text.h"
#include "platform/input/input.h"

namespace engine {

std::optional<InputScript> InputScript::Load(const std::string& path, ContentError& error) {
  std::string text, why;
  if (!ReadRegularFile(path, kMaxInputScriptBytes, text, why)) {
    error = {path, "", "a readable input script (it " + why + ")"};
    return std::nullopt;
  }
  return Parse(text, path, error);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& name,
                                              ContentError& error) {
  JsonTextError bad;
  std::optional<nlohmann::json> parsed = ParseJsonText(text, bad);
  if (!parsed) {
    error = {name, bad.place, bad.expected};
    return std::nullopt;
  }
  const nlohmann::json& j = *parsed;
  // The order matters: operator[] on a const json must not be given a missing key, so `contains`
  // is tested first.
  if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) {
    error = {name, "", "{\"events\": [...]}"};
    return std::nullopt;
  }
  InputScript script;
  const auto& events = j["events"];
  for (size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    std::string place = "events[" + std::to_string(i) + "]";
    double t = -1;
    // The place names the entry by its index in the file, such as "events[2].t", because sorting
    // happens later.
    if (!e.is_object() || !e.contains("t") || !JsonDouble(e["t"], t) || t < 0) {
      error = {name, place + ".t", "a time in seconds, 0 or more"};
      return std::nullopt;
    }
    // Counts the kinds found in this entry, so that both none and two at once are refused below.
    int kinds = 0;
    Event ev{t, Kind::Move, {}};
    for (auto [key, kind] :
         {std::pair{"down", Kind::Down}, {"move", Kind::Move}, {"up", Kind::Up}}) {
      if (!e.contains(key)) continue;
      ++kinds;
      const auto& p = e[key];
      glm::vec2 at;
      if (!p.is_array() || p.size() != 2 || !JsonFloat(p[0], at.x) || !JsonFloat(p[1], at.y)) {
        error = {name, place + "." + key, "a screen position [x, y] in pixels"};
        return std::nullopt;
      }
      ev.kind = kind;
      ev.position = at;
    }
    if (kinds != 1) {
      error = {name, place, "exactly one of down, move or up"};
      return std::nullopt;
    }
    script.events_.push_back(ev);
  }
  // The sort is stable: a down and an up with the same `t` keep their order in the file.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.t < b.t; });
  return script;
}

void InputScript::FeedUntil(double realTime, Input& input) {
  // The small tolerance absorbs rounding in a summed clock: an event at 0.5 is still fed at
  // 0.4999999999. After a long frame, several events are fed in one call.
  while (next_ < events_.size() && events_[next_].t <= realTime + 1e-9) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Kind::Down:
        input.PointerDown(e.position);
        break;
      case Kind::Move:
        input.PointerMove(e.position);
        break;
      case Kind::Up:
        input.PointerUp(e.position);
        break;
    }
  }
}

}  // namespace engine
