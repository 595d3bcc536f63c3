#!/usr/bin/env python3
"""The layer check finds an include against the order in every form it can take."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")
ORDER = ["low", "low/deep", "mid", "top"]


def run(files, order=ORDER):
    with tempfile.TemporaryDirectory() as top:
        for path, text in files.items():
            os.makedirs(os.path.join(top, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(top, path), "w") as f:
                f.write(text)
        with open(os.path.join(top, "CMakeLists.txt"), "w") as f:
            f.write("set(DEXLO_DIRS " + " ".join(ORDER) + ")\n")
        args = [sys.executable, SCRIPT, top] + order
        return subprocess.run(args, capture_output=True, text=True)


HEADERS = {"top/t.h": "", "mid/m.h": "", "mid/sub/s.h": "", "low/l.h": "", "low/deep/d.h": ""}


class LayerCheck(unittest.TestCase):
    def test_every_form_against_the_order_fails(self):
        cases = [
            ("low/a.cpp", '#include "top/t.h"\n'),
            ("low/a.cpp", "#include <top/t.h>\n"),
            ("low/a.cpp", '#  include "../mid/m.h"  // a comment\n'),
            ("low/a.cpp", '#include "mid/sub/s.h"\n'),
            ("low/inner/a.cpp", '#include "../../top/t.h"\n'),
            ("low/inner/a.h", '#include "mid/m.h"\n'),
            ("low/a.cpp", '#include "deep/d.h"\n'),  # beside it: low/deep is above low
            ("mid/sub/a.cpp", '#include "../../top/t.h"\n'),
        ]
        for path, text in cases:
            with self.subTest(path=path, text=text):
                r = run({**HEADERS, path: text})
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(path + ":1:", r.stderr)

    def test_includes_down_the_order_and_outside_it_pass(self):
        files = {
            **HEADERS,
            "top/a.cpp": '#include "mid/sub/s.h"\n#include <low/l.h>\n#include "t.h"\n#include <vector>\n',
            "mid/sub/b.cpp": '#include "../m.h"\n#include "s.h"\n#include "tests/support/x.h"\n',
            "low/deep/c.cpp": '#include "low/l.h"\n',
            "low/a_test.cpp": '#include "top/t.h"\n',  # tests reach any layer
            "newfolder/x.cpp": '#include "top/t.h"\n',  # no layer: not checked
        }
        r = run(files)
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_order_is_read_from_cmake_without_arguments(self):
        r = run({**HEADERS, "low/a.cpp": '#include "top/t.h"\n'}, order=[])
        self.assertEqual(r.returncode, 1, r.stderr)


if __name__ == "__main__":
    unittest.main()
