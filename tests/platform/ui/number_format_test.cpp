#include "platform/ui/number_format.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FormatN0, WholeNumbersWithGroupSeparators) {
  struct Case {
    double value;
    const char* expected;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {12345, "12,345"},
      {1234567, "1,234,567"},
      {1000000000, "1,000,000,000"},
      {-1, "-1"},
      {-1000, "-1,000"},
      {-1234567, "-1,234,567"},
      // Rounded half away from zero, before grouping.
      {0.5, "1"},
      {2.5, "3"},
      {-2.5, "-3"},
      {999.5, "1,000"},
      {-999.5, "-1,000"},
      {1234.49, "1,234"},
      // A negative that rounds to zero has no sign.
      {-0.4, "0"},
      {-0.0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatN0(c.value), c.expected) << c.value;
}

TEST(FormatN0, FloatRewardFiguresFormatTheirRoundedValue) {
  // Reward figures are 32-bit floats counting up; 2299.6f must show the next whole number.
  EXPECT_EQ(FormatN0(2299.6f), "2,300");
  EXPECT_EQ(FormatN0(16777216.0f), "16,777,216");
}

}  // namespace
}  // namespace engine
