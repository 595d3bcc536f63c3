#!/usr/bin/env python3
"""The manual page and the bash and zsh completions of dexlo, made at build from what
the binary says of its options (dexlo --help-dump: the subcommand table and the
screen's options) and from the manual's own tables (doc/manual.md: environment
variables, files, exit statuses), so that neither drifts from --help.

Usage: make_docs.py DUMP.json MANUAL.md OUTDIR (writes dexlo.1, dexlo.bash, _dexlo)."""
import json
import re
import sys
from pathlib import Path


def roff(text):
    """Plain text as roff: backslashes and hyphens escaped, no line a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\n".join(("\\&" + line if line[:1] in ".'" else line) for line in text.split("\n"))


def unmark(md):
    """Markdown inline text as plain text."""
    md = re.sub(r"\*\*(.*?)\*\*", r"\1", md)
    md = re.sub(r"`([^`]*)`", r"\1", md)
    md = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", md)
    return md.strip()


def section(manual, title):
    """The lines of the manual's section '## title' (to the next '## ')."""
    lines, inside = [], False
    for line in manual.splitlines():
        if line.startswith("## "):
            inside = line[3:].strip() == title
            continue
        if inside:
            lines.append(line)
    if not lines:
        sys.exit(f"make_docs: the manual has no section '{title}'")
    return lines


