#!/usr/bin/env python3
"""Checks the include rules of the tree (see CONTRIBUTING.md). Run from the repository root:

    tools/checks/layering.py            exit 1 and one line per breach when a rule is broken

- platform/ never includes game/ or app/.
- game/ includes only platform/ and game/ headers (and the standard library and glm): never
  SDL, GL, Bullet, Recast, SQLite or the other libraries the engine hides.
- A module's private headers (platform/<module>/internal/) are included only by that module,
  its tests and its benchmarks.
- platform/app (the frame loop and the runners) is for main() only: game/ and the other
  engine modules never include it.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc")
GAME_SYSTEM_OK = re.compile(r"^(glm/.*|[a-z_0-9]+)$")  # <vector>, <glm/glm.hpp>


def files(root):
    for top in ("platform", "game", "app", "tests", "bench", "tools"):
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for n in names:
                if n.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(dirpath, n), root)


def private_owner(header):
    """platform/<module>/internal/x.h -> <module>; None for a public header."""
    parts = header.split("/")
    if len(parts) >= 4 and parts[0] == "platform" and parts[2] == "internal":
        return parts[1]
    return None


def may_include_private(path, module):
    return (path.startswith("platform/%s/" % module) or
            path.startswith("tests/platform/%s/" % module) or
            path.startswith("bench/%s/" % module))


def breaches(root):
    for path in sorted(files(root)):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quoted, target = m.group(1) == '"', m.group(2)
                where = "%s:%d: " % (path, number)
                if path.startswith("platform/") and quoted and target.startswith(("game/", "app/")):
                    yield where + "platform/ must not include %s" % target
                if path.startswith("game/"):
                    if quoted and not target.startswith(("platform/", "game/")):
                        yield where + "game/ includes only platform/ and game/ headers, not %s" % target
                    if not quoted and not GAME_SYSTEM_OK.match(target):
                        yield where + "game/ must not include the library header <%s>" % target
                if (quoted and target.startswith("platform/app/") and
                        (path.startswith("game/") or
                         (path.startswith("platform/") and not path.startswith("platform/app/")))):
                    yield where + "only app/ and the tests use platform/app, not %s" % target
                owner = private_owner(target) if quoted else None
                if owner and not may_include_private(path, owner):
                    yield where + "%s is private to platform/%s" % (target, owner)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    found = list(breaches(root))
    for line in found:
        print(line)
    if found:
        print("layering: %d breach(es)" % len(found))
        return 1
    print("layering: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
