#pragma once
// Models from outside the project (artists' exports, public sample files) are an optional
// extra: a test that uses one skips with one line when it is absent. See the README's
// "Optional test models" for where they go.

#include <filesystem>
#include <optional>
#include <string>

namespace kestrune::testing {

/// The full path of an outside model (relative to the test-model folder), if present.
inline std::optional<std::string> ExternalModel(const std::string& rel) {
  std::filesystem::path p = std::filesystem::path(KESTRUNE_TESTDATA_DIR) / rel;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
  return p.string();
}

inline std::string MissingModelLine(const std::string& rel) {
  return "optional test model " + rel + " not found; see README, Optional test models";
}

}  // namespace kestrune::testing

/// Skips the current test when the outside model is missing; otherwise yields its path.
#define KESTRUNE_EXTERNAL_MODEL_OR_SKIP(var, rel)               \
  std::string var;                                              \
  if (auto found_ = ::kestrune::testing::ExternalModel(rel)) {  \
    var = *found_;                                              \
  } else {                                                      \
    GTEST_SKIP() << ::kestrune::testing::MissingModelLine(rel); \
  }
