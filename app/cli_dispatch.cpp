// Parses a subcommand's options with CLI11 (the one place its exceptions are caught),
// brings the machine up without a terminal, reads DEXLO.DEF as the screen does, and
// runs the subcommand. At the end the standard output is closed, so that a write that
// failed late is seen (status 2), and a signal that asked the subcommand to stop ends
// the program by that signal.
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <new>
#include <ostream>

#include "app/cli_byte_size.h"
#include "app/cli_commands.h"
#include "app/cli_dupes.h"
#include "app/dexlo.h"
#include "app/session.h"
#include "platform/base/cp437.h"
#include "platform/base/printable_text.h"
#include "platform/host/host_file.h"
#include "platform/system/standard_output.h"
#include "platform/system/system.h"
#include "platform/terminal/signals.h"
#include "settings/defaults_file.h"
#include "ui/messages.h"
#include "ui/palette.h"

namespace {

constexpr std::string_view kSubcommands[] = {"list", "find", "export", "add", "dupes", "help"};

// --format, one of choices; format keeps its value when the option is not given.
CLI::Option* AddFormat(CLI::App& sub, CliFormat& format, std::vector<std::string> choices) {
    return sub
        .add_option_function<std::string>(
            "--format",
            [&format](const std::string& text) {
                if (std::optional<CliFormat> f = ParseCliFormat(text)) format = *f;
            },
            "output format")
        ->check(CLI::IsMember(std::move(choices)));
}

CLI::Validator DateValidator() {
    return CLI::Validator(
        [](std::string& text) { return ParseCliDate(text) ? std::string() : "a date YYYY-MM-DD is needed: " + text; },
        "YYYY-MM-DD", "DATE");
}

struct Parsed {
    ListOptions list;
    FindOptions find;
    ExportOptions exportOptions;
    AddOptions add;
    DupesOptions dupes;
    std::string helpTopic;
    std::string badSize;  // the size option whose value is no size, if any
};

// A size option: its value is checked here, so that a bad one gets a short message of
// its own instead of CLI11's account of the bounds.
void AddByteSize(CLI::App& sub, const std::string& name, std::optional<double>& size, std::string& bad,
                 const std::string& what) {
    sub.add_option_function<std::string>(
           name,
           [&size, &bad, name](const std::string& text) {
               size = ParseByteSize(text);
               if (!size && bad.empty()) bad = name;
           },
           what)
        ->type_name("N");
}

void Describe(CLI::App& app, Parsed& p) {
    app.description(
        "Dexlo without the screen: list, search, export and add to a catalog file, and find its duplicates.");
    app.footer(
        "Exit status: 0 found or done, 1 nothing found, 2 usage or environment error or\n"
        "output or catalog that cannot be written, 3 unreadable or damaged catalog or out\n"
        "of memory (the catalog file is left as it was), or a source add could not read\n"
        "whole (the volumes read are saved), 128+N ended by signal N (INT, HUP, TERM, QUIT).");
    app.require_subcommand(1);

    CLI::App* list =
        app.add_subcommand("list", "one line per entry of the catalog, or of the volumes VOLUME-MASK matches");
    list->add_option("CATALOG", p.list.catalog, "the catalog file")->required();
    list->add_option("VOLUME-MASK", p.list.volumeMask, "a mask for the volume labels (DISK*)");
    AddFormat(*list, p.list.format, {"tsv", "csv", "json"});

    CLI::App* find = app.add_subcommand("find", "the entries of the whole catalog that meet every criterion given");
    find->add_option("CATALOG", p.find.catalog, "the catalog file")->required();
    find->add_option("--name", p.find.nameMask, "a file-name mask (*.TXT)");
    find->add_option("--comment", p.find.commentMask, "a comment mask (*GAME*)");
    AddByteSize(*find, "--min-size", p.find.minSize, p.badSize, "at least N bytes");
    AddByteSize(*find, "--max-size", p.find.maxSize, p.badSize, "at most N bytes");
    find->add_option_function<std::string>(
            "--after", [&p](const std::string& t) { p.find.after = ParseCliDate(t); }, "dated on or after DATE")
        ->check(DateValidator());
    find->add_option_function<std::string>(
            "--before", [&p](const std::string& t) { p.find.before = ParseCliDate(t); }, "dated on or before DATE")
        ->check(DateValidator());
    AddFormat(*find, p.find.format, {"tsv", "csv", "json"});

    CLI::App* exp = app.add_subcommand("export", "every node of the catalog, volumes and directories included");
    exp->add_option("CATALOG", p.exportOptions.catalog, "the catalog file")->required();
    AddFormat(*exp, p.exportOptions.format, {"tsv", "csv", "json"})->required();

    CLI::App* add =
        app.add_subcommand("add", "read each SOURCE (disk image, IMAGE:N partition, directory) as one volume");
    add->add_option("CATALOG", p.add.catalog, "the catalog file (made when missing)")->required();
    add->add_option("SOURCE", p.add.sources, "images or directories, read in the order given")->required();
    add->add_option("--label", p.add.label, "the label for a single source");
    add->add_flag("--update", p.add.update, "a label the catalog holds updates that volume, keeping comments");
    add->add_flag("--write-labels", p.add.writeLabels, "write a generated label into its image");
    add->add_flag("--quiet", p.add.quiet, "no progress on stderr");
    add->add_flag("--descriptions", p.add.descriptions, "comments from DESCRIPT.ION files");
    add->add_flag("--no-wait", p.add.noWait, "exit with status 2 at once when another program writes the catalog");
    add->add_flag("--all-or-nothing", p.add.allOrNothing, "write nothing unless every source was read whole");

    AddDupesCommand(app, p.dupes);

    CLI::App* help = app.add_subcommand("help", "describe a subcommand");
    help->add_option("SUBCOMMAND", p.helpTopic, "list, find, export, add or dupes");
}

}  // namespace

