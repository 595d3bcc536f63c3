#!/usr/bin/env python3
"""Prints, for each folder's tests, the library they link: the highest layer whose
headers the test files include, directly or through other headers of the tree.

Usage: test_links.py TOP FOLDER [LAYER...]

Each layer's library links the layers below it, so the highest one is enough. A layer of
headers alone (its declarations carried out above it, as platform/dos_api's by the rest
of platform/) counts as the top of its parent folder. Prints the layer's name, or nothing
when the tests include no layer.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from check_layers import INCLUDE, included_path, layer_of  # noqa: E402


def includes(top, path):
    try:
        with open(os.path.join(top, path), errors="replace") as f:
            lines = f.readlines()
    except OSError:
        return []
    found = []
    for line in lines:
        m = INCLUDE.match(line)
        if m:
            found.append(included_path(top, path, m.group(1), m.group(2)))
    return found


def has_sources(top, layer):
    folder = os.path.join(top, layer)
    return any(n.endswith(".cpp") and "_test" not in n and "_fuzz" not in n for n in os.listdir(folder))


def carried_out_by(top, layer, layers):
    if has_sources(top, layer):
        return layer
    parent = layer.split("/")[0]
    same = [l for l in layers if l.split("/")[0] == parent]
    return same[-1]


def main():
    top, folder, layers = sys.argv[1], sys.argv[2], sys.argv[3:]
    pending = [os.path.relpath(os.path.join(folder, n), top).replace(os.sep, "/")
               for n in sorted(os.listdir(os.path.join(top, folder))) if n.endswith("_test.cpp")]
    seen = set(pending)
    best = -1
    while pending:
        path = pending.pop()
        layer = layer_of(path, layers)
        if layer is not None:
            best = max(best, layers.index(carried_out_by(top, layer, layers)))
        for name in includes(top, path):
            if name not in seen and os.path.exists(os.path.join(top, name)):
                seen.add(name)
                pending.append(name)
    if best >= 0:
        print(layers[best])


if __name__ == "__main__":
    main()
