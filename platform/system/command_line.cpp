// The command line: options for the machine, parameters for the program.
#include <string_view>

#include "platform/media/image_kind.h"
#include "platform/system/system.h"

namespace plat {
namespace {

// ParseCommandLine never touches these two; they change only through SetParams and
// SetDescriptionsAsked, so parsing alone leaves what ParamStr and DescriptionsAsked report
// unchanged.
std::vector<std::string> g_params;
bool g_descriptions = false;

// "L=PATH" with a letter A to Z (either case) and a path.
bool DriveItem(std::string_view item) {
    // The length test must come first, since it makes item[1] readable. The shortest item accepted
    // is like "A=x"; "A=" has no path and is refused, and "A/srv" fails on its second character.
    // Whether the path exists is not looked at here.
    if (item.size() < 3 || item[1] != '=') return false;
    char l = item[0];
    return (l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z');
}

// Takes the value of "--name VALUE" or "--name=VALUE"; false when it is missing.
bool OptionValue(std::string_view arg, std::string_view name, int argc, char** argv, int& i, std::string& value,
                 bool& matched) {
    matched = false;
    if (arg == name) {
        matched = true;
        if (i + 1 >= argc) return false;
        // Moving the caller's i past the value keeps it from being parsed again as an argument.
        // The next argument is taken whatever it looks like, so "--printer --help" makes "--help"
        // the printer target.
        value = argv[++i];
        return true;
    }
    // The '=' must follow the name directly, so "--drives=x" does not match "--drive". Only that
    // first '=' is cut: "--drive=A=/srv" gives "A=/srv". "--drive=" gives an empty value and still
    // returns true; rejecting it is left to the caller.
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        matched = true;
        value = std::string(arg.substr(name.size() + 1));
        return true;
    }
    return true;
}

// text in lines of at most width characters, broken at blanks, each after indent.
std::string Wrapped(std::string_view text, std::string_view indent, std::size_t width) {
    std::string out;
    std::string line(indent);
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // At the last word there is no blank, so the whole rest is removed and the loop ends;
        // otherwise the blank goes with the word.
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
        // A line holding nothing but the indent is never broken off, or an overlong first word
        // would leave an empty line before it.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
            out += line + '\n';
            line = indent;
        }
        if (line.size() > indent.size()) line += ' ';
        line += word;
    }
    return out + line + '\n';
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    // A structure used for an earlier parse must not keep its drives or parameters, as the lists
    // below are only appended to. After a failure, out holds whatever was read before the bad
    // argument.
    out = CommandLine{};
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A lone "-" and an empty argument count as parameters, as does everything after "--",
        // even if it starts with a dash.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            out.params.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so "--help --bogus" is still an error.
            out.help = true;
            continue;
        }
        if (arg == "--version") {
            out.version = true;
            continue;
        }
        if (arg == "--descriptions") {
            out.descriptions = true;
            continue;
        }
        std::string value;
        bool matched = false;
        // DriveItem is asked only when the option matched; otherwise value is empty and any other
        // argument would be refused as a bad drive. A match that passes is stored as the unsplit
        // "L=PATH" text.
        if (!OptionValue(arg, "--drive", argc, argv, i, value, matched) || (matched && !DriveItem(value))) {
            error = "--drive needs L=PATH, for example --drive A=/srv/floppy.img";
            return false;
        }
        if (matched) {
            out.drives.push_back(value);
            continue;
        }
        if (!OptionValue(arg, "--changer", argc, argv, i, value, matched) || (matched && !DriveItem(value))) {
            error = "--changer needs L=FOLDER, for example --changer A=/srv/diskettes";
            return false;
        }
        if (matched) {
            out.changers.push_back(value);
            continue;
        }
        if (!OptionValue(arg, "--printer", argc, argv, i, value, matched) || (matched && value.empty())) {
            error = "--printer needs a file, a device or |command";
            return false;
        }
        if (matched) {
            out.printer = value;
            continue;
        }
        error = "unknown option " + std::string(arg);
        return false;
    }
    return true;
}

std::string HelpText() {
    // As wide as the column where the option descriptions start, so the wrapped list of image
    // kinds lines up with the text around it. Wrapped ends with a newline, so the literal after it
    // starts a line of its own.
    constexpr std::string_view kOptionIndent = "                    ";
    return "Usage: dexlo [--drive L=PATH]... [--changer L=FOLDER]... [--printer TARGET]\n"
           "             [--descriptions] [--help] [--version] [CATALOG]\n"
           "\n"
           "Dexlo keeps a catalog of disks, directory trees and the archives on them,\n"
           "full-screen in an 80 x 25 terminal.\n"
           "\n"
           "  CATALOG           the catalog file offered at start (default CATALOG.CAT)\n"
           "  --drive L=PATH    drive L: is the host directory or disk image PATH\n" +
           Wrapped("(" + plat::fat::ImageKindsText() + "); PATH:N is partition N of a hard-disk image", kOptionIndent,
                   80) +
           "                    (repeatable; C: is / unless given here)\n"
           "  --changer L=FOLDER  drive L: takes the next image of FOLDER (or of a list\n"
           "                    file, one image a line) at each read in Update\n"
           "  --printer TARGET  LPT1: a file or device appended to, or |command\n"
           "  --descriptions    Update gives entries without a comment the description\n"
           "                    of a DESCRIPT.ION beside them or a FILE_ID.DIZ inside\n"
           "                    them\n"
           "  --help            show this text and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "Without the screen: dexlo list|find|export|add|dupes CATALOG ... (see dexlo help);\n"
           "a catalog named like a subcommand is given as dexlo -- list.\n"
           "\n"
           "Environment:\n"
           "  DEXLO_HEAP        free heap in bytes (default 67108864)\n"
           "  DEXLO_DRIVES      drives as L=PATH;L=PATH (--drive wins)\n"
           "  DEXLO_PRINTER     LPT1 as for --printer (--printer wins)\n"
           "  DEXLO_NEST_DEPTH  levels of archives and images entered, 0 to 3 (default 3)\n"
           "  DEXLO_NEST_BYTES  largest member decompressed to enter it (default 4 GiB)\n"
           "  COMSPEC, SHELL    the DOS shell (else /bin/sh)\n";
}

// The literals are joined at compile time, so DEXLO_VERSION has to be defined as a quoted string.
std::string VersionText() { return "dexlo " DEXLO_VERSION "\n"; }

void SetParams(std::vector<std::string> params) { g_params = std::move(params); }

bool DescriptionsAsked() { return g_descriptions; }

void SetDescriptionsAsked(bool asked) { g_descriptions = asked; }

int ParamCount() { return static_cast<int>(g_params.size()); }

// Numbered from 1 as on a command line, with 0 a fixed program name instead of argv[0]. With two
// parameters, 1 and 2 give g_params[0] and g_params[1], while 3 or -1 gives an empty string.
std::string ParamStr(int i) {
    if (i == 0) return "DEXLO";
    if (i < 1 || i > ParamCount()) return "";
    return g_params[static_cast<std::size_t>(i - 1)];
}

}  // namespace plat
