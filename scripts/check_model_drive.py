#!/usr/bin/env python3
"""Fails when the model reads through the process's current drive or directory.

Usage: check_model_drive.py TOP

The model (catalog/, archive/, settings/, reader/, print/) reads a volume through the
directory it is handed (plat::dos::Dir); only the screens change or ask the current
drive and directory. This finds, outside comments and tests, a call of ChDir, GetDir,
CurrentDrive, CurrentHostDir, CurrentDirIdentity, UnreadableDirectory or the free FindFirst (whose pattern
is taken from the current directory), of the calls that name a drive by its number (the FCB
label calls, GetAllocInfo, GetFreeClusters: 0 is the current drive), and any use of EnteredMedium.
"""
import os
import re
import sys

MODEL = ("catalog", "archive", "settings", "reader", "print")
TEST_FILE = re.compile(r"_test|_fuzz|fixture|test_support|fuzz_support|test_util")
CALL = re.compile(r"\b(ChDir|GetDir|CurrentDrive|CurrentHostDir|CurrentDirIdentity|UnreadableDirectory|EnteredMedium"
                  r"|FcbSearchFirst|FcbCreate|FcbRename|GetAllocInfo|GetFreeClusters)\b"
                  r"|(?<![.>\w])FindFirst\s*\(")
COMMENT = re.compile(r"//.*")


def main(argv):
    top = argv[1] if len(argv) > 1 else "."
    bad = []
    for folder in MODEL:
        for base, dirs, files in os.walk(os.path.join(top, folder)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")) or TEST_FILE.search(name):
                    continue
                path = os.path.join(base, name)
                with open(path, errors="replace") as f:
                    for n, line in enumerate(f, 1):
                        m = CALL.search(COMMENT.sub("", line))
                        if m:
                            rel = os.path.relpath(path, top)
                            bad.append(f"{rel}:{n}: the model reads through the directory it is handed, "
                                       f"not the current drive ({m.group(0).rstrip('( ')})")
    for b in bad:
        print(b, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
