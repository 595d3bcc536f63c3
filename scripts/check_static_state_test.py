#!/usr/bin/env python3
"""The static-state check refuses state above platform/, and state in platform/ that
is not the device state it names (the ui's palette or message listener kept with the
console, as they once were), on small libraries compiled here."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_static_state.py")
CXX = os.environ.get("CXX", "c++")


def check(library, member, source):
    """The check's status on a library of one object compiled from source."""
    with tempfile.TemporaryDirectory() as top:
        cpp = os.path.join(top, member + ".cpp")
        obj = cpp + ".o"
        with open(cpp, "w") as f:
            f.write(source)
        subprocess.run([CXX, "-std=c++20", "-O1", "-c", cpp, "-o", obj], check=True)
        lib = os.path.join(top, library)
        subprocess.run(["ar", "rcs", lib, obj], check=True)
        return subprocess.run([sys.executable, SCRIPT, lib], capture_output=True, text=True).returncode


SCREEN_STATE = """
#include <vector>
namespace plat {
struct ScreenState { std::vector<short> Palette; unsigned Calls = 0; };
ScreenState& Screen() { static ScreenState state; return state; }
}
"""
VIDEO = """
namespace plat {
namespace { struct VideoState { int curCol = 1; }; VideoState v; }
int& Column() { return v.curCol; }
}
"""
PALETTE = """
#include <array>
namespace { std::array<short, 9> installed = {0, 15}; }
void Install(short c) { installed[0] = c; }
short Color(int i) { return installed[static_cast<unsigned>(i)]; }
"""
CONSTANT = """
namespace { constexpr int kTable[] = {1, 2, 3}; }
int At(int i) { return kTable[i]; }
"""


class StaticStateCheck(unittest.TestCase):
    def test_ui_state_kept_in_platform_fails(self):
        self.assertEqual(check("libdexlo_platform_terminal.a", "screen_state", SCREEN_STATE), 1)

    def test_named_device_state_passes(self):
        self.assertEqual(check("libdexlo_platform_terminal.a", "video", VIDEO), 0)

    def test_device_state_in_another_library_fails(self):
        self.assertEqual(check("libdexlo_platform_base.a", "video", VIDEO), 1)
        self.assertEqual(check("libdexlo_browse.a", "video", VIDEO), 1)

    def test_an_installed_palette_fails_wherever_it_is(self):
        self.assertEqual(check("libdexlo_ui.a", "palette", PALETTE), 1)
        self.assertEqual(check("libdexlo_platform_terminal.a", "palette", PALETTE), 1)

    def test_constant_tables_pass(self):
        self.assertEqual(check("libdexlo_browse.a", "table", CONSTANT), 0)


if __name__ == "__main__":
    unittest.main()
