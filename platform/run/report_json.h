#pragma once
// The run report's parts as JSON, for the app that writes the report and the tests and
// benchmarks that read it.

#include <nlohmann/json.hpp>

#include "platform/run/report.h"

namespace engine::report {

/// null outside a level.
nlohmann::json Level();
nlohmann::json Progress();
const nlohmann::json& Events();
/// Fields as a JSON object; nothing as null.
nlohmann::json ToJson(const std::optional<Fields>& fields);

}  // namespace engine::report
