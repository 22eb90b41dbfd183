// The C library's single-precision transcendental functions, written here so that every build
// (gcc or clang, glibc or musl, native or wasm) gets the same bits from the same input. The
// definitions in the executable take the place of libm's for our code and, through dynamic
// symbol interposition, for the shared Bullet libraries too.
//
// Each function works in double on exact float inputs with IEEE basic operations only (+ - * /
// and sqrt, which every platform rounds the same), so its result does not depend on the
// compiler or the C library. The double kernels are accurate to about 2^-50, so the rounded
// float is the correctly rounded one but for rare near-halfway cases: compile-time folding
// (GCC's MPFR, clang's host libm) gives the same constants.
//
// sqrtf, fmodf, remainderf, floorf and the like are exact in IEEE arithmetic and stay libm's.

#include "platform/math/c_math.h"

#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF  // GCC has -ffp-contract=off from the build instead
#endif

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPiOver2 = 0x1.921fb54442d18p+0;
constexpr double kPiOver4 = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts; the first two have 28 significant bits, so k * part is exact for
// |k| < 2^25.
constexpr double kPiOver2Hi = 0x1.921fb54000000p+0;
constexpr double kPiOver2Mid = 0x1.10b4610000000p-30;
constexpr double kPiOver2Lo = 0x1.a62633145c06ep-58;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
// ln 2 in two parts; the first has 40 significant bits.
constexpr double kLn2Hi = 0x1.62e42fefa2000p-1;
constexpr double kLn2Lo = 0x1.9ef35793c7673p-41;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to the nearest integer.
constexpr double kRoundMagic = 0x1.8p52;

// The first 256 bits of 2/pi, for reducing large arguments.
constexpr uint32_t kTwoOverPiBits[8] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                        0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

