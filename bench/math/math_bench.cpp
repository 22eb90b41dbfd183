// The game's own math functions against the C library's (found in libm itself, past ours in
// the executable), on 1024 arguments of the range the game passes.

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <vector>

namespace {

using Unary = float (*)(float);
using Binary = float (*)(float, float);

void* Libm() {
  // Opened once, on the first call, and kept. A lookup through this handle reaches the library's
  // copy even when the executable defines a function of the same name.
  static void* handle = dlopen("libm.so.6", RTLD_NOW);
  return handle;
}

template <typename F>
F FromLibm(const char* name) {
  return reinterpret_cast<F>(dlsym(Libm(), name));
}

std::vector<float> Arguments(float lo, float hi) {
  std::vector<float> xs(1024);
  // Takes the fractional part of i times the golden ratio's inverse, which scatters the values
  // evenly but identically on each run. From -10 to 10 the first three are -10, about 2.36 and
  // about -5.28.
  for (size_t i = 0; i < xs.size(); ++i)
    xs[i] = lo + (hi - lo) * (i * 0.6180339f - int(i * 0.6180339f));
  return xs;
}

void RunUnary(benchmark::State& state, Unary f, float lo, float hi) {
  const std::vector<float> xs = Arguments(lo, hi);
  for (auto _ : state) {
    float sum = 0;
    // Summing uses every result, so the calls can't be optimized away.
    for (float x : xs) sum += f(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * xs.size());
}

void RunBinary(benchmark::State& state, Binary f, float lo, float hi, float lo2, float hi2) {
  const std::vector<float> xs = Arguments(lo, hi);
  const std::vector<float> ys = Arguments(lo2, hi2);
  for (auto _ : state) {
    float sum = 0;
    // Both lists follow the same sequence, so ys is read backwards. Read forwards, equal ranges
    // would give x == y in every pair, and atan2f would see only the diagonal.
    for (size_t i = 0; i < xs.size(); ++i) sum += f(xs[i], ys[xs.size() - 1 - i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * xs.size());
}

#define UNARY(name, lo, hi)                                                                 \
  void BM_Own_##name(benchmark::State& s) { RunUnary(s, &::name, lo, hi); }                 \
  void BM_Libm_##name(benchmark::State& s) { RunUnary(s, FromLibm<Unary>(#name), lo, hi); } \
  BENCHMARK(BM_Own_##name);                                                                 \
  BENCHMARK(BM_Libm_##name);

// Each range stays inside the function's domain: tanf stops short of its pole near 1.571, and logf
// starts above zero.
UNARY(sinf, -10.0f, 10.0f)
UNARY(cosf, -10.0f, 10.0f)
UNARY(tanf, -1.5f, 1.5f)
UNARY(asinf, -1.0f, 1.0f)
UNARY(acosf, -1.0f, 1.0f)
UNARY(atanf, -10.0f, 10.0f)
UNARY(expf, -10.0f, 10.0f)
UNARY(logf, 0.001f, 1000.0f)
UNARY(cbrtf, 0.001f, 1000.0f)

void BM_Own_sinf_large(benchmark::State& s) { RunUnary(s, &::sinf, 1e6f, 1e30f); }
// Spacing is linear, so the arguments are mostly huge: the first is 1e6, the second already about
// 6.2e29.
void BM_Libm_sinf_large(benchmark::State& s) { RunUnary(s, FromLibm<Unary>("sinf"), 1e6f, 1e30f); }
BENCHMARK(BM_Own_sinf_large);
BENCHMARK(BM_Libm_sinf_large);

void BM_Own_atan2f(benchmark::State& s) { RunBinary(s, &::atan2f, -10, 10, -10, 10); }
void BM_Libm_atan2f(benchmark::State& s) {
  RunBinary(s, FromLibm<Binary>("atan2f"), -10, 10, -10, 10);
}
// The base stays positive because a negative one with a fractional exponent gives NaN.
void BM_Own_powf(benchmark::State& s) { RunBinary(s, &::powf, 0.01f, 10, -3, 3); }
void BM_Libm_powf(benchmark::State& s) { RunBinary(s, FromLibm<Binary>("powf"), 0.01f, 10, -3, 3); }
BENCHMARK(BM_Own_atan2f);
BENCHMARK(BM_Libm_atan2f);
BENCHMARK(BM_Own_powf);
BENCHMARK(BM_Libm_powf);

}  // namespace

BENCHMARK_MAIN();
