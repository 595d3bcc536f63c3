// The screen's command line, read with CLI11 as the subcommands' is.
#include "app/screen_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/cli_options.h"
#include "app/cli_subcommand.h"
#include "app/dexlo.h"
#include "app/help_dump.h"
#include "archive/archive_library.h"
#include "platform/base/printable_text.h"
#include "platform/media/image_kind.h"
#include "platform/system/libraries.h"
#include "platform/system/standard_output.h"

namespace {

// "L=PATH" with a letter A to Z (either case) and a path.
bool DriveItem(std::string_view item) {
    // The size is tested first, so item[0] and item[1] exist, and three characters are the least
    // that leave a path: "A=" fails here, "AB=/x" on its second character, "1=/x" on the letter,
    // and "b=/srv" passes.
    if (item.size() < 3 || item[1] != '=') return false;
    char l = item[0];
    return (l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z');
}

// An option with a value, and what it says when the value is missing or malformed.
struct ValueOption {
    const char* name;
    const char* needs;
};
constexpr ValueOption kDrive{"--drive", "--drive needs L=PATH, for example --drive A=/srv/floppy.img"};
constexpr ValueOption kChanger{"--changer", "--changer needs L=FOLDER, for example --changer A=/srv/diskettes"};
constexpr ValueOption kPrinter{"--printer", "--printer needs a file, a device or |command"};

// CLI11 takes an empty string from a validator as valid and any other as the error. The lambda
// copies option and valid, so nothing in it refers to this call's arguments once it has returned.
CLI::Validator Needs(const ValueOption& option, bool (*valid)(std::string_view)) {
    return CLI::Validator([option, valid](std::string& v) { return valid(v) ? std::string() : option.needs; }, "");
}

// CLI11 names the option first in its messages ("--drive: ..."): the option's own
// message instead.
std::string MessageOf(const CLI::ParseError& e) {
    std::string what = e.what();
    // The colon belongs to the prefix, so an option whose name merely begins like one of these
    // does not match. A new ValueOption must join this list, or its message keeps CLI11's name in
    // front.
    for (const ValueOption& o : {kDrive, kChanger, kPrinter})
        if (what.starts_with(std::string(o.name) + ":")) return o.needs;
    return OptionErrorText(e);
}

// text in lines of at most width characters, broken at blanks, each after indent.
std::string Wrapped(std::string_view text, std::string_view indent, std::size_t width) {
    // With an indent of two blanks and width 10, "aa bbb cccc dd" gives "  aa bbb" (8 characters;
    // " cccc" would make 13) and then "  cccc dd" (9).
    std::string out;
    std::string line(indent);
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // At the last word blank is npos: substr took all the rest, and removing the whole size
        // empties text, which ends the loop.
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
        // The first test keeps a line that holds only the indent from being put out. A word too
        // long for the width therefore stands alone on its line and runs over it.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
            out += line + '\n';
            line = indent;
        }
        if (line.size() > indent.size()) line += ' ';
        line += word;
    }
    // The line being filled is still pending when the words run out, so it is added here; an empty
    // text gives the indent and a newline.
    return out + line + '\n';
}

bool OptionsEnded(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--") return true;
    return false;
}

}  // namespace

void DescribeScreen(CLI::App& app, ScreenOptions& out, std::vector<std::string>& operands) {
    // Called without a name, this removes CLI11's built-in help flag. The -h,--help added below is
    // then a plain flag that sets out.help, and parsing goes on instead of ending in a help
    // exception.
    app.set_help_flag();
    // Being a vector, the operand takes any number of words, so extra ones do not fail the parse
    // and can be examined for a mistyped subcommand.
    app.add_option("CATALOG", operands, "the catalog file offered at start (default CATALOG.CAT)");
    // An option stored in a vector would otherwise go on taking the words after its value: in
    // "--drive A=/img/a.img mycat.cat" the catalog would be read as a second drive. Repeating the
    // option still adds to the vector.
    app.add_option(kDrive.name, out.machine.drives,
                   "drive L: is the host directory or disk image PATH (" + plat::fat::ImageKindsText() +
                       "); PATH:N is partition N of a hard-disk image (repeatable; C: is / unless given here)")
        ->allow_extra_args(false)
        ->check(Needs(kDrive, DriveItem))
        ->type_name("L=PATH");
    app.add_option(kChanger.name, out.machine.changers,
                   "drive L: takes the next image of FOLDER (or of a list file, one image a line) at each read in "
                   "Update")
        ->allow_extra_args(false)
        ->check(Needs(kChanger, DriveItem))
        ->type_name("L=FOLDER");
    // One string and not a vector; the only check is that the value is not empty, which refuses
    // "--printer=".
    app.add_option(kPrinter.name, out.machine.printer, "LPT1: a file or device appended to, or |command")
        ->check(Needs(kPrinter, [](std::string_view v) { return !v.empty(); }))
        ->type_name("TARGET");
    app.add_flag("--descriptions", out.descriptions,
                 "Update gives entries without a comment the description of a DESCRIPT.ION beside them or a "
                 "FILE_ID.DIZ inside them");
    app.add_flag("-h,--help", out.help, "show the help and exit");
    app.add_flag("--version", out.version, "show the version and the libraries it was built with, and exit");
    // The empty group hides the option from CLI11's own help listing.
    app.add_flag("--help-dump", out.dump, "")->group("");  // for the manual page made at build
}