uint32_t Bits(float x) {
  uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

uint64_t Bits(double x) {
  uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

double FromBits(uint64_t u) {
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

/// 2^k for -1022 <= k <= 1023.
double Pow2(int k) { return FromBits(static_cast<uint64_t>(k + 1023) << 52); }

double RoundToInteger(double x) { return (x + kRoundMagic) - kRoundMagic; }

/// 32 bits of 2/pi from bit `first` on (1 is the bit of weight 1/2).
uint32_t TwoOverPiWord(int first) {
  const int word = (first - 1) / 32;
  const int shift = (first - 1) % 32;
  if (shift == 0) return kTwoOverPiBits[word];
  return (kTwoOverPiBits[word] << shift) | (kTwoOverPiBits[word + 1] >> (32 - shift));
}

struct Reduced {
  double r;    // x - n * pi/2, |r| <= pi/4 (a hair more at the rounding edge)
  unsigned n;  // the quadrant, n mod 4
};

/// x = n * pi/2 + r for a finite float.
Reduced ReduceQuarterTurns(float x) {
  const double d = x;
  const double ad = d < 0 ? -d : d;
  if (ad <= kPiOver4) return {d, 0};
  if (ad < 0x1p25) {
    // Cody and Waite: the first subtraction is exact, the error of the rest is near 2^-84.
    const double k = RoundToInteger(d * kTwoOverPi);
    const double r = ((d - k * kPiOver2Hi) - k * kPiOver2Mid) - k * kPiOver2Lo;
    return {r, static_cast<unsigned>(static_cast<int64_t>(k)) & 3u};
  }
  // Payne and Hanek: |x| = m * 2^e with a 24-bit integer m and e >= 2. The bits of 2/pi of
  // weight 2^(1-e) and up add multiples of 4 to x * 2/pi, so 96 bits from there on give its
  // value mod 4 with 94 fractional bits.
  const uint32_t u = Bits(x);
  const uint64_t m = (u & 0x7fffffu) | 0x800000u;
  const int e = static_cast<int>((u >> 23) & 0xff) - 150;
  const int first = e - 1;
  const uint64_t w2 = TwoOverPiWord(first);
  const uint64_t w1 = TwoOverPiWord(first + 32);
  const uint64_t w0 = TwoOverPiWord(first + 64);
  // m * (w2 w1 w0) mod 2^96, in 32-bit limbs l2 l1 l0.
  const uint64_t p0 = m * w0;
  const uint64_t p1 = m * w1 + (p0 >> 32);
  const uint64_t p2 = m * w2 + (p1 >> 32);
  const uint32_t l0 = static_cast<uint32_t>(p0);
  const uint32_t l1 = static_cast<uint32_t>(p1);
  const uint32_t l2 = static_cast<uint32_t>(p2);
  unsigned n = l2 >> 30;
  // The top 64 fractional bits as a signed fraction of a turn's quarter, rounded to the
  // nearest quadrant; the 30 bits below them are added separately.
  const uint64_t top = (static_cast<uint64_t>(l2 & 0x3fffffffu) << 34) |
                       (static_cast<uint64_t>(l1) << 2) | (l0 >> 30);
  if (top >> 63) n += 1;
  const int64_t signedTop = static_cast<int64_t>(top);  // two's complement: frac - 1 past 1/2
  const double fraction =
      static_cast<double>(signedTop) * 0x1p-64 + static_cast<double>(l0 & 0x3fffffffu) * 0x1p-94;
  double r = fraction * kPiOver2;
  if (x < 0) {
    r = -r;
    n = 0u - n;
  }
  return {r, n & 3u};
}

/// sin r for |r| <= pi/4: Taylor to r^15 (first term left out below 2^-54 relative).
double SinKernel(double r) {
  const double z = r * r;
  const double p =
      -1.0 / 6 +
      z * (1.0 / 120 +
           z * (-1.0 / 5040 +
                z * (1.0 / 362880 + z * (-1.0 / 39916800 +
                                         z * (1.0 / 6227020800 + z * (-1.0 / 1307674368000.0))))));
  return r + r * (z * p);
}

/// cos r for |r| <= pi/4: Taylor to r^16.
double CosKernel(double r) {
  const double z = r * r;
  const double p =
      -1.0 / 2 +
      z * (1.0 / 24 + z * (-1.0 / 720 +
                           z * (1.0 / 40320 +
                                z * (-1.0 / 3628800 +
                                     z * (1.0 / 479001600 + z * (-1.0 / 87178291200.0 +
                                                                 z * (1.0 / 20922789888000.0)))))));
  return 1.0 + z * p;
}

// The quadrant turns sine and cosine into each other.
double SinOf(const Reduced& q) {
  switch (q.n) {
    case 0:
      return SinKernel(q.r);
    case 1:
      return CosKernel(q.r);
    case 2:
      return -SinKernel(q.r);
    default:
      return -CosKernel(q.r);
  }
}

double CosOf(const Reduced& q) {
  switch (q.n) {
    case 0:
      return CosKernel(q.r);
    case 1:
      return -SinKernel(q.r);
    case 2:
      return -CosKernel(q.r);
    default:
      return SinKernel(q.r);
  }
}

// Below this, sin x and tan x round to x and cos x to 1.
constexpr float kTiny = 0x1p-12f;

bool SignBit(double x) { return (Bits(x) >> 63) != 0; }

/// atan t for 0 <= t <= 1: t moved next to tan(k pi/12) for k = 0..3, then a series in
/// |u| <= tan(pi/24).
double AtanUnit(double t) {
  constexpr double kTan[4] = {0.0, 0x1.126145e9ecd56p-2, 0x1.279a74590331dp-1, 1.0};
  constexpr double kAngle[4] = {0.0, 0x1.0c152382d7366p-2, 0x1.0c152382d7366p-1, kPiOver4};
  // tan(pi/24), tan(3 pi/24), tan(5 pi/24)
  int k = t < 0x1.0d9fd31c98bf8p-3   ? 0
          : t < 0x1.a827999fcef32p-2 ? 1
          : t < 0x1.88df153d6a676p-1 ? 2
                                     : 3;
  const double u = k == 0 ? t : (t - kTan[k]) / (1.0 + t * kTan[k]);
  const double z = u * u;
  const double p =
      -1.0 / 3 +
      z * (1.0 / 5 +
           z * (-1.0 / 7 +
                z * (1.0 / 9 +
                     z * (-1.0 / 11 +
                          z * (1.0 / 13 + z * (-1.0 / 15 + z * (1.0 / 17 + z * (-1.0 / 19))))))));
  return kAngle[k] + (u + u * (z * p));
}

/// atan a for a >= 0 (a may be infinite).
double AtanPositive(double a) {
  if (a <= 1.0) return AtanUnit(a);
  return kPiOver2 - AtanUnit(1.0 / a);
}

/// atan2 on doubles made from floats, with C's special cases.
double Atan2(double y, double x) {
  if (x != x || y != y) return x + y;
  const bool yNegative = SignBit(y);
  const double ay = yNegative ? -y : y;
  double a;
  if (ay == 0.0) {
    a = SignBit(x) ? kPi : 0.0;
  } else if (x == 0.0) {
    a = kPiOver2;
  } else {
    const double ax = x < 0 ? -x : x;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    if (ax == kInf && ay == kInf) {
      a = kPiOver4;
    } else if (ax == kInf) {
      a = 0.0;
    } else if (ay == kInf) {
      a = kPiOver2;
    } else {
      a = AtanPositive(ay / ax);
    }
    if (x < 0) a = kPi - a;
  }
  return yNegative ? -a : a;
}

// 2^(j/32) for j = 0..31, rounded.
constexpr double kExp2Steps[32] = {
    0x1.0000000000000p+0, 0x1.059b0d3158574p+0, 0x1.0b5586cf9890fp+0, 0x1.11301d0125b51p+0,
    0x1.172b83c7d517bp+0, 0x1.1d4873168b9aap+0, 0x1.2387a6e756238p+0, 0x1.29e9df51fdee1p+0,
    0x1.306fe0a31b715p+0, 0x1.371a7373aa9cbp+0, 0x1.3dea64c123422p+0, 0x1.44e086061892dp+0,
    0x1.4bfdad5362a27p+0, 0x1.5342b569d4f82p+0, 0x1.5ab07dd485429p+0, 0x1.6247eb03a5585p+0,
    0x1.6a09e667f3bcdp+0, 0x1.71f75e8ec5f74p+0, 0x1.7a11473eb0187p+0, 0x1.82589994cce13p+0,
    0x1.8ace5422aa0dbp+0, 0x1.93737b0cdc5e5p+0, 0x1.9c49182a3f090p+0, 0x1.a5503b23e255dp+0,
    0x1.ae89f995ad3adp+0, 0x1.b7f76f2fb5e47p+0, 0x1.c199bdd85529cp+0, 0x1.cb720dcef9069p+0,
    0x1.d5818dcfba487p+0, 0x1.dfc97337b9b5fp+0, 0x1.ea4afa2a490dap+0, 0x1.f50765b6e4540p+0,
};

/// e^t for -160 < t < 160: t = (32 m + j) ln2/32 + r with |r| <= ln2/64, and
/// e^t = 2^m 2^(j/32) e^r, e^r by Taylor to r^6 (the first term left out is below 2^-57).
double ExpKernel(double t) {
  const double k = RoundToInteger(t * (32.0 * kInvLn2));
  // The first subtraction is exact (Sterbenz) for k != 0; the low part's error is near 2^-93.
  const double r = (t - k * (kLn2Hi / 32)) - k * (kLn2Lo / 32);
  const int steps = static_cast<int>(k);
  const int j = steps & 31;
  const double q =
      r *
      (1.0 + r * (1.0 / 2 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720))))));
  const double step = kExp2Steps[j];
  return (step + step * q) * Pow2((steps - j) / 32);
}

