#pragma once
// Tests that start other processes (fork, a tool run through the shell) cannot run in wasm,
// where there are none: they skip there with one line.

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define KESTRUNE_SKIP_WITHOUT_PROCESSES() GTEST_SKIP() << "wasm has no child processes"
#else
#define KESTRUNE_SKIP_WITHOUT_PROCESSES() \
  do {                                    \
  } while (false)
#endif
