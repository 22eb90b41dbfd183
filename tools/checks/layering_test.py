#!/usr/bin/env python3
"""Tests the JSON rules of tools/checks/layering.py on small trees written in a temporary
folder: each case is one file and whether the check refuses it."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layering  # noqa: E402

CASES = [
    # (what, path, text, refused)
    ("game code naming the JSON type", "game/flow/a.cpp", "nlohmann::json j;\n", True),
    ("game code using the short name", "game/flow/a.cpp", "auto j = json::parse(text);\n", True),
    ("a type that brings it through a header", "game/flow/a.h",
     "#include \"platform/core/reflection.h\"\nvoid F(const json& j);\n", True),
    ("the word in a comment or a text", "game/flow/a.cpp",
     "// reads data/rules.json\nconst char* id = \"data/rules.json\";\n"
     "const char* raw = R\"({\"json\": 1})\";\n", False),
    ("a game header including a JSON view", "game/flow/a.cpp",
     "#include \"platform/save/save_json.h\"\n", True),
    ("the registering half in a _types.cpp", "game/flow/flow_types.cpp",
     "#include \"platform/core/reflection.h\"\n#include \"platform/audio/sound_codec.h\"\n", False),
    ("the registering half elsewhere in game code", "game/flow/a.cpp",
     "#include \"platform/core/reflection.h\"\n", True),
    ("a _types.cpp naming the JSON type", "game/flow/flow_types.cpp",
     "#include \"platform/core/reflection.h\"\nnlohmann::json Default();\n", True),
    ("main() naming the JSON type", "app/main.cpp", "nlohmann::json report;\n", True),
    ("main() including the report's JSON form", "app/main.cpp",
     "#include \"platform/run/report_json.h\"\n", True),
    ("a public engine header with the library", "platform/save/save_store.h",
     "#include <nlohmann/json.hpp>\n", True),
    ("a public engine header with the forward declarations", "platform/core/type_registry.h",
     "#include <nlohmann/json_fwd.hpp>\n", True),
    ("a module's private header", "platform/content/internal/json_file.h",
     "#include <nlohmann/json.hpp>\n", False),
    ("a module's source", "platform/save/save_store.cpp", "#include <nlohmann/json.hpp>\n", False),
    ("a JSON view", "platform/save/save_json.h", "#include <nlohmann/json.hpp>\n", False),
    ("a test", "tests/game/a_test.cpp", "#include <nlohmann/json.hpp>\nnlohmann::json j;\n", False),
]


class JsonRules(unittest.TestCase):
    def test_cases(self):
        for what, path, text, refused in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, os.path.dirname(path)))
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
                found = list(layering.breaches(root))
                self.assertEqual(bool(found), refused, found)
                for line in found:
                    self.assertTrue(line.startswith(path + ":"), line)


if __name__ == "__main__":
    unittest.main()
