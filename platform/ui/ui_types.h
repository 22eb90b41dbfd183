#pragma once

namespace engine {
/// Registers every interface component with its designer fields (call once at start-up).
void RegisterUiTypes();
}  // namespace engine
