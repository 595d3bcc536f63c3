#!/usr/bin/env python3
"""Runs a command and writes the names of the files it opened in a folder, one line
per open, as the kernel saw them (inotify), so that a test counts real reads, not
what the command says of them.

  count_opens.py FOLDER OPENS COMMAND...

exits with COMMAND's status; OPENS gets the names (sorted) of the files of FOLDER
(not below it) opened while it ran.
"""
import ctypes
import os
import struct
import subprocess
import sys

IN_OPEN = 0x20
IN_ISDIR = 0x40000000
HEADER = struct.Struct("iIII")  # wd, mask, cookie, len


def main(folder, opens, command):
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
    if fd < 0 or libc.inotify_add_watch(fd, os.fsencode(folder), IN_OPEN) < 0:
        sys.exit(f"count_opens.py: inotify: {os.strerror(ctypes.get_errno())}")
    status = subprocess.run(command).returncode
    # The events of the opens were queued as they happened: all are there now.
    names = []
    while True:
        try:
            data = os.read(fd, 1 << 16)
        except BlockingIOError:
            break
        at = 0
        while at < len(data):
            _, mask, _, length = HEADER.unpack_from(data, at)
            name = data[at + HEADER.size : at + HEADER.size + length].rstrip(b"\0")
            at += HEADER.size + length
            if mask & IN_OPEN and not mask & IN_ISDIR and name:
                names.append(os.fsdecode(name))
    with open(opens, "w", encoding="utf-8") as f:
        f.writelines(n + "\n" for n in sorted(names))
    return status


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
