#!/usr/bin/env python3
"""Fails when a layer's code includes a header of a layer above it.

Usage: check_layers.py TOP [LAYER...]

The layers, lowest first, are the folders CMake builds as libraries (DEXLO_DIRS of
CMakeLists.txt, which the build passes on); without them they are read from there.
A layer may be a subfolder ("platform/terminal"); a file belongs to the longest layer
its path starts with, so the subfolders of a layer that are no layer of their own
belong to it. Every include form counts: "dir/x.h", <dir/x.h>, and a path relative to
the including file ("../dir/x.h", "sub/x.h"). Folders that are no layer (tests, bench,
a folder just made) are neither checked nor refused. Tests, fuzzers and test support
may reach any layer.
"""
import os
import re
import sys

TEST_FILE = re.compile(r"_test|_fuzz|fixture|test_support|fuzz_support|test_util")
INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')
CMAKE_ORDER = re.compile(r"set\s*\(\s*DEXLO_DIRS\s+([^)]*)\)")
SOURCE = (".cpp", ".h")


def order_from_cmake(top):
    with open(os.path.join(top, "CMakeLists.txt")) as f:
        m = CMAKE_ORDER.search(f.read())
    if not m:
        sys.exit("check_layers.py: no set(DEXLO_DIRS ...) in CMakeLists.txt")
    return m.group(1).split()


def layer_of(path, layers):
    """The longest layer the repository path lies in, or None."""
    best = None
    for layer in layers:
        if path.startswith(layer + "/") and (best is None or len(layer) > len(best)):
            best = layer
    return best


def included_path(top, source, bracket, name):
    """The repository path an include names: beside the including file when it is
    there (quoted form only, as the compiler looks), else from the top."""
    if bracket == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
        relative = name.startswith(("./", "../"))
        if not beside.startswith("..") and (relative or os.path.exists(os.path.join(top, beside))):
            return beside.replace(os.sep, "/")
    return os.path.normpath(name).replace(os.sep, "/")


def sources(top, layers):
    seen = set()
    for layer in layers:
        for folder, dirs, files in os.walk(os.path.join(top, layer)):
            dirs.sort()
            for name in sorted(files):
                path = os.path.relpath(os.path.join(folder, name), top).replace(os.sep, "/")
                if name.endswith(SOURCE) and not TEST_FILE.search(name) and path not in seen:
                    seen.add(path)
                    yield path


def main(argv):
    top = argv[1] if len(argv) > 1 else "."
    layers = [d.strip("/") for d in argv[2:]] or order_from_cmake(top)
    rank = {d: i for i, d in enumerate(layers)}
    bad = []
    for path in sources(top, layers):
        own = layer_of(path, layers)
        with open(os.path.join(top, path), errors="replace") as f:
            for n, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = included_path(top, path, m.group(1), m.group(2))
                other = layer_of(target, layers)
                if other is not None and rank[other] > rank[own]:
                    bad.append(f"{path}:{n}: {own}/ may not include {target} ({other}/ is above it)")
    for b in bad:
        print(b, file=sys.stderr)
    if bad:
        print("layer order, lowest first: " + " -> ".join(layers), file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
