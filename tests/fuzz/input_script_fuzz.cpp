// A pointer script for headless runs, parsed and fed to the input.
#include <string>

#include "platform/app/input_script.h"
#include "platform/input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::ContentError error;
  auto script = engine::InputScript::Parse(text, "fuzz", error);
  if (!script) return 0;
  engine::Input input;
  for (double t = 0; t < 5.0 && !script->Finished(); t += 1.0 / 60.0) {
    input.BeginFrame();
    script->FeedUntil(t, input);
  }
  script->FeedUntil(1e300, input);
  return 0;
}
