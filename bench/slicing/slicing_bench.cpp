// Split timings for spheres of 1k to 100k triangles and a baked character, against two
// yardsticks on the same meshes and planes: CGAL's clip of a closed Surface_mesh (one half,
// closed) and a plain copy of the vertex and index buffers (the memory floor). Beside each
// split, the whole cut as the game makes it: the split, the two half objects with their mesh
// and renderer, a body and a convex collider on each, and the physics sync that builds their
// shapes. Heap allocations inside the timed work are counted (tests/support/allocation_counter).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/installed.h"
#include "platform/slicing/slicer.h"
#ifdef KESTRUNE_HAVE_PHYSICS
#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/cut_hulls.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/slicing/slice_objects.h"
#endif
#include "tests/platform/slicing/figure_mesh.h"
#include "tests/platform/slicing/test_meshes.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/test_world.h"

#ifdef KESTRUNE_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace {

using engine::Mesh;
using engine::slicing::Plane;
using engine::slicing::Slicer;
using engine::slicing::SplitHalves;

struct Subject {
  std::string name;
  Mesh mesh;
  Plane plane;
};

std::vector<Subject> Subjects() {
  namespace t = engine::slicing::testing;
  const Plane oblique{{0.05f, 0.02f, 0.03f}, {0.3f, 0.4f, 1.0f}};
  std::vector<Subject> s;
  s.push_back({"sphere_1k", t::UvSphere(26, 20), oblique});
  s.push_back({"sphere_5k", t::UvSphere(50, 50), oblique});
  s.push_back({"sphere_20k", t::UvSphere(101, 100), oblique});
  s.push_back({"sphere_100k", t::UvSphere(251, 200), oblique});
  s.push_back({"figure", t::GeneratedFigure(), {{0.0f, 0.95f, 0.0f}, {0.2f, 1.0f, 0.1f}}});
  return s;
}

