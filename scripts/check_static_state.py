#!/usr/bin/env python3
"""Fails when code keeps mutable static storage it should not.

The run's state lives in objects the top makes and hands down; only the device state
behind platform/'s functions may be static, and each piece of it is named below, so
that no other state (the ui's, the model's) hides in platform/. The check reads
`readelf -SW -sW` of the built libraries given (or every libdexlo_*.a in the build
folder given) and refuses every object symbol placed in a writable data section (.bss,
.data and their per-symbol forms), which is where namespace, class and function-local
statics go. Read-only tables (.rodata, .data.rel.ro) are fine.

Allowed, by name (a regular expression over the demangled name), in every library:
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

# platform/'s device state, by library: the machine the program runs on, one of each.
DEVICE = {
    "libdexlo_platform_base.a": [
        (r"^plat::\(anonymous namespace\)::fixed$", "the clock's fixed date (tests)"),
        (r"^plat::\(anonymous namespace\)::(budget|used)$", "the heap budget and its use"),
        (r"^plat::\(anonymous namespace\)::gLimits$", "the nesting limits"),
    ],
    "libdexlo_platform_terminal.a": [
        (r"^plat::\(anonymous namespace\)::Slot\(\)::console$", "the console installed"),
        (r"^plat::CurrentConsole\(\)::none$", "the console of a run without a screen"),
        (r"^plat::\(anonymous namespace\)::held$", "the key byte the keyboard looked at"),
        (r"^plat::NoteKeyWait\(\)::fd$", "the key-wait note's descriptor"),
        (r"^plat::\(anonymous namespace\)::(g_pending|g_wake|serving)$", "the signal caught"),
        (r"^plat::\(anonymous namespace\)::InstalledExit\(\)::exit$", "what a signal ends the program with"),
        (r"^plat::\(anonymous namespace\)::(g_winchWriteFd|g_sink)$", "the terminal's resize pipe and output"),
        (r"^plat::\(anonymous namespace\)::v$", "the video buffer, window and cursor"),
    ],
    "libdexlo_platform_dos.a": [
        (r"^plat::dos::\(anonymous namespace\)::gTable$", "the drive table"),
    ],
    "libdexlo_platform_media.a": [
        (r"^plat::\(anonymous namespace\)::FixedSpace\(\)::fixed$", "the free space tests fix"),
    ],
    "libdexlo_platform_host.a": [
        (r"^plat::\(anonymous namespace\)::FlockBackEnd\(\)::call$", "the lock call (tests replace it)"),
        (r"^plat::DirCache\(\)::cache$", "the host directory cache"),
        (r"^plat::\(anonymous namespace\)::LiveTemps\(\)::temps$", "the temporary files to remove"),
        (r"^plat::\(anonymous namespace\)::(gSources|gMounts)$", "the host mounts and sources"),
    ],
    "libdexlo_platform_system.a": [
        (r"^plat::\(anonymous namespace\)::lpt$", "the printer port"),
    ],
}
# Constant key texts that the compiler places in writable data (std::string has a
# constructor), in every library whose objects include them.
CONSTANT_TEXTS = [(r"^plat::k(Enter|Esc)\[abi:cxx11\]$", "the constant key texts")]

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


def allowed(library, member, name):
    lib = os.path.basename(library)
    extra = DEVICE.get(lib, []) + CONSTANT_TEXTS
    return any(re.search(pattern, name) for pattern, _ in ALLOWED + extra)


def main(args):
    if len(args) == 1 and os.path.isdir(args[0]):
        build = args[0]
        args = sorted(
            os.path.join(build, f)
            for f in os.listdir(build)
            if f.startswith("libdexlo_") and f.endswith(".a")
        )
    if not args:
        print("usage: check_static_state.py BUILD_DIR | LIBRARY...", file=sys.stderr)
        return 2
    found = [(lib, s) for lib in args for s in writable_symbols(lib)]
    names = demangle(sorted({name for _, (_, name, _) in found}))
    bad = [(lib, member, names.get(name, name), section) for lib, (member, name, section) in found]
    bad = [(member, name, section) for lib, member, name, section in bad if not allowed(lib, member, name)]
    for member, name, section in bad:
        print(f"{member}: mutable static storage {name} ({section})", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