// For m in [j/64, (j+1)/64), j = 45..90: about 64/(j + 1/2) with 20 significant bits (1 next to
// m = 1, so ln m keeps its relative accuracy there), and -ln of that, rounded.
constexpr double kLogInverse[46] = {
    0x1.6816800000000p+0, 0x1.6058200000000p+0, 0x1.58ed200000000p+0, 0x1.51d0800000000p+0,
    0x1.4afd600000000p+0, 0x1.446f800000000p+0, 0x1.3e22c00000000p+0, 0x1.3813800000000p+0,
    0x1.323e400000000p+0, 0x1.2c9fc00000000p+0, 0x1.2735000000000p+0, 0x1.21fb800000000p+0,
    0x1.1cf0600000000p+0, 0x1.1811800000000p+0, 0x1.135c800000000p+0, 0x1.0ecf600000000p+0,
    0x1.0a68200000000p+0, 0x1.0624e00000000p+0, 0x1.0000000000000p+0, 0x1.0000000000000p+0,
    0x1.f446600000000p-1, 0x1.ecc0800000000p-1, 0x1.e573a00000000p-1, 0x1.de5d600000000p-1,
    0x1.d77b600000000p-1, 0x1.d0cb600000000p-1, 0x1.ca4b400000000p-1, 0x1.c3f9000000000p-1,
    0x1.bdd2c00000000p-1, 0x1.b7d6c00000000p-1, 0x1.b203600000000p-1, 0x1.ac57000000000p-1,
    0x1.a6d0200000000p-1, 0x1.a16d400000000p-1, 0x1.9c2d200000000p-1, 0x1.970e400000000p-1,
    0x1.920fc00000000p-1, 0x1.8d30200000000p-1, 0x1.886e600000000p-1, 0x1.83c9800000000p-1,
    0x1.7f40600000000p-1, 0x1.7ad2200000000p-1, 0x1.767dc00000000p-1, 0x1.7242800000000p-1,
    0x1.6e1f800000000p-1, 0x1.6a13c00000000p-1,
};
constexpr double kLogOfCentre[46] = {
    -0x1.5d5bd9f595f10p-2,
    -0x1.4718f9271bd89p-2,
    -0x1.314f151d35c42p-2,
    -0x1.1bf99a35a6b75p-2,
    -0x1.07136704d50e0p-2,
    -0x1.e530c7fe709d2p-3,
    -0x1.bd082783bc21dp-3,
    -0x1.95a5a5cf7013fp-3,
    -0x1.6f0174b75542cp-3,
    -0x1.4914243339ed1p-3,
    -0x1.23d6c2a49a902p-3,
    -0x1.fe89839dbbce6p-4,
    -0x1.b6abecdad2b94p-4,
    -0x1.700d20aeac061p-4,
    -0x1.2aa03a4471725p-4,
    -0x1.ccb854ddd663cp-5,
    -0x1.466cc542d0a5ap-5,
    -0x1.8493028c8bb9fp-6,
    0x0.0p+0,
    0x0.0p+0,
    0x1.7b90e87d5c4a3p-6,
    0x1.39e82b9fec3a0p-5,
    0x1.b42eab1199da3p-5,
    0x1.1653e8ea397f3p-4,
    0x1.51b0a1f061c61p-4,
    0x1.8c341f631a2a3p-4,
    0x1.c5e4bcf5bed8bp-4,
    0x1.fec8831dc133bp-4,
    0x1.1b728b52f6c24p-3,
    0x1.371fd401e90b8p-3,
    0x1.526e713a1b5a1p-3,
    0x1.6d6106719d25dp-3,
    0x1.87f9eb520cbeap-3,
    0x1.a23bbffe2b567p-3,
    0x1.bc283042d98a7p-3,
    0x1.d5c264b4fd355p-3,
    0x1.ef0aa2bdc665ap-3,
    0x1.040246cb4d2edp-2,
    0x1.1058bd1ae4ae2p-2,
    0x1.1c89761699dc3p-2,
    0x1.2895a0bde86a4p-2,
    0x1.347ddb2987d59p-2,
    0x1.40432f686b3c6p-2,
    0x1.4be60f5777c69p-2,
    0x1.5767577455fb4p-2,
    0x1.62c8542b9d247p-2,
};