void SetPerTriangle(benchmark::State& state, const Mesh& mesh) {
  state.counters["tris"] = static_cast<double>(mesh.TriangleCount());
  state.counters["ns_per_tri"] = benchmark::Counter(
      static_cast<double>(mesh.TriangleCount()) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Split(benchmark::State& state, const Subject* subject) {
  Slicer slicer;
  SplitHalves halves;
  if (!slicer.Split(subject->mesh, glm::mat4(1.0f), subject->plane, halves)) {
    state.SkipWithError("plane misses the mesh");
    return;
  }
  const int64_t before = kestrune::testing::AllocationCount();
  for (auto _ : state) {
    bool cut = slicer.Split(subject->mesh, glm::mat4(1.0f), subject->plane, halves);
    benchmark::DoNotOptimize(cut);
    benchmark::DoNotOptimize(halves.lower.positions.data());
  }
  state.counters["allocs_per_split"] =
      static_cast<double>(kestrune::testing::AllocationCount() - before) /
      static_cast<double>(state.iterations());
  state.counters["cap_tris"] =
      static_cast<double>(halves.lower.subMeshes.back().indices.size() / 3);
  SetPerTriangle(state, subject->mesh);
}

#ifdef KESTRUNE_HAVE_PHYSICS
// The whole cut of an object carrying the mesh, as the game's slice controller makes it. The
// share of the time spent building the halves' collider shapes is reported as well.
void BM_Cut(benchmark::State& state, const Subject* subject) {
  using Clock = std::chrono::steady_clock;
  engine::physics::PhysicsWorld phys;
  kestrune::testing::TestWorld world;
  engine::Installed<engine::physics::PhysicsWorld> installedPhys{world.Context(), phys};
  engine::Object& source = world.CreateObject("Source");
  source.AddComponent<engine::MeshFilter>()->mesh = std::make_shared<Mesh>(subject->mesh);
  auto* renderer = source.AddComponent<engine::MeshRenderer>();
  for (size_t i = 0; i < subject->mesh.subMeshes.size(); ++i)
    renderer->materials.push_back(std::make_shared<engine::Material>());
  const engine::MaterialPtr cutFace = std::make_shared<engine::Material>();
  phys.SyncTransforms();

  auto cut = [&](std::vector<engine::Object*>& halves) {
    auto split = engine::slicing::SplitObject(source, subject->plane.point, subject->plane.normal);
    if (!split) return false;
    halves.push_back(&engine::slicing::CreateLowerHull(*split, source, cutFace));
    halves.push_back(&engine::slicing::CreateUpperHull(*split, source, cutFace));
    engine::physics::InheritCutHulls(split->sourceMesh, split->localNormal, split->localOffset,
                                     split->lower, split->upper);
    for (engine::Object* half : halves) {
      auto* body = half->AddComponent<engine::Rigidbody>();
      body->interpolation = engine::RigidbodyInterpolation::Interpolate;
      auto* collider = half->AddComponent<engine::MeshCollider>();
      collider->convex = true;
      collider->sharedMesh = half->GetComponent<engine::MeshFilter>()->mesh;
    }
    return true;
  };
  auto clear = [&](std::vector<engine::Object*>& halves) {
    for (engine::Object* half : halves) world.Destroy(half);
    halves.clear();
    world.EndOfFrame();
    phys.SyncTransforms();
  };
  std::vector<engine::Object*> halves;
  halves.reserve(2);
  // Warm: the slicer's buffers and the physics world's records.
  if (!cut(halves)) {
    state.SkipWithError("plane misses the mesh");
    return;
  }
  phys.SyncTransforms();
  clear(halves);

  double shapeSeconds = 0.0;
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = kestrune::testing::AllocationCount();
    cut(halves);
    auto shapes = Clock::now();
    phys.SyncTransforms();  // the halves' hulls and bodies
    shapeSeconds += std::chrono::duration<double>(Clock::now() - shapes).count();
    allocations += kestrune::testing::AllocationCount() - before;
    state.PauseTiming();
    clear(halves);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs_per_cut"] = static_cast<double>(allocations) / n;
  state.counters["colliders_us"] = shapeSeconds / n * 1e6;
  SetPerTriangle(state, subject->mesh);
}
#endif

// The floor: what merely copying the source's buffers (positions, normals, uvs, indices) into
// warm destinations costs.
void BM_Copy(benchmark::State& state, const Subject* subject) {
  const Mesh& m = subject->mesh;
  Mesh copy = m;
  for (auto _ : state) {
    copy.positions.assign(m.positions.begin(), m.positions.end());
    copy.normals.assign(m.normals.begin(), m.normals.end());
    copy.uvs.assign(m.uvs.begin(), m.uvs.end());
    for (size_t s = 0; s < m.subMeshes.size(); ++s) {
      copy.subMeshes[s].indices.assign(m.subMeshes[s].indices.begin(),
                                       m.subMeshes[s].indices.end());
    }
    benchmark::DoNotOptimize(copy.positions.data());
    benchmark::DoNotOptimize(copy.subMeshes[0].indices.data());
    benchmark::ClobberMemory();
  }
  SetPerTriangle(state, m);
}

#ifdef KESTRUNE_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

// Surface_mesh needs shared vertices to see a closed surface: weld by position first.
SurfaceMesh ToSurfaceMesh(const Mesh& m) {
  SurfaceMesh out;
  std::map<std::tuple<float, float, float>, SurfaceMesh::Vertex_index> welded;
  std::vector<SurfaceMesh::Vertex_index> remap(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const glm::vec3& p = m.positions[i];
    auto [it, added] = welded.try_emplace({p.x, p.y, p.z});
    if (added) it->second = out.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
    remap[i] = it->second;
  }
  for (const engine::SubMesh& s : m.subMeshes) {
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
      out.add_face(remap[s.indices[t]], remap[s.indices[t + 1]], remap[s.indices[t + 2]]);
    }
  }
  return out;
}

void BM_CgalClip(benchmark::State& state, const Subject* subject) {
  const SurfaceMesh base = ToSurfaceMesh(subject->mesh);
  if (!CGAL::is_closed(base)) {
    state.SkipWithError("mesh is not closed for CGAL");
    return;
  }
  const glm::vec3 p = subject->plane.point, n = subject->plane.normal;
  // CGAL keeps the side the plane's normal points away from: our lower half.
  const Kernel::Plane_3 plane(Kernel::Point_3(p.x, p.y, p.z), Kernel::Vector_3(n.x, n.y, n.z));
  size_t faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SurfaceMesh work = base;
    state.ResumeTiming();
    bool ok = CGAL::Polygon_mesh_processing::clip(work, plane, CGAL::parameters::clip_volume(true));
    benchmark::DoNotOptimize(ok);
    faces = work.number_of_faces();
  }
  state.counters["faces_kept"] = static_cast<double>(faces);
  SetPerTriangle(state, subject->mesh);
}
#endif

