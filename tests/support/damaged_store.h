#pragma once
// A save store the game wrote whose pages were then scribbled over: its header still says it
// is ours, so it is moved aside rather than refused.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/save/save_store.h"

namespace kestrune::testing {

inline void WriteDamagedStore(const std::filesystem::path& file) {
  {
    engine::SaveStore store = engine::SaveStore::Open(file).store;
    for (int i = 0; i < 60; ++i) store.SaveValue("key" + std::to_string(i), std::string(400, 'x'));
  }
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (std::size_t i = 4096 * 2; i < bytes.size(); i += 97) bytes[i] = '\x55';
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace kestrune::testing
