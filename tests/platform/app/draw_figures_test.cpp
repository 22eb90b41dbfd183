// The report's render part: median and worst of the draw calls and triangles of drawn frames.

#include "platform/app/draw_figures.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

int64_t FieldOf(const report::Fields& fields, const char* name) {
  for (const report::Field& f : fields)
    if (f.name == name) return std::get<int64_t>(f.value.Get());
  ADD_FAILURE() << "no field " << name;
  return -1;
}

TEST(DrawFigures, MedianAndWorstOfTheDrawnFrames) {
  struct Case {
    std::vector<int> drawCalls;
    int64_t median, worst;
  };
  const Case cases[] = {
      {{7}, 7, 7},
      {{3, 9}, 3, 9},  // nearest rank: the lower of two
      {{50, 10, 40, 20, 30}, 30, 50},
      {{12, 12, 200, 12}, 12, 200},  // one heavy frame is the worst, not the median
  };
  for (const Case& c : cases) {
    DrawFigures figures;
    for (int n : c.drawCalls) figures.Add(n, n * 100);
    ASSERT_EQ(figures.Count(), c.drawCalls.size());
    const auto calls = figures.DrawCalls();
    const auto triangles = figures.Triangles();
    ASSERT_TRUE(calls && triangles);
    EXPECT_EQ(FieldOf(*calls, "median"), c.median);
    EXPECT_EQ(FieldOf(*calls, "worst"), c.worst);
    EXPECT_EQ(FieldOf(*triangles, "median"), c.median * 100);
    EXPECT_EQ(FieldOf(*triangles, "worst"), c.worst * 100);
  }
}

TEST(DrawFigures, NoFrameDrawnGivesNoFigures) {
  DrawFigures figures;
  EXPECT_FALSE(figures.DrawCalls());
  EXPECT_FALSE(figures.Triangles());
}

}  // namespace
}  // namespace engine
