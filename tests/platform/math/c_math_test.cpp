// The game's own math functions: within one unit in the last place of the correctly rounded
// value (the long double functions of the C library serve as the reference), C's special
// values, and the same bits on every platform: a digest of each function's results over a
// fixed sweep of inputs is written down here, so a build whose results differ by one bit
// anywhere in the sweep fails.

#include "platform/math/c_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace {

// Copying the bytes with memcpy is the defined way to read a float's representation; a pointer
// cast would break the aliasing rules.
uint32_t Bits(float x) {
  uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

float FromBits(uint32_t u) {
  float x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

/// Position of a float on the line of all floats, so that neighbours differ by one.
int64_t Order(float x) {
  // Floats store sign and magnitude, so the patterns of negative values grow away from zero.
  // Dropping the sign bit and negating puts them in order: 0x00000001 maps to 1, 0x80000001 to -1,
  // and both zeros to 0. Infinity comes one step after the largest finite float, so overflowing
  // one step early counts as an error of one. The result is 64 bits wide so that differences
  // between far ends cannot overflow.
  const int32_t i = static_cast<int32_t>(Bits(x));
  return i < 0 ? -static_cast<int64_t>(i & 0x7fffffff) : i;
}

/// `count` floats spread evenly (by bit pattern) over [lo, hi], both of one sign, and their
/// negatives when `bothSigns`.
std::vector<float> Sweep(float lo, float hi, int count, bool bothSigns) {
  std::vector<float> xs;
  const uint32_t a = Bits(lo), b = Bits(hi);
  for (int i = 0; i < count; ++i) {
    // The product needs 64 bits, as the pattern range times i can pass 32. Sweep(1, 2, 4) covers
    // 0x800000 patterns and yields 1, 1.25, 1.5 and 1.75: i stays below count, so hi itself is not
    // produced. Across many powers of two this gives each power about the same number of samples,
    // which spacing by value would not.
    const float x = FromBits(a + static_cast<uint32_t>((static_cast<uint64_t>(b - a) * i) / count));
    xs.push_back(x);
    // With both signs the result holds 2 * count values, each x followed directly by its negative.
    if (bothSigns) xs.push_back(-x);
  }
  return xs;
}

// One row of the accuracy test. The lambdas capture nothing, so they convert to plain function
// pointers, and their parameter types pick the float overload for own and the long double function
// for reference.
struct Unary {
  const char* name;
  float (*own)(float);
  long double (*reference)(long double);
  float lo, hi;  // the sweep, positive; negatives too when bothSigns
  bool bothSigns;
};

// The ranges follow each function's domain. asin and acos stop at 1, and log takes positive inputs
// only. exp ends just below 88.72, where the result passes the largest float, and exp2 just below
// 128 for the same reason. The lower bound 1e-44 of log and cbrt lies among the subnormals. Sine
// and cosine have a second row for large arguments, where reducing the angle is hardest.
const Unary kUnary[] = {
    {"sinf", [](float x) { return std::sin(x); }, [](long double x) { return sinl(x); }, 1e-8f,
     1e4f, true},
    {"sinf large", [](float x) { return std::sin(x); }, [](long double x) { return sinl(x); }, 1e4f,
     3e38f, true},
    {"cosf", [](float x) { return std::cos(x); }, [](long double x) { return cosl(x); }, 1e-8f,
     1e4f, true},
    {"cosf large", [](float x) { return std::cos(x); }, [](long double x) { return cosl(x); }, 1e4f,
     3e38f, true},
    {"tanf", [](float x) { return std::tan(x); }, [](long double x) { return tanl(x); }, 1e-8f,
     1e5f, true},
    {"asinf", [](float x) { return std::asin(x); }, [](long double x) { return asinl(x); }, 1e-8f,
     1.0f, true},
    {"acosf", [](float x) { return std::acos(x); }, [](long double x) { return acosl(x); }, 1e-8f,
     1.0f, true},
    {"atanf", [](float x) { return std::atan(x); }, [](long double x) { return atanl(x); }, 1e-8f,
     1e30f, true},
    {"expf", [](float x) { return std::exp(x); }, [](long double x) { return expl(x); }, 1e-8f,
     88.7f, true},
    {"exp2f", [](float x) { return std::exp2(x); }, [](long double x) { return exp2l(x); }, 1e-8f,
     127.9f, true},
    {"logf", [](float x) { return std::log(x); }, [](long double x) { return logl(x); }, 1e-44f,
     3e38f, false},
    {"cbrtf", [](float x) { return std::cbrt(x); }, [](long double x) { return cbrtl(x); }, 1e-44f,
     3e38f, true},
};

TEST(OwnMath, UnaryFunctionsAreWithinOneUlpOfTheCorrectlyRoundedValue) {
  for (const Unary& f : kUnary) {
    int64_t worst = 0;
    float worstAt = 0;
    int exact = 0;
    const std::vector<float> xs = Sweep(f.lo, f.hi, 100000, f.bothSigns);
    for (float x : xs) {
      // The reference is computed in long double and rounded to float only here, so it stands for
      // the correctly rounded result.
      const float want = static_cast<float>(f.reference(x));
      const int64_t ulps = std::llabs(Order(f.own(x)) - Order(want));
      if (ulps == 0) ++exact;
      // Remembering the input of the worst error lets the failure message name a value to
      // reproduce it with.
      if (ulps > worst) worst = ulps, worstAt = x;
    }
    std::printf("%-10s worst %lld ulp, %.4f%% correctly rounded\n", f.name,
                static_cast<long long>(worst), 100.0 * exact / xs.size());
    // A single bad input fails this check, while the next one looks at how often results are off
    // at all: with 200000 inputs, only about 200 may differ from the reference.
    EXPECT_LE(worst, 1) << f.name << " at " << worstAt;
    // The double kernels make a wrong rounding rare; a fault in a kernel makes it common.
    EXPECT_GT(exact, static_cast<int>(xs.size() * 0.999)) << f.name;
  }
}

TEST(OwnMath, BinaryFunctionsAreWithinOneUlpOfTheCorrectlyRoundedValue) {
  struct Case {
    const char* name;
    float (*own)(float, float);
    long double (*reference)(long double, long double);
    bool positiveFirst;  // powf of a negative base is defined for integer powers only
  };
  const Case cases[] = {
      {"atan2f", [](float y, float x) { return std::atan2(y, x); },
       [](long double y, long double x) { return atan2l(y, x); }, false},
      {"powf", [](float x, float y) { return std::pow(x, y); },
       [](long double x, long double y) { return powl(x, y); }, true},
  };
  // Each sweep yields 800 values, so every function is tried on 640000 pairs. Having both signs on
  // both axes takes atan2 through all four quadrants.
  const std::vector<float> xs = Sweep(1e-6f, 1e6f, 400, true);
  const std::vector<float> ys = Sweep(1e-3f, 40.0f, 400, true);
  for (const Case& c : cases) {
    int64_t worst = 0;
    for (float x : xs)
      for (float y : ys) {
        // Negative bases are folded onto positive ones, because most exponents in the sweep are
        // not integers and would give NaN.
        const float a = c.positiveFirst ? std::fabs(x) : x;
        // The reference gets the same folded argument as the function under test. Near the top of
        // the sweep powl reaches about 1e240, which becomes infinity as a float; if both sides are
        // infinite, their distance is zero.
        const float want = static_cast<float>(c.reference(a, y));
        const float got = c.own(a, y);
        const int64_t ulps = std::llabs(Order(got) - Order(want));
        // Checking only when the error grows keeps a broken function from printing a failure for
        // each of its pairs.
        if (ulps > worst) {
          worst = ulps;
          EXPECT_LE(ulps, 1) << c.name << "(" << a << ", " << y << ")";
        }
      }
  }
}

TEST(OwnMath, SpecialValuesAreCs) {
  const float inf = std::numeric_limits<float>::infinity();
  const float pi = 3.14159265358979f;
  struct Case {
    const char* what;
    float got, want;
  };
  // Expected values follow the C rules for zeros, infinities and NaN: pow(nan, 0) and pow(1, nan)
  // are 1 in spite of the NaN, and atan2 tells -0 from 0 by giving -pi or pi. exp(100) is about
  // 2.7e43, beyond the float range, hence infinity, while exp2(-149) is the smallest subnormal.
  const Case cases[] = {
      {"sin(-0)", std::sin(-0.0f), -0.0f},
      {"tan(-0)", std::tan(-0.0f), -0.0f},
      {"cos(0)", std::cos(0.0f), 1.0f},
      {"asin(1)", std::asin(1.0f), pi / 2},
      {"acos(1)", std::acos(1.0f), 0.0f},
      {"acos(-1)", std::acos(-1.0f), pi},
      {"atan(-inf)", std::atan(-inf), -pi / 2},
      {"atan2(-0, -1)", std::atan2(-0.0f, -1.0f), -pi},
      {"atan2(0, -0)", std::atan2(0.0f, -0.0f), pi},
      {"atan2(-0, 0)", std::atan2(-0.0f, 0.0f), -0.0f},
      {"atan2(1, 0)", std::atan2(1.0f, 0.0f), pi / 2},
      {"atan2(inf, -inf)", std::atan2(inf, -inf), 3 * pi / 4},
      {"atan2(-1, inf)", std::atan2(-1.0f, inf), -0.0f},
      {"exp(-inf)", std::exp(-inf), 0.0f},
      {"exp(100)", std::exp(100.0f), inf},
      {"exp(-200)", std::exp(-200.0f), 0.0f},
      {"exp(0)", std::exp(0.0f), 1.0f},
      {"exp2(10)", std::exp2(10.0f), 1024.0f},
      {"exp2(-149)", std::exp2(-149.0f), 0x1p-149f},
      {"log(1)", std::log(1.0f), 0.0f},
      {"log(0)", std::log(0.0f), -inf},
      {"log(inf)", std::log(inf), inf},
      {"pow(2, 10)", std::pow(2.0f, 10.0f), 1024.0f},
      {"pow(-2, 3)", std::pow(-2.0f, 3.0f), -8.0f},
      {"pow(-2, -2)", std::pow(-2.0f, -2.0f), 0.25f},
      {"pow(nan, 0)", std::pow(std::nanf(""), 0.0f), 1.0f},
      {"pow(1, nan)", std::pow(1.0f, std::nanf("")), 1.0f},
      {"pow(-1, inf)", std::pow(-1.0f, inf), 1.0f},
      {"pow(0.5, -inf)", std::pow(0.5f, -inf), inf},
      {"pow(2, -inf)", std::pow(2.0f, -inf), 0.0f},
      {"pow(-0, -3)", std::pow(-0.0f, -3.0f), -inf},
      {"pow(-0, 3)", std::pow(-0.0f, 3.0f), -0.0f},
      {"pow(0, -2)", std::pow(0.0f, -2.0f), inf},
      {"pow(-inf, 3)", std::pow(-inf, 3.0f), -inf},
      {"pow(-inf, -2)", std::pow(-inf, -2.0f), 0.0f},
      {"pow(10, 30)", std::pow(10.0f, 30.0f), 1e30f},
      {"pow(2, 200)", std::pow(2.0f, 200.0f), inf},
      {"cbrt(-27)", std::cbrt(-27.0f), -3.0f},
      {"cbrt(-0)", std::cbrt(-0.0f), -0.0f},
  };
  for (const Case& c : cases) {
    // Comparing bits catches a wrong sign of zero, which == would miss because -0.0f equals 0.0f.
    EXPECT_EQ(Bits(c.got), Bits(c.want)) << c.what << " = " << c.got << ", not " << c.want;
  }
  // NaN has many bit patterns and compares unequal to itself, so these results go through isnan
  // and not through the table above.
  const float nans[] = {
      std::sin(inf),         std::cos(-inf),          std::tan(inf),
      std::asin(1.5f),       std::acos(-2.0f),        std::log(-1.0f),
      std::pow(-2.0f, 0.5f), std::sin(std::nanf("")), std::atan2(std::nanf(""), 1.0f)};
  for (float n : nans) EXPECT_TRUE(std::isnan(n));
}

// GCC folds calls on constants with MPFR and clang with the host's libm; the folded value
// must be what the function gives at run time, or a build would differ by where it folded.
TEST(OwnMath, ConstantsFoldedByTheCompilerAreWhatTheFunctionsGive) {
  // The pointer itself is volatile, so the compiler has to load it at each call and cannot know
  // which function it leads to. That rules out folding and forces a real call.
  float (*volatile sinAtRunTime)(float) = &::sinf;
  float (*volatile cosAtRunTime)(float) = &::cosf;
  float (*volatile atan2AtRunTime)(float, float) = &::atan2f;
  float (*volatile powAtRunTime)(float, float) = &::powf;
  float (*volatile expAtRunTime)(float) = &::expf;
  struct Case {
    const char* what;
    float folded, runTime;
  };
  // The same literal appears in both columns: the direct call may be folded during the build,
  // while the call through the pointer runs.
  const Case cases[] = {
      {"sin(0.5)", std::sin(0.5f), sinAtRunTime(0.5f)},
      {"sin(30 deg)", std::sin(0.523598775f), sinAtRunTime(0.523598775f)},
      {"cos(45 deg)", std::cos(0.785398163f), cosAtRunTime(0.785398163f)},
      {"cos(60 deg)", std::cos(1.04719755f), cosAtRunTime(1.04719755f)},
      {"sin(90 deg)", std::sin(1.57079633f), sinAtRunTime(1.57079633f)},
      {"cos(135 deg)", std::cos(2.35619449f), cosAtRunTime(2.35619449f)},
      {"sin(2.5)", std::sin(2.5f), sinAtRunTime(2.5f)},
      {"atan2(1, 2)", std::atan2(1.0f, 2.0f), atan2AtRunTime(1.0f, 2.0f)},
      {"atan2(-3, -4)", std::atan2(-3.0f, -4.0f), atan2AtRunTime(-3.0f, -4.0f)},
      {"pow(0.98, 0.02)", std::pow(0.98f, 0.02f), powAtRunTime(0.98f, 0.02f)},
      {"pow(0.5, 1/60)", std::pow(0.5f, 1.0f / 60), powAtRunTime(0.5f, 1.0f / 60)},
      {"exp(-0.1)", std::exp(-0.1f), expAtRunTime(-0.1f)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bits(c.folded), Bits(c.runTime))
        << c.what << ": " << c.folded << " folded, " << c.runTime << " at run time";
  }
}

/// FNV-1a over the bits of a function's results on a fixed sweep.
uint64_t Digest(const std::function<float(float)>& f, const std::vector<float>& xs) {
  // The xor comes before the multiplication, which wraps modulo 2^64. Each step takes in a whole
  // 32-bit pattern and not a single byte, so changing the step, the constants or the order of the
  // inputs changes every digest in the table below.
  uint64_t h = 1469598103934665603ull;
  for (float x : xs) {
    h ^= Bits(f(x));
    h *= 1099511628211ull;
  }
  return h;
}

TEST(OwnMath, EveryPlatformGetsTheSameBits) {
  // The digests depend on these exact bounds, counts and signs; a change to any sweep requires new
  // digests for the functions that use it.
  const std::vector<float> angles = Sweep(1e-6f, 1e6f, 50000, true);
  const std::vector<float> unit = Sweep(1e-6f, 1.0f, 50000, true);
  // Positive values only, since log and a fractional power of a negative number give NaN, whose
  // bits are not fixed.
  const std::vector<float> wide = Sweep(1e-30f, 1e30f, 50000, false);
  const std::vector<float> exponents = Sweep(1e-6f, 80.0f, 50000, true);
  struct Case {
    const char* name;
    std::function<float(float)> f;
    // A reference, not a copy: the sweeps are declared before the table and so outlive it.
    const std::vector<float>& xs;
    uint64_t digest;
  };
  // The digest takes functions of one argument, so atan2 gets x and 0.75 - x, which varies both of
  // its inputs, and pow gets a fixed exponent.
  const Case cases[] = {
      {"sinf", [](float x) { return std::sin(x); }, angles, 0xf061626aa4d99ae3ull},
      {"cosf", [](float x) { return std::cos(x); }, angles, 0xc252bc4cfb15816bull},
      {"tanf", [](float x) { return std::tan(x); }, angles, 0xceb0b5c009fa0c5dull},
      {"asinf", [](float x) { return std::asin(x); }, unit, 0x2a0a26374fa361e9ull},
      {"acosf", [](float x) { return std::acos(x); }, unit, 0xa67fea2468b43b5bull},
      {"atanf", [](float x) { return std::atan(x); }, angles, 0xc11ebc52fd3af5bfull},
      {"atan2f", [](float x) { return std::atan2(x, 0.75f - x); }, angles, 0x9a60a66b3b4c4a87ull},
      {"expf", [](float x) { return std::exp(x); }, exponents, 0xd61b97c746d38cb2ull},
      {"exp2f", [](float x) { return std::exp2(x); }, exponents, 0xd7b40de3b4987878ull},
      {"logf", [](float x) { return std::log(x); }, wide, 0x28519e6623549251ull},
      {"powf", [](float x) { return std::pow(x, 0.37f); }, wide, 0x452e415e87040ceaull},
      {"cbrtf", [](float x) { return std::cbrt(x); }, wide, 0x19151fcfb90582aaull},
  };
  for (const Case& c : cases) {
    // The streamed part is evaluated only on failure, so the second Digest call costs nothing in a
    // passing run and prints the actual value in hex.
    EXPECT_EQ(Digest(c.f, c.xs), c.digest) << c.name << ": 0x" << std::hex << Digest(c.f, c.xs);
  }
}

#if !defined(__EMSCRIPTEN__)
// Bullet is a shared library: its calls go to the first definition the dynamic linker finds,
// which must be ours in the executable, not the C library's.
TEST(OwnMath, TheDynamicLinkerFindsOursBeforeTheCLibrarys) {
  // RTLD_NOLOAD returns a handle only if the library is already in the process and null otherwise,
  // so the test does not load it itself.
  void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
  for (std::string_view name : engine::math::kOwnFunctions) {
    // A string_view need not end in a null character, which dlsym requires, so the name is copied
    // into a string.
    const std::string n(name);
    // RTLD_DEFAULT searches in the linker's normal order, starting with the executable, so this is
    // the address a shared library's call would be bound to.
    void* found = dlsym(RTLD_DEFAULT, n.c_str());
    ASSERT_NE(found, nullptr) << n;
    Dl_info info{};
    // dladdr returns zero when no loaded object contains the address; otherwise it supplies the
    // path of the file that does.
    ASSERT_NE(dladdr(found, &info), 0) << n;
    EXPECT_EQ(std::string(info.dli_fname).find("libm"), std::string::npos)
        << n << " is found in " << info.dli_fname;
    // With the C library's copy loaded as well, the address must differ from the one that library
    // exports, whatever the file names are.
    if (libm) {
      EXPECT_NE(found, dlsym(libm, n.c_str())) << n;
    }
  }
  // Even with RTLD_NOLOAD a successful dlopen raises the reference count, which this call lowers
  // again.
  if (libm) dlclose(libm);
}
#endif

}  // namespace
