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
- The JSON library stays inside the engine: game/ and app/ never name its types (even through
  a header that brings them), and never include the engine's JSON views; of those, the game's
  *_types.cpp files may use the registering half (reflection.h and the field codec headers) to
  register their types, without naming the JSON type themselves. A public engine header does
  not include the JSON library unless it is one of those views.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc")
GAME_SYSTEM_OK = re.compile(r"^(glm/.*|[a-z_0-9]+)$")  # <vector>, <glm/glm.hpp>

# The engine's public headers that carry the JSON library, for the modules, tests and tools.
JSON_VIEWS = {
    "platform/core/json_text.h",     # parsing text from outside the program
    "platform/core/reflection.h",    # the registering half: field codecs and TypeBuilder
    "platform/ui/button_codec.h",    # field codecs of types of their own
    "platform/audio/sound_codec.h",
    "platform/run/report_json.h",    # the report as the app writes it
    "platform/save/save_json.h",     # the store's values for the device services
}
# What the game's *_types.cpp files may include of them to register their types.
REGISTERING_HALF = {"platform/core/reflection.h", "platform/ui/button_codec.h",
                    "platform/audio/sound_codec.h"}
# The JSON type under any of its names, once comments and string literals are gone.
JSON_TYPE = re.compile(r"\b(nlohmann|json|ordered_json|basic_json|json_pointer)\b")
COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|'
                             r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def code_only(text):
    """The text with comments and string and character literals blanked, lines kept."""
    return COMMENT_OR_TEXT.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def json_breaches(path, text):
    """Where game/ or app/ names the JSON type, or a public engine header brings it in."""
    if path.startswith(("game/", "app/")):
        for number, line in enumerate(code_only(text).split("\n"), 1):
            if line.lstrip().startswith("#"):
                continue
            m = JSON_TYPE.search(line)
            if m:
                yield ("%s:%d: %s uses the JSON type (%s); the engine keeps it behind the "
                       "content, report and save types" %
                       (path, number, path.split("/")[0] + "/", m.group(1)))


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


def public_header(path):
    return (path.startswith("platform/") and path.endswith((".h", ".hpp")) and
            private_owner(path) is None)


def breaches(root):
    for path in sorted(files(root)):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        yield from json_breaches(path, text)
        for number, line in enumerate(text.split("\n"), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quoted, target = m.group(1) == '"', m.group(2)
            where = "%s:%d: " % (path, number)
            if path.startswith("platform/") and quoted and target.startswith(("game/", "app/")):
                yield where + "platform/ must not include %s" % target
            if (path.startswith(("game/", "app/")) and quoted and target in JSON_VIEWS and
                    not (path.startswith("game/") and path.endswith("_types.cpp") and
                         target in REGISTERING_HALF)):
                yield where + "%s is the engine's JSON view, not for %s" % (
                    target, path.split("/")[0] + "/")
            if (public_header(path) and path not in JSON_VIEWS and not quoted and
                    target.startswith("nlohmann/")):
                yield where + "a public engine header keeps <%s> out (a JSON view or " \
                              "internal/ header may have it)" % target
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
