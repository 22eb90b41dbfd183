#include <cstdlib>

#include "platform/device/analytics.h"

// The build's key comes in as a define from CMake (ANALYTICS_API_KEY); only this file sees it.
#ifndef KESTRUNE_ANALYTICS_API_KEY_DEFAULT
#define KESTRUNE_ANALYTICS_API_KEY_DEFAULT ""
#endif

namespace engine {

std::string AnalyticsApiKey() {
  // Set, even to "", wins: that is how a developer build runs without the shipped key.
  if (const char* fromEnv = std::getenv("KESTRUNE_ANALYTICS_API_KEY")) return fromEnv;
  return KESTRUNE_ANALYTICS_API_KEY_DEFAULT;
}

}  // namespace engine