/// Prints the usual table, then one line per mesh with the split, the whole cut, the copy floor
/// and CGAL's clip side by side, and the ratios between them. With repetitions (the default
/// here: CGAL's time swings on a shared machine) every figure is the median of the runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      const std::string& name = run.run_name.function_name;
      const size_t slash = name.find('/');
      auto tris = run.counters.find("tris");
      if (slash == std::string::npos || tris == run.counters.end()) continue;
      const std::string key = name.substr(slash + 1), kind = name.substr(0, slash);
      if (!rows_.count(key)) order_.push_back(key);
      Row& row = rows_[key];
      row.tris = tris->second.value;
      const double us =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
      if (kind == "Split") {
        row.split = us;
        row.allocs = run.counters.at("allocs_per_split").value;
      } else if (kind == "Cut") {
        row.cut = us;
        row.cutAllocs = run.counters.at("allocs_per_cut").value;
        row.colliders = run.counters.at("colliders_us").value;
      } else if (kind == "Copy") {
        row.copy = us;
      } else if (kind == "CgalClip") {
        row.cgal = us;
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [](double a, double b) { return a > 0.0 && b > 0.0 ? a / b : 0.0; };
    std::printf("\n%-12s %7s %9s %9s %9s %10s %10s %9s %9s %9s %9s %7s %7s\n", "mesh", "tris",
                "split us", "cut us", "copy us", "cgal us", "colliders", "split/cp", "cut/split",
                "cgal/splt", "cgal/cut", "allocs", "cut al");
    for (const std::string& key : order_) {
      const Row& r = rows_[key];
      std::printf(
          "%-12s %7.0f %9.2f %9.2f %9.3f %10.1f %10.2f %9.1f %9.2f %9.0f %9.0f %7.1f %7.1f\n",
          key.c_str(), r.tris, r.split, r.cut, r.copy, r.cgal, r.colliders, ratio(r.split, r.copy),
          ratio(r.cut, r.split), ratio(r.cgal, r.split), ratio(r.cgal, r.cut), r.allocs,
          r.cutAllocs);
    }
    std::printf(
        "(split/cp: the split against copying the mesh's arrays once; cgal/splt and "
        "cgal/cut: how many times faster than CGAL's clip of one closed half; 0 where a "
        "case did not run)\n");
    std::fflush(stdout);
  }

 private:
  struct Row {
    double tris = 0.0, split = 0.0, copy = 0.0, cgal = 0.0, allocs = 0.0;  // times [us]
    double cut = 0.0, colliders = 0.0, cutAllocs = 0.0;
  };
  std::map<std::string, Row> rows_;
  std::vector<std::string> order_;
};

}  // namespace

int main(int argc, char** argv) {
  static const std::vector<Subject> subjects = Subjects();
  for (const Subject& s : subjects) {
    if (s.mesh.positions.empty()) {
      // The figure comes from the shared test data, which a plain clone does not have.
      std::printf("bench_slicing: could not load %s, its cases are skipped\n", s.name.c_str());
      continue;
    }
    benchmark::RegisterBenchmark(("Split/" + s.name).c_str(), BM_Split, &s);
#ifdef KESTRUNE_HAVE_PHYSICS
    benchmark::RegisterBenchmark(("Cut/" + s.name).c_str(), BM_Cut, &s);
#endif
    benchmark::RegisterBenchmark(("Copy/" + s.name).c_str(), BM_Copy, &s);
#ifdef KESTRUNE_HAVE_CGAL
    benchmark::RegisterBenchmark(("CgalClip/" + s.name).c_str(), BM_CgalClip, &s)
        ->Unit(benchmark::kMillisecond);
#endif
  }
#ifndef KESTRUNE_HAVE_CGAL
  std::printf("bench_slicing: built without CGAL, its cases are skipped\n");
#endif
  // Medians of five runs unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  bool repetitionsGiven = false;
  for (int i = 1; i < argc; ++i) {
    repetitionsGiven |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  }
  static char repetitions[] = "--benchmark_repetitions=5";
  static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  if (!repetitionsGiven) {
    args.push_back(repetitions);
    args.push_back(aggregatesOnly);
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