bool ParseScreenOptions(int argc, char** argv, ScreenOptions& out, std::string& error) {
    // A caller may pass the same out again, so drives, flags and catalog of an earlier parse are
    // cleared first.
    out = ScreenOptions{};
    CLI::App app("", "dexlo");
    std::vector<std::string> operands;
    DescribeScreen(app, out, operands);
    // A mistyped subcommand is named as such, before any option it does not take.
    auto mistyped = [&] {
        // One operand alone is a catalog name however close it is to a subcommand: "lsit" opens a
        // catalog, "lsit X.CAT" is refused. A "--" says that the words are meant as operands, so
        // it turns the check off.
        if (operands.size() < 2 || OptionsEnded(argc, argv)) return false;
        const std::optional<std::string_view> meant = MeantSubcommand(operands.front());
        if (meant)
            error = "unknown subcommand '" + operands.front() + "' (did you mean '" + std::string(*meant) + "'?)";
        return meant.has_value();
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // When mistyped returns true it has already set error, which must not be overwritten. It
        // judges by the operands CLI11 had stored before the throw; with fewer than two the
        // option's message stands.
        if (!mistyped()) error = MessageOf(e) + " (see dexlo --help)";
        return false;
    }
    // To CLI11 "lsit X.CAT" is simply two operands, so a parse without errors still needs this
    // check.
    if (mistyped()) return false;
    if (!operands.empty()) out.catalog = operands.front();
    return true;
}

std::string ScreenHelpText() {
    // Puts the wrapped lines under the descriptions, in the column the hand-broken lines of the
    // text use.
    constexpr std::string_view kOptionIndent = "                    ";
    // The image kinds are wrapped because their text is put together at run time. The subcommand
    // names must stay on one line: the help's test looks for them only up to the next newline.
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
           "Without the screen: dexlo " +
           SubcommandNames() +
           " CATALOG ... (see dexlo help);\n"
           "a catalog named like a subcommand is given as dexlo -- list.\n"
           "\n"
           "Environment:\n"
           "  DEXLO_HEAP        free heap in bytes (default 67108864)\n"
           "  DEXLO_DRIVES      drives as L=PATH;L=PATH (--drive wins)\n"
           "  DEXLO_PRINTER     LPT1 as for --printer (--printer wins)\n"
           "  DEXLO_NEST_DEPTH  levels of archives and images entered, 0 to 3 (default 3)\n"
           "  DEXLO_NEST_BYTES  largest member decompressed to enter it (default 9 GiB)\n"
           "  COMSPEC, SHELL    the DOS shell (else /bin/sh)\n";
}

std::string VersionText() {
    // DEXLO_VERSION and CLI11_VERSION are joined to the literals beside them, so they must be
    // string literals themselves; the JSON library's version macros are numbers and need
    // to_string.
    return "dexlo " DEXLO_VERSION "\nbuilt with " + plat::PlatformLibraries() + ", " +
           std::string(arch::ArchiveLibrary()) + ", CLI11 " CLI11_VERSION ", nlohmann-json " +
           std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." + std::to_string(NLOHMANN_JSON_VERSION_MINOR) + "." +
           std::to_string(NLOHMANN_JSON_VERSION_PATCH) + "\n";
}

int RunScreen(int argc, char** argv) {
    ScreenOptions options;
    std::string error;
    if (!ParseScreenOptions(argc, argv, options, error)) {
        // The message can quote a word of the command line, such as the mistyped operand, so it
        // goes through Printable before it reaches the terminal.
        std::fprintf(stderr, "dexlo: %s\n", plat::Printable(error).c_str());
        return 2;
    }
    if (options.help || options.version || options.dump) {
        // If several are given, help goes before version and version before the dump.
        const std::string text = options.help ? ScreenHelpText() : options.version ? VersionText() : HelpDump();
        std::fputs(text.c_str(), stdout);
        // fputs may only fill the stream's buffer, so a full disk can show as late as the close;
        // its result decides between status 0 and 2.
        if (const int failed = plat::CloseStdout(); failed != 0) {
            std::fprintf(stderr, "dexlo: write error: %s\n", plat::ErrorText(failed).c_str());
            return 2;
        }
        return 0;
    }
    // The lambda refers to options in this frame, so it must not be called after RunScreen has
    // returned.
    return plat::RunProgram(options.machine, [&options] { return RunDexlo(options); });
}
