// Parses a subcommand's options with CLI11 (the one place its exceptions are caught),
// brings the machine up without a terminal, reads DEXLO.DEF as the screen does, and
// runs the subcommand.
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "app/cli_byte_size.h"
#include "app/cli_commands.h"
#include "app/cli_console.h"
#include "app/dexlo.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/system.h"
#include "settings/defaults.h"
#include "settings/defaults_file.h"
#include "ui/messages.h"

namespace {

constexpr std::string_view kSubcommands[] = {"list", "find", "export", "add", "help"};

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
    app.description("Dexlo without the screen: list, search, export and add to a catalog file.");
    app.footer(
        "Exit status: 0 found or done, 1 nothing found, 2 usage or environment error,\n"
        "3 unreadable or damaged catalog or source (the catalog file is left as it was).");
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
    AddFormat(*exp, p.exportOptions.format, {"csv", "json"})->required();

    CLI::App* add =
        app.add_subcommand("add", "read each SOURCE (disk image, IMAGE:N partition, directory) as one volume");
    add->add_option("CATALOG", p.add.catalog, "the catalog file (made when missing)")->required();
    add->add_option("SOURCE", p.add.sources, "images or directories, read in the order given")->required();
    add->add_option("--label", p.add.label, "the label for a single source");
    add->add_flag("--update", p.add.update, "a label the catalog holds updates that volume, keeping comments");
    add->add_flag("--write-labels", p.add.writeLabels, "write a generated label into its image");
    add->add_flag("--quiet", p.add.quiet, "no progress on stderr");
    add->add_flag("--descriptions", p.add.descriptions, "comments from DESCRIPT.ION files");

    CLI::App* help = app.add_subcommand("help", "describe a subcommand");
    help->add_option("SUBCOMMAND", p.helpTopic, "list, find, export or add");
}

}  // namespace

bool IsSubcommand(std::string_view word) {
    for (std::string_view name : kSubcommands)
        if (word == name) return true;
    return false;
}

int RunSubcommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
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
        err << "dexlo: " << e.what() << " (see dexlo help " << argv[1] << ")\n";
        return ExitCode(CliStatus::Usage);
    }
    const std::string verb = app.get_subcommands().front()->get_name();
    if (!p.badSize.empty()) {
        err << "dexlo " << verb << ": " << p.badSize << ": " << kByteSizeNeeded << "\n";
        return ExitCode(CliStatus::Usage);
    }
    if (verb == "help") {
        if (p.helpTopic.empty()) {
            out << app.help();
            return ExitCode(CliStatus::Done);
        }
        if (!IsSubcommand(p.helpTopic)) {
            err << "dexlo help: no subcommand " << p.helpTopic << "\n";
            return ExitCode(CliStatus::Usage);
        }
        out << app.get_subcommand(p.helpTopic)->help("dexlo");
        return ExitCode(CliStatus::Done);
    }
    std::string error;
    if (!plat::StartScreenlessMachine(error)) {
        err << "dexlo " << verb << ": " << error << "\n";
        return ExitCode(CliStatus::Usage);
    }
    plat::SetConsole(std::make_unique<ScreenlessConsole>());
    SetMessageListener(
        [&err, &verb](std::string_view m) { err << "dexlo " << verb << ": " << plat::Cp437ToUtf8(m) << "\n"; });
    SetRunTimeDefaults();  // the settings the screen starts with, then DEXLO.DEF over them
    ReadDefaults(Defaults.DefFile);
    CliStatus status = CliStatus::Usage;
    if (verb == "list") status = RunList(p.list, out, err);
    if (verb == "find") status = RunFind(p.find, out, err);
    if (verb == "export") status = RunExport(p.exportOptions, out, err);
    if (verb == "add") {
        p.add.progressBar = plat::StderrIsTerminal();
        status = RunAdd(p.add, out, err);
    }
    SetMessageListener({});
    out.flush();
    return ExitCode(status);
}
