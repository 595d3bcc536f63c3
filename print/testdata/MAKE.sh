#!/bin/sh
# Writes the expected listing files, column by column from the layout rules (not
# from the program's output). Lines end in CR LF; pages are separated by a line
# holding one form feed. The entries are those the tests build:
#   README.TXT  1234 bytes   12 Aug 1989  "Notes"
#   GAME.EXE    123456789    1 Jan 2000
#   SUB         directory    31 Dec 1995
#   A.TXT, B.TXT, C.TXT 100 bytes, 12 Aug 1989, comments of 80, 60 and 30 characters
# Catalog CATALOG.CAT, listed on 12 August 1989.
set -e
cd "$(dirname "$0")"

line() { printf '%s\r\n' "$1"; }
dashes() { printf "%${1}s\r\n" '' | tr ' ' '-'; }
ff() { printf '\f\r\n'; }

# Header line 1 for a line width of 80 and a full date text.
TITLE='CATALOG LIST of CATALOG.CAT          DATE: 8/12/1989'
A80='AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDDEEEEEEEEEEFFFFFFFFFFGGGGGGGGGGHHHHHHHHHH'
B60='abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij'
C30='0123456789012345678901234567890'
C30=${C30%?}

# Built-in layout: Filename 5/14, Size 20/9, Date 30/9, Comments 40/40: width 80.
row80() { printf '    %-14s %9s %9s %-40s \r\n' "$1" "$2" "$3" "$4"; }
head80() {
    printf '%-74sPage %s\r\n' "$TITLE" "$1"
    line ' '
    row80 "${2:-Filename}" "${3:-Size}" Date '  Comments'
    dashes 80
}

{
    head80 1
    row80 README.TXT 1234 ' 8-12-89' Notes
    row80 GAME.EXE 123456789 ' 1- 1-00' ''
    # A directory entry prints its size with the free-space suffix, cut to 9.
    row80 SUB '      -1 ' '12-31-95' ''
} > builtin.lst

{
    # Free Space in a 9-column field keeps its first nine characters.
    head80 1 Volume 'Free Spac'
    row80 DISK1: '  362496 ' ' 0- 0-80' Backups
    row80 WORK: ' 1457664 ' ' 0- 0-80' ''
} > volumes.lst

{
    # Comments 40/30: width 70; continuation lines are 40 blanks and 30 characters.
    printf '%-64sPage 1\r\n' "$TITLE"
    line ' '
    printf '    %-14s %9s %9s %-30s \r\n' Filename Size Date '  Comments'
    dashes 70
    printf '    %-14s %9s %9s %-30s \r\n' A.TXT 100 ' 8-12-89' AAAAAAAAAABBBBBBBBBBCCCCCCCCCC
    printf '%40s%-30s\r\n' '' DDDDDDDDDDEEEEEEEEEEFFFFFFFFFF
    printf '%40s%-30s\r\n' '' GGGGGGGGGGHHHHHHHHHH
    printf '    %-14s %9s %9s %-30s \r\n' B.TXT 100 ' 8-12-89' abcdefghijabcdefghijabcdefghij
    printf '%40s%-30s\r\n' '' abcdefghijabcdefghijabcdefghij
    printf '    %-14s %9s %9s %-30s \r\n' C.TXT 100 ' 8-12-89' "$C30"
} > comments.lst

{
    # 120 one-line entries, Lines/Page 60: pages of 4 + 57 lines.
    i=1
    while [ $i -le 120 ]; do
        case $i in
            1) head80 1 ;;
            58) ff; head80 2 ;;
            115) ff; head80 3 ;;
        esac
        row80 "$(printf 'F%03d.TXT' $i)" $i ' 8-12-89' ''
        i=$((i + 1))
    done
} > lines60.lst

{
    # Lines/Page 4: one entry a page, its continuation lines with it.
    head80 1
    row80 README.TXT 1234 ' 8-12-89' Notes
    ff
    head80 2
    row80 A.TXT 100 ' 8-12-89' AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDD
    printf '%40s%-40s\r\n' '' EEEEEEEEEEFFFFFFFFFFGGGGGGGGGGHHHHHHHHHH
    ff
    head80 3
    row80 GAME.EXE 123456789 ' 1- 1-00' ''
} > lines4.lst

# No field selected: width 0; line 2 keeps its blank.
printf '\r\n \r\n\r\n\r\n\r\n\r\n' > nofields.lst

{
    # Filename 1/12, Size 8/9, Volume 20/6, Path 22/20: width 42; later fields win.
    line 'CATALOG LIST of CATALOG.CAT         Page 1'
    line ' '
    printf '%-42s\r\n' 'Filenam     Size   VoPath'
    dashes 42
    printf '%-42s\r\n' 'README.     1234   WOWORK:\SRC'
    printf '%-42s\r\n' 'GAME.EX123456789   WOWORK:\SRC'
} > overlap.lst

{
    # Size 1/12, Date 12/11, Filename 30/20, Lines/Page 4. The line width, 50, is
    # taken before the cut; the next page's header counts the cut widths (42).
    line 'CATALOG LIST of CATALOG.CAT          DATE: 8Page 1'
    line ' '
    printf '%10s %10s        %-12s%9s\r\n' Size Date Filename ''
    dashes 50
    printf '%10s %10s        %-12s%9s\r\n' 1234 ' 8-12-89' README.TXT ''
    ff
    line 'CATALOG LIST of CATALOG.CAT         Page 2'
    line ' '
    printf '%10s %10s        %-12s \r\n' Size Date Filename
    dashes 42
    printf '%10s %10s        %-12s%9s\r\n' 123456789 ' 1- 1-00' GAME.EXE ''
} > clamp.lst

{
    # Date 0/9 and Size 250/9: column 0 and columns past 255 are dropped.
    printf '%-249sPage 1\r\n' "$TITLE"
    line ' '
    printf '%-8s%241s%-6s\r\n' '    Date' '' '     S'
    dashes 255
    printf '%-8s%241s%-6s\r\n' ' 8-12-89' '' '     1'
} > stray.lst

: > empty.lst
