#!/usr/bin/env python3
"""Fails when a folder's code includes a header of a folder above it in the layer order.

The order is the one README.md's "Source layout" states; tests, fuzzers and test
support may reach any folder.
"""
import os
import re
import sys

ORDER = ["platform", "catalog", "archive", "settings", "reader", "print", "ui",
         "catalog_dialogs", "settings_menu", "update", "print_box", "browse", "app"]
TEST_FILE = re.compile(r"_test|_fuzz|fixture|test_support|fuzz_support|test_util")
INCLUDE = re.compile(r'\s*#\s*include\s+"([a-z_0-9]+)/')


def main(top):
    rank = {d: i for i, d in enumerate(ORDER)}
    bad = []
    for folder in ORDER:
        for name in sorted(os.listdir(os.path.join(top, folder))):
            if not name.endswith((".cpp", ".h")) or TEST_FILE.search(name):
                continue
            path = os.path.join(folder, name)
            with open(os.path.join(top, path), errors="replace") as f:
                for n, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m and m.group(1) in rank and rank[m.group(1)] > rank[folder]:
                        bad.append(f"{path}:{n}: {folder}/ may not include {m.group(1)}/ (above it)")
    for b in bad:
        print(b, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