bool IsSubcommand(std::string_view word) {
    for (std::string_view name : kSubcommands)
        if (word == name) return true;
    return false;
}

namespace {

int RunVerb(const std::string& verb, Parsed& p, std::ostream& out, std::ostream& err) {
    std::string error;
    if (!plat::StartScreenlessMachine(error)) {
        err << "dexlo " << verb << ": " << error << "\n";
        return ExitCode(CliStatus::Usage);
    }
    SetMessageListener(
        [&err, &verb](std::string_view m) { err << "dexlo " << verb << ": " << plat::Cp437ToUtf8(m) << "\n"; });
    Session session;  // the settings the screen starts with, then DEXLO.DEF over them
    if (ReadDefaults(session.Settings, session.Settings.DefFile)) InstallPalette(session.Settings.Colors);
    StdoutSink rows;
    CliStatus status = CliStatus::Usage;
    if (verb == "list") status = RunList(p.list, rows, err);
    if (verb == "find") status = RunFind(p.find, rows, err);
    if (verb == "export") status = RunExport(p.exportOptions, rows, err);
    if (verb == "add") {
        p.add.progressBar = plat::StderrIsTerminal();
        status = RunAdd(session, p.add, out, err);
    }
    if (verb == "dupes") status = RunDupes(p.dupes, rows, err);
    SetMessageListener({});
    return ExitCode(status);
}

int Run(int argc, char** argv, std::ostream& out, std::ostream& err, std::string& verb) {
    CLI::App app("", "dexlo");
    Parsed p;
    Describe(app, p);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        CLI::App* sub = app.get_subcommands().empty() ? &app : app.get_subcommands().front();
        out << sub->help(sub == &app ? "" : "dexlo");
        return ExitCode(CliStatus::Done);
    } catch (const CLI::ParseError& e) {
        err << "dexlo: " << plat::Printable(e.what()) << " (see dexlo help " << plat::Printable(argv[1]) << ")\n";
        return ExitCode(CliStatus::Usage);
    }
    verb = app.get_subcommands().front()->get_name();
    if (!p.badSize.empty()) {
        err << "dexlo " << verb << ": " << plat::Printable(p.badSize) << ": " << kByteSizeNeeded << "\n";
        return ExitCode(CliStatus::Usage);
    }
    if (verb == "help") {
        if (p.helpTopic.empty()) {
            out << app.help();
            return ExitCode(CliStatus::Done);
        }
        if (!IsSubcommand(p.helpTopic)) {
            err << "dexlo help: no subcommand " << plat::Printable(p.helpTopic) << "\n";
            return ExitCode(CliStatus::Usage);
        }
        out << app.get_subcommand(p.helpTopic)->help("dexlo");
        return ExitCode(CliStatus::Done);
    }
    // Memory the system refuses ends the subcommand with its own message; what it was
    // writing is dropped on the way out (a save's temporary file goes with its handle).
    try {
        return RunVerb(verb, p, out, err);
    } catch (const std::bad_alloc&) {
        SetMessageListener({});
        err << "dexlo " << verb << ": out of memory\n";
        return ExitCode(CliStatus::Damaged);
    }
}

}  // namespace

int RunSubcommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::string verb = argv[1];
    int code = Run(argc, argv, out, err, verb);
    if (int error = plat::CloseStdout(); error != 0 && code != ExitCode(CliStatus::Usage)) {
        err << "dexlo " << verb << ": write error: " << plat::ErrorText(error) << "\n";
        code = ExitCode(CliStatus::Usage);
    }
    if (std::optional<int> sig = plat::PendingSignal()) {
        err.flush();
        plat::RemoveTempFiles();
        plat::ReRaise(*sig);
    }
    return code;
}
