// Once warm, a split must not touch the heap: this binary counts every operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/slicing/slicer.h"
#include "tests/platform/slicing/figure_mesh.h"
#include "tests/platform/slicing/test_meshes.h"

namespace {
std::atomic<long> gAllocations{0};
}

// GCC cannot see that these news and deletes are a matched pair of replacements.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
  EXPECT_GE(warmCuts, 8);
  long before = gAllocations.load();
  int cuts = runAll();
  cuts += runAll();
  long after = gAllocations.load();
  EXPECT_EQ(cuts, 2 * warmCuts);
  EXPECT_EQ(after - before, 0) << "heap allocations in warm splits";
}

}  // namespace
}  // namespace engine::slicing
