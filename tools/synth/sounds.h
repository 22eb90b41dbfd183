#pragma once
// Every sound of the game, made from its recipe. The file names are the content ids that
// content uses ("audio/<name>.wav").

#include <string>
#include <vector>

#include "tools/synth/dsp.h"

namespace synth {

struct Rendered {
  std::string name;  // file name without the folder, e.g. "slash.wav"
  Buffer samples;    // mono at kRate
};

std::vector<Rendered> RenderEffects();
std::vector<Rendered> RenderMusic();

}  // namespace synth
