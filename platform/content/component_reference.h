#pragma once
#include <string>

namespace engine::content {
/// Markdown reference of every registered component and data asset type, from the registry.
std::string ComponentReference();
}  // namespace engine::content
