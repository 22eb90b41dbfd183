#!/usr/bin/env bash
# Builds the game with musl's math library under the system's (Debian's musl-dev), autoplays
# every level and compares the reports with those of another build:
#
#   tools/checks/musl_math.sh build/reports/gcc
#
# The game's own math functions take the place of both libraries' transcendental ones, so
# the reports must be the same; what musl supplies here is the rest (sqrtf, fmodf...).
set -euo pipefail
cd "$(dirname "$0")/../.."
other=${1:?"usage: $0 REPORTS_OF_ANOTHER_BUILD (from tools/checks/same_reports.py play)"}
libc=/usr/lib/x86_64-linux-musl/libc.a
[ -f "$libc" ] || { echo "musl_math: $libc is missing (apt-get install musl-dev)" >&2; exit 1; }
out=build/musl-math
mkdir -p "$out/objects"
# Every member of musl's math, and what those need, ahead of glibc's libm.
members=$(ar t "$libc" | grep -E '^(__)?(sin|cos|tan|asin|acos|atan|exp|log|pow|cbrt|fmod|sqrt|fabs|floor|scalbn|rem_pio2|math_)[a-z0-9_]*\.lo$' |
  grep -vE 'l\.lo$|^(login_tty|explicit_bzero|__fmodeflags)\.lo$')
(cd "$out/objects" && ar x "$libc" $members)
rm -f "$out/libmuslmath.a"
(cd "$out/objects" && ar rcs ../libmuslmath.a $members)
launcher=$(command -v ccache >/dev/null && echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache" || true)
cmake -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUNE_TESTS=OFF $launcher \
  -DKESTRUNE_BENCH=OFF "-DCMAKE_CXX_STANDARD_LIBRARIES=$PWD/$out/libmuslmath.a" >/dev/null
cmake --build "$out/build" --target kestrune -j"${KESTRUNE_JOBS:-$(nproc)}"
tools/checks/same_reports.py play build/reports/musl "$out/build/app/kestrune"
tools/checks/same_reports.py compare "$other" build/reports/musl
