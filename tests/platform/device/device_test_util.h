#pragma once
// The device tests use the shared temporary folder and log capture.

#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace engine::testing_util {

using kestrune::testing::LogCapture;
using kestrune::testing::TempFolder;

}  // namespace engine::testing_util
