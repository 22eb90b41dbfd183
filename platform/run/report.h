#pragma once
// The run report (--report FILE): one JSON object written at exit. Tools outside the project
// read these names: frames, gameTime, realTime, wallSeconds, frameMs, scene, level, progress,
// events. Game code adds events ("win", "lost", "coins", ...) and supplies the level and progress
// parts, in the report's own field type; the JSON form is platform/run/report_json.h, for the
// app that writes it and the tests that read it. The records belong to the running engine
// context: each run has its own.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine::report {

/// One value of a report field: nothing (null), a flag, a whole number, a number or a text.
class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}  // NOLINT: null reads as null
  Value(bool flag) : value_(flag) {}
  template <std::integral I>
  Value(I whole) : value_(static_cast<std::int64_t>(whole)) {}
  template <std::floating_point F>
  Value(F number) : value_(static_cast<double>(number)) {}
  Value(const char* text) : value_(std::string(text)) {}
  Value(std::string text) : value_(std::move(text)) {}

  using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
  const Variant& Get() const { return value_; }

 private:
  Variant value_;
};

struct Field {
  std::string name;
  Value value;
};
/// The fields of an event or of a part of the report, in the order they are written.
using Fields = std::vector<Field>;

/// Adds an event stamped with the current frame and clocks; `fields` are merged in.
void Record(const std::string& kind, Fields fields = {});

/// The game's view of the level and of its progress; nullopt writes null (outside a level).
void SetLevelProvider(std::function<std::optional<Fields>()> provider);
void SetProgressProvider(std::function<std::optional<Fields>()> provider);
/// True once the level is won or lost (for --until-end).
void SetLevelEndedProvider(std::function<bool()> provider);

bool LevelEnded();
void Clear();

}  // namespace engine::report