/// ln x for a positive finite double of at most 33 significant bits (one made from a float):
/// x = m 2^e with sqrt(1/2) <= m < sqrt(2), ln m = ln(1 + u) - ln c for m c = 1 + u, where
/// c from the table makes |u| <= 1/64 and m c exact; ln(1 + u) as a series to u^9.
double LogKernel(double x) {
  // Subtracting the bits of sqrt(1/2) borrows from the exponent exactly when the mantissa is
  // below sqrt(2)'s: e and m without a branch (a random one would mispredict half the time).
  const uint64_t bits = Bits(x);
  const int64_t e = static_cast<int64_t>(bits - 0x3fe6a09e667f3bcdull) >> 52;
  const double m = FromBits(bits - (static_cast<uint64_t>(e) << 52));
  const int j = static_cast<int>(m * 64.0) - 45;
  const double u = m * kLogInverse[j] - 1.0;  // exact: 44 bits, then Sterbenz
  const double p =
      -1.0 / 2 +
      u * (1.0 / 3 +
           u * (-1.0 / 4 +
                u * (1.0 / 5 + u * (-1.0 / 6 + u * (1.0 / 7 + u * (-1.0 / 8 + u * (1.0 / 9)))))));
  const double logM = kLogOfCentre[j] + (u + u * (u * p));
  const double de = static_cast<double>(e);
  return de * kLn2Hi + (de * kLn2Lo + logM);
}

constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr float kNanF = std::numeric_limits<float>::quiet_NaN();

/// e^t rounded to float, with overflow to infinity and underflow to zero.
float ExpToFloat(double t) {
  if (t > 89.0) return kInfF;
  if (t < -110.0) return 0.0f;
  return static_cast<float>(ExpKernel(t));
}

enum class Integer { No, Odd, Even };

/// Whether a finite float is an integer, and an odd one.
Integer IntegerKind(float y) {
  const uint32_t u = Bits(y) & 0x7fffffffu;
  if (u == 0) return Integer::Even;
  const int e = static_cast<int>(u >> 23) - 127;
  if (e < 0) return Integer::No;
  if (e > 23) return Integer::Even;
  const uint32_t mantissa = (u & 0x7fffffu) | 0x800000u;
  const int shift = 23 - e;
  if (mantissa & ((1u << shift) - 1u)) return Integer::No;
  return ((mantissa >> shift) & 1u) ? Integer::Odd : Integer::Even;
}

bool IsNanF(float x) { return x != x; }

float AbsF(float x) { return x < 0 ? -x : x; }

}  // namespace

// No <cmath> here: whether the C library marks these functions noexcept differs from one
// library to the next, and these definitions must not meet its declarations.
extern "C" {

float sinf(float x) {
  if (AbsF(x) < kTiny) return x;
  if (IsNanF(x) || AbsF(x) == kInfF) return x - x;
  return static_cast<float>(SinOf(ReduceQuarterTurns(x)));
}

float cosf(float x) {
  if (IsNanF(x) || AbsF(x) == kInfF) return x - x;
  return static_cast<float>(CosOf(ReduceQuarterTurns(x)));
}

// GCC merges sinf and cosf of one argument into this GNU call, in our code and in Bullet's;
// it must give what the two calls give.
void sincosf(float x, float* sinOut, float* cosOut) {
  *sinOut = sinf(x);
  *cosOut = cosf(x);
}

float tanf(float x) {
  if (AbsF(x) < kTiny) return x;
  if (IsNanF(x) || AbsF(x) == kInfF) return x - x;
  const Reduced q = ReduceQuarterTurns(x);
  const double s = SinKernel(q.r);
  const double c = CosKernel(q.r);
  return static_cast<float>((q.n & 1u) ? -c / s : s / c);
}

float atan2f(float y, float x) { return static_cast<float>(Atan2(y, x)); }

float atanf(float x) {
  if (AbsF(x) < kTiny || IsNanF(x)) return x;
  const double a = AtanPositive(AbsF(x));
  return static_cast<float>(x < 0 ? -a : a);
}

float asinf(float x) {
  if (AbsF(x) < kTiny || IsNanF(x)) return x;
  if (AbsF(x) > 1.0f) return kNanF;
  const double d = x;
  return static_cast<float>(Atan2(d, __builtin_sqrt((1.0 - d) * (1.0 + d))));
}

float acosf(float x) {
  if (IsNanF(x)) return x;
  if (AbsF(x) > 1.0f) return kNanF;
  const double d = x;
  return static_cast<float>(Atan2(__builtin_sqrt((1.0 - d) * (1.0 + d)), d));
}

float expf(float x) {
  if (IsNanF(x)) return x;
  return ExpToFloat(x);
}

float exp2f(float x) {
  if (IsNanF(x)) return x;
  return ExpToFloat(static_cast<double>(x) * kLn2);
}

float logf(float x) {
  if (IsNanF(x)) return x;
  if (x == 0.0f) return -kInfF;
  if (x < 0.0f) return kNanF;
  if (x == kInfF) return x;
  return static_cast<float>(LogKernel(x));
}

float powf(float x, float y) {
  if (y == 0.0f || x == 1.0f) return 1.0f;
  if (IsNanF(x) || IsNanF(y)) return x + y;
  const float ax = AbsF(x);
  if (AbsF(y) == kInfF) {
    if (ax == 1.0f) return 1.0f;
    return (ax > 1.0f) == (y > 0.0f) ? kInfF : 0.0f;
  }
  // The common case, a positive finite base.
  if (x > 0.0f && ax != kInfF) return ExpToFloat(static_cast<double>(y) * LogKernel(ax));
  const Integer kind = IntegerKind(y);
  const bool negative = x < 0.0f || (x == 0.0f && SignBit(x));
  const bool oddPower = negative && kind == Integer::Odd;
  if (x == 0.0f || ax == kInfF) {
    // 0^y and inf^y: zero or infinity, negative only for a negative base and an odd power.
    const bool big = (x == 0.0f) == (y < 0.0f);
    const float magnitude = big ? kInfF : 0.0f;
    return oddPower ? -magnitude : magnitude;
  }
  if (x < 0.0f && kind == Integer::No) return kNanF;
  const float r = ExpToFloat(static_cast<double>(y) * LogKernel(ax));
  return oddPower ? -r : r;
}

float cbrtf(float x) {
  if (IsNanF(x) || x == 0.0f || AbsF(x) == kInfF) return x;
  // |x| = m 2^(3q) with 1 <= m < 8; Newton's steps from a guess within
  // 11% (the error squares at each step).
  const uint64_t u = Bits(static_cast<double>(AbsF(x)));
  const int e = static_cast<int>((u >> 52) & 0x7ff) - 1023;
  const int q = (e >= 0 ? e : e - 2) / 3;
  const double m = FromBits((u & 0x000fffffffffffffull) | 0x3ff0000000000000ull) * Pow2(e - 3 * q);
  double y = 0.85 + 0.17 * m;
  for (int i = 0; i < 5; ++i) y = y - (y * y * y - m) / (3.0 * y * y);
  const double r = y * Pow2(q);
  return static_cast<float>(x < 0 ? -r : r);
}

}  // extern "C"
