#!/usr/bin/env python3
"""The rows of list, find, export and dupes seen by column name, so that an expected
file pins the columns it names, byte for byte, and a column added to the program
leaves it as it was.

  rows.py same DEXLO EXPECTED ACTUAL [--regenerate]
      ACTUAL's rows, cut to the columns EXPECTED has and in their order, must be
      EXPECTED's. The format is EXPECTED's extension (.tsv, .csv, .json). A TSV file
      has no header, so an expected TSV file starts with a line of its column names;
      ACTUAL's names come from the binary's own CSV header (group first: dupes';
      kind among them: export's; else list's). --regenerate writes ACTUAL, all its
      columns, as EXPECTED.
  rows.py pick DEXLO FORMAT COMMAND COLUMNS FILE
      FILE's rows, as COMMAND (list, export, dupes) wrote them in FORMAT, with only
      COLUMNS (comma-separated, in FILE's order), each field as it was written; a CSV
      file keeps its header line.
"""
import difflib
import json
import subprocess
import sys


def header_of(dexlo, command):
    """The columns COMMAND writes, from its CSV header for a catalog with no rows."""
    out = subprocess.run([dexlo, command, "--format", "csv", "-"], input=b"", capture_output=True).stdout
    line = out.split(b"\r\n", 1)[0].decode()
    if not line:
        sys.exit(f"rows.py: dexlo {command} wrote no CSV header")
    return line.split(",")


KINDS = ("volume", "directory", "archive", "entry")


def command_of(names):
    if names and names[0] == "group":
        return "dupes"
    return "export" if "kind" in names else "list"


def csv_fields(line):
    """A CSV line's fields as written, quotes and all."""
    fields, field, quoted = [], "", False
    for c in line:
        if c == '"':
            quoted = not quoted
        if c == "," and not quoted:
            fields.append(field)
            field = ""
        else:
            field += c
    fields.append(field)
    return fields


def json_members(line):
    """A JSON row's keys and each value as written."""
    decoder = json.JSONDecoder()
    members, at = {}, 1
    while line[at - 1] != "}":
        key, at = decoder.raw_decode(line, at)
        start = at + 1  # past the colon
        _, at = decoder.raw_decode(line, start)
        members[key] = line[start:at]
        at += 1
    return members


def ordered(names, wanted, where):
    missing = [n for n in wanted if n not in names]
    if missing:
        sys.exit(f"rows.py: {where} has no column {', '.join(missing)} (it has {', '.join(names)})")
    positions = [names.index(n) for n in wanted]
    if positions != sorted(positions):
        sys.exit(f"rows.py: {where} has the columns {', '.join(wanted)} in another order: {', '.join(names)}")
    return positions


def project(text, fmt, wanted, names=None, where="the output"):
    """text's rows with only the columns wanted; a CSV keeps its (cut) header."""
    if fmt == "json":
        lines = []
        for line in text.splitlines():
            members = json_members(line)
            ordered(list(members), wanted, where)
            lines.append("{" + ",".join(json.dumps(n) + ":" + members[n] for n in wanted) + "}")
        return "".join(line + "\n" for line in lines)
    if fmt == "csv":
        lines = text.split("\r\n")
        names = csv_fields(lines[0])
        positions = ordered(names, wanted, where)
        return "".join(",".join(csv_fields(line)[p] for p in positions) + "\r\n" for line in lines if line)
    positions = ordered(names, wanted, where)
    return "".join("\t".join(line.split("\t")[p] for p in positions) + "\n" for line in text.splitlines())


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def same(dexlo, expected_path, actual_path, regenerate):
    fmt = expected_path.rsplit(".", 1)[1]
    actual = read(actual_path)
    if regenerate:
        with open(expected_path, "w", encoding="utf-8", newline="") as f:
            if fmt == "tsv":
                first = actual.split("\t", 1)[0]
                command = "dupes" if first.isdigit() else "export" if first in KINDS else "list"
                f.write("\t".join(header_of(dexlo, command)) + "\n")
            f.write(actual)
        return 0
    expected = read(expected_path)
    where = f"the output compared with {expected_path.rsplit('/', 1)[-1]}"
    if fmt == "json":
        first = expected.split("\n", 1)[0]
        wanted = list(json_members(first)) if first else []
        got = project(actual, fmt, wanted, where=where) if wanted else actual
    elif fmt == "csv":
        wanted = csv_fields(expected.split("\r\n", 1)[0])
        got = project(actual, fmt, wanted, where=where)
    else:
        header, expected = expected.split("\n", 1)
        wanted = header.split("\t")
        got = project(actual, fmt, wanted, header_of(dexlo, command_of(wanted)), where)
    if got == expected:
        return 0
    sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), got.splitlines(True), expected_path, actual_path))
    return 1


def pick(dexlo, fmt, command, columns, path):
    names = header_of(dexlo, command) if fmt == "tsv" else None
    sys.stdout.write(project(read(path), fmt, columns.split(","), names, path))
    return 0


if __name__ == "__main__":
    args = sys.argv[1:]
    if len(args) >= 4 and args[0] == "same":
        sys.exit(same(args[1], args[2], args[3], "--regenerate" in args[4:]))
    if len(args) == 6 and args[0] == "pick":
        sys.exit(pick(*args[1:]))
    sys.exit(__doc__)
