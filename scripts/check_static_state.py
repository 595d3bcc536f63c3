#!/usr/bin/env python3
"""Fails when code above platform/ keeps mutable static storage.

The run's state lives in objects the top makes and hands down; only the device state
behind platform/'s functions may be static. The check reads `readelf -SW -sW` of the
built libraries given (or every libdexlo_*.a but platform's in the build folder given)
and refuses every object symbol placed in a writable data section (.bss, .data and
their per-symbol forms), which is where namespace, class and function-local statics
go. Read-only tables (.rodata, .data.rel.ro) are fine.

Allowed, by name (a regular expression over the demangled name):
"""
import os
import re
import subprocess
import sys

ALLOWED = [
    # The node and comment allocators stay process-wide: every tree and every comment
    # of the run comes from them, and the catalog frees through them.
    (r"^NodeArena::", "the node allocator"),
    (r"^comment_store::\(anonymous namespace\)::classes$", "the comment allocator"),
    (r"^long_names::\(anonymous namespace\)::store$", "the long-name store beside the node arena"),
    # What the compiler makes: the exception personality reference of every object
    # with unwinding, guard variables of constant function-local statics, and the
    # per-object bookkeeping of gcov/sanitizers.
    (r"^DW\.ref\.__gxx_personality_v0$", "the unwinder's personality reference"),
    (r"^guard variable for ", "guards of function-local constants (the constant itself is checked)"),
    (r"^__(asan|ubsan|sancov|gcov|llvm_gcov|odr_asan)", "sanitizer and coverage bookkeeping"),
    (r"^\.L", "assembler-local labels"),
    # Header-only libraries compiled into our objects: CLI11's validators and constant
    # strings, and <iostream>'s initialiser; none of them holds our state.
    (r"^CLI::", "CLI11's own statics"),
    (r"^std::__ioinit$", "<iostream>'s initialiser"),
]

WRITABLE = re.compile(r"^\.(bss|data|tbss|tdata)(\.|$)")
READ_ONLY = re.compile(r"^\.data\.rel\.ro(\.|$)|^\.data\.rel\.local\.DW\.ref\.")
SECTION = re.compile(r"^\s*\[\s*(\d+)\]\s+(\S+)")
SYMBOL = re.compile(r"^\s*\d+:\s+[0-9a-f]+\s+(\d+)\s+(OBJECT|TLS)\s+\S+\s+\S+\s+(\d+)\s+(\S+)")
MEMBER = re.compile(r"^File: (.*)$")


def demangle(names):
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True)
    return dict(zip(names, out.stdout.splitlines()))


def writable_symbols(library):
    text = subprocess.run(["readelf", "-SW", "-sW", library], capture_output=True, text=True, check=True).stdout
    found = []  # (member, mangled name, section)
    member = library
    sections = {}
    for line in text.splitlines():
        m = MEMBER.match(line)
        if m:
            member, sections = m.group(1), {}
            continue
        m = SECTION.match(line)
        if m:
            sections[int(m.group(1))] = m.group(2)
            continue
        m = SYMBOL.match(line)
        if m:
            section = sections.get(int(m.group(3)), "")
            if WRITABLE.match(section) and not READ_ONLY.match(section):
                found.append((member, m.group(4), section))
    return found


def allowed(name):
    return any(re.search(pattern, name) for pattern, _ in ALLOWED)


def main(args):
    if len(args) == 1 and os.path.isdir(args[0]):
        build = args[0]
        args = sorted(
            os.path.join(build, f)
            for f in os.listdir(build)
            if f.startswith("libdexlo_") and f.endswith(".a") and not f.startswith("libdexlo_platform")
        )
    if not args:
        print("usage: check_static_state.py BUILD_DIR | LIBRARY...", file=sys.stderr)
        return 2
    found = [s for lib in args for s in writable_symbols(lib)]
    names = demangle(sorted({name for _, name, _ in found}))
    bad = [(member, names.get(name, name), section) for member, name, section in found]
    bad = [b for b in bad if not allowed(b[1])]
    for member, name, section in bad:
        print(f"{member}: mutable static storage {name} ({section})", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
