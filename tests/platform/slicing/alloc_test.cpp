// Once warm, a split must not touch the heap: this binary counts every operator new
// (tests/support/allocation_counter.cpp).
#include <gtest/gtest.h>

#include "platform/slicing/slicer.h"
#include "tests/platform/slicing/figure_mesh.h"
#include "tests/platform/slicing/test_meshes.h"
#include "tests/support/allocation_counter.h"

namespace engine::slicing {
namespace {

TEST(SlicerAllocations, NoneOnceWarm) {
  const Mesh meshes[] = {
      testing::UvSphere(50, 50),
      testing::Torus(48, 24, 1.0f, 0.35f),
      testing::LPrism(),
      testing::GeneratedFigure(),
  };
  const Plane planes[] = {
      {{0.1f, 0.0f, 0.05f}, {0.4f, -0.3f, 1.0f}},
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {{0.0f, 0.0f, 0.7f}, {0.0f, 1.0f, 0.2f}},
      {{0.0f, 0.0f, 9.0f}, {0.0f, 0.0f, 1.0f}},  // a miss
  };
  // Declared outside the lambda so that both outlive every pass: storage grown in the first pass
  // can serve the later ones, while fresh objects in each pass would start cold.
  Slicer slicer;
  SplitHalves halves;
  auto runAll = [&] {
    int cuts = 0;
    for (const Mesh& m : meshes) {
      for (const Plane& p : planes) cuts += slicer.Split(m, glm::mat4(1.0f), p, halves);
    }
    return cuts;
  };
  int warmCuts = runAll();
  // Guards against an empty pass: if few of the 12 mesh and plane pairs were cut, a count of zero
  // allocations would prove little.
  EXPECT_GE(warmCuts, 8);
  long before = kestrune::testing::AllocationCount();
  int cuts = runAll();
  cuts += runAll();
  // Read before the checks below, so nothing they allocate is counted.
  long after = kestrune::testing::AllocationCount();
  EXPECT_EQ(cuts, 2 * warmCuts);
  EXPECT_EQ(after - before, 0) << "heap allocations in warm splits";
}

}  // namespace
}  // namespace engine::slicing
