#pragma once
namespace engine {
/// Registers every engine component and asset type (once; safe to call again).
void RegisterEngineTypes();
}  // namespace engine
