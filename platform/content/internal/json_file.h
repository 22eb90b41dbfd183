#pragma once
// Reading one JSON file of the content folder, for the content module's own readers.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/content/content.h"

namespace engine::content {

/// Reads and parses one JSON file of the content folder.
std::optional<nlohmann::json> ReadJson(const std::string& id, ContentError& error);

}  // namespace engine::content
