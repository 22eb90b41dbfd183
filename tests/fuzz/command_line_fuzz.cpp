// The game's command line: the input's lines are the arguments.
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  kestrune::CommandLine out;
  engine::LaunchOptions launch;
  kestrune::ParseCommandLine(args, out, launch);
  return 0;
}