def table_rows(lines, after=None):
    """The rows of the first Markdown table in lines (after a line containing after)."""
    rows, started = [], after is None
    for line in lines:
        if not started:
            started = after in line
            continue
        if line.startswith("|"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not all(set(c) <= set("-: ") for c in cells):
                rows.append(cells)
        elif rows:
            break
    return rows[1:]  # without the header


def option_head(o):
    names = ", ".join(f"\\fB{roff(n)}\\fR" for n in o["names"])
    return names + (f" \\fI{roff(o['value'])}\\fR" if o["value"] else "")


def man_page(dump, manual):
    out = [
        f'.TH DEXLO 1 "" "dexlo {dump["version"]}" "User Commands"',
        ".nh",
        ".ad l",
        ".SH NAME",
        "dexlo \\- " + roff(dump["what"]),
        ".SH SYNOPSIS",
        f".B dexlo\n{roff(dump['screen']['usage'])}",
    ]
    for s in dump["subcommands"]:
        out.append(f".br\n.B dexlo {roff(s['name'])}\n{roff(s['usage'])}")
    out += [".SH DESCRIPTION", roff(dump["description"]), ".PP", roff(dump["subcommandsDescription"])]
    out.append(".SH OPTIONS")
    for o in dump["screen"]["operands"]:
        out += [".TP", f"\\fI{roff(o['name'])}\\fR", roff(o["text"])]
    for o in dump["screen"]["options"]:
        out += [".TP", option_head(o), roff(o["text"])]
    out.append(".SH SUBCOMMANDS")
    for s in dump["subcommands"]:
        out += [".SS " + roff(s["name"]), f"\\fBdexlo {roff(s['name'])}\\fR {roff(s['usage'])}", ".PP",
                roff(s["summary"]) + "."]
        for o in s["operands"]:
            out += [".TP", f"\\fI{roff(o['name'])}\\fR", roff(o["text"])]
        for o in s["options"]:
            out += [".TP", option_head(o), roff(o["text"])]
    out.append(".SH ENVIRONMENT")
    for name, meaning in table_rows(section(manual, "Environment variables")):
        out += [".TP", "\\fB" + roff(unmark(name)) + "\\fR", roff(unmark(meaning))]
    out.append(".SH FILES")
    bullets = []  # each "- **Name**, text" with its continuation lines
    for line in section(manual, "Files Dexlo reads and writes"):
        if line.startswith("- "):
            bullets.append(line[2:])
        elif line.startswith("  ") and bullets:
            bullets[-1] += " " + line.strip()
    for bullet in bullets:
        m = re.match(r"\*\*(.+?)\*\*[,.:]? ?(.*)", bullet)
        if m:
            first = re.split(r"(?<=[a-z)`])\.\s", m.group(2), maxsplit=1)[0].rstrip(".")
            out += [".TP", "\\fB" + roff(unmark(m.group(1))) + "\\fR", roff(unmark(first)) + "."]
    out.append(".SH EXIT STATUS")
    for status, screen, subcommands in table_rows(section(manual, "Scripting"), after="**Exit statuses**"):
        out += [".TP", "\\fB" + roff(unmark(status)) + "\\fR",
                "The screen: " + roff(unmark(screen)) + ".", ".br", "Subcommands: " + roff(unmark(subcommands)) + "."]
    out += [".SH SEE ALSO", "The manual, doc/manual.md, in the source of dexlo."]
    return "\n".join(out) + "\n"


def words(options):
    return " ".join(n for o in options for n in o["names"] if n.startswith("--"))


def bash_completion(dump):
    subs = " ".join(s["name"] for s in dump["subcommands"])
    values = {}
    for o in dump["screen"]["options"] + [o for s in dump["subcommands"] for o in s["options"]]:
        for n in o["names"]:
            if o["choices"]:
                values[n] = " ".join(o["choices"])
            elif o["value"]:
                values.setdefault(n, "")
    cases = "\n".join(f'        {n}) COMPREPLY=($(compgen -W "{v}" -- "$cur")); return ;;' if v else
                      f'        {n}) COMPREPLY=($(compgen -f -- "$cur")); return ;;' for n, v in sorted(values.items()))
    per_sub = "\n".join(f'        {s["name"]}) opts="{words(s["options"])}" ;;' for s in dump["subcommands"])
    return f'''# bash completion for dexlo, made from its subcommand table at build.
_dexlo() {{
    local cur=${{COMP_WORDS[COMP_CWORD]}} prev=${{COMP_WORDS[COMP_CWORD-1]}} opts
    COMPREPLY=()
    case $prev in
{cases}
    esac
    if [[ $COMP_CWORD -eq 1 && $cur != -* ]]; then
        COMPREPLY=($(compgen -W "{subs}" -- "$cur"))
        [[ ${{#COMPREPLY[@]}} -gt 0 ]] || COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    case ${{COMP_WORDS[1]}} in
{per_sub}
        *) opts="{words(dump["screen"]["options"])}" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$opts" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}}
complete -o filenames -F _dexlo dexlo
'''


def zsh_quote(text):
    return text.replace("'", "'\\''")


def zsh_specs(options):
    specs = []
    for o in options:
        for n in o["names"]:
            text = zsh_quote(o["text"]).replace("[", "\\[").replace("]", "\\]").replace(":", "\\:")
            action = ""
            if o["value"]:
                action = f":{o['value'].lower()}:" + (f"({' '.join(o['choices'])})" if o["choices"] else "_files")
            specs.append(f"'{n}[{text}]{zsh_quote(action)}'")
    return " ".join(specs)


def zsh_completion(dump):
    subs = "\n".join(f"    '{s['name']}:{zsh_quote(s['summary']).replace(':', chr(92) + ':')}'"
                     for s in dump["subcommands"])
    cases = "\n".join(f"    {s['name']}) _arguments {zsh_specs(s['options'])} '*:file:_files' ;;"
                      for s in dump["subcommands"])
    return f'''#compdef dexlo
# zsh completion for dexlo, made from its subcommand table at build.
_dexlo() {{
  local -a subcommands
  subcommands=(
{subs}
  )
  if (( CURRENT == 2 )) && [[ $words[2] != -* ]]; then
    _describe -t subcommands 'subcommand' subcommands
    _files
    return
  fi
  case $words[2] in
{cases}
    *) _arguments {zsh_specs(dump["screen"]["options"])} '*:catalog:_files' ;;
  esac
}}
_dexlo "$@"
'''


def main():
    dump = json.loads(Path(sys.argv[1]).read_text())
    manual = Path(sys.argv[2]).read_text()
    out = Path(sys.argv[3])
    (out / "dexlo.1").write_text(man_page(dump, manual))
    (out / "dexlo.bash").write_text(bash_completion(dump))
    (out / "_dexlo").write_text(zsh_completion(dump))


if __name__ == "__main__":
    main()
