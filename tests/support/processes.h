#pragma once
// Tests that start other processes (fork, a tool run through the shell) cannot run in wasm,
// where there are none: they skip there with one line.

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define KESTRUNE_SKIP_WITHOUT_PROCESSES() GTEST_SKIP() << "wasm has no child processes"
// Fifos, devices and permission bits: node's file system under wasm has none of them.
#define KESTRUNE_SKIP_WITHOUT_SPECIAL_FILES() \
  GTEST_SKIP() << "wasm's file system has no fifos, devices or permissions"
#else
#define KESTRUNE_SKIP_WITHOUT_SPECIAL_FILES() \
  do {                                        \
  } while (false)
#define KESTRUNE_SKIP_WITHOUT_PROCESSES() \
  do {                                    \
  } while (false)
#endif
