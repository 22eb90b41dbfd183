#!/usr/bin/env python3
"""Checks that a native build takes no rounding-sensitive math function from the C library.

    tools/checks/libm_imports.py BINARY

Lists the functions of the C math library that BINARY and the shared libraries of the
simulation it links (Bullet, Recast/Detour) import. Each must be one the executable defines
itself (platform/math) or one whose result IEEE arithmetic fixes exactly (sqrtf, fmodf,
floorf...): any other would give different bits on another C library. Exit status 1 and one
line per function otherwise.
"""
import os
import re
import subprocess
import sys

# Exactly rounded or exact by definition: the same result from every C library.
EXACT = re.compile(r"^(sqrt|fmod|remainder|remquo|floor|ceil|trunc|round|lround|llround|rint|"
                   r"lrint|llrint|nearbyint|fabs|fmin|fmax|fdim|copysign|ldexp|scalbn|scalbln|"
                   r"frexp|modf|ilogb|logb|nextafter|nexttoward|fma)[fl]?$")
# The libraries whose code runs in the simulation. Bullet's soft bodies are not used.
SIMULATION = re.compile(r"lib(BulletDynamics|BulletCollision|LinearMath|Recast|Detour|DetourCrowd)"
                        r"\.so")


def symbols(path, *flags, functions_only=False):
    out = subprocess.run(["nm", "-D", *flags, path], check=True, capture_output=True,
                         text=True).stdout
    found = set()
    for line in out.splitlines():
        fields = line.split()
        # Defined functions are T, W or i; data (signgam) is left out when asked.
        if fields and (not functions_only or fields[-2] in ("T", "W", "i")):
            found.add(fields[-1].split("@")[0])
    return found


def linked_libraries(binary):
    out = subprocess.run(["ldd", binary], check=True, capture_output=True, text=True).stdout
    return {m.group(1): m.group(2) for m in re.finditer(r"^\s*(\S+) => (\S+)", out, re.M)}


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    binary = argv[1]
    libraries = linked_libraries(binary)
    libm = next((path for name, path in libraries.items() if name.startswith("libm.so")), None)
    if libm is None:
        print("libm_imports: %s does not link the C math library" % binary)
        return 0
    math = symbols(libm, "--defined-only", functions_only=True)
    own = symbols(binary, "--defined-only")
    importers = [binary] + sorted(p for n, p in libraries.items() if SIMULATION.match(n))
    faults = []
    for path in importers:
        for name in sorted(symbols(path, "--undefined-only") & math):
            if name not in own and not EXACT.match(name):
                faults.append("%s: %s comes from the C library (%s)" % (
                    os.path.basename(path), name, os.path.basename(libm)))
    for fault in faults:
        print("libm_imports: " + fault)
    if not faults:
        print("libm_imports: ok (%d files)" % len(importers))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
