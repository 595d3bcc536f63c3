// Parses a subcommand's options with CLI11 (the one place its exceptions are caught),
// brings the machine up without a terminal, reads DEXLO.DEF as the screen does, and
// runs the subcommand. At the end the standard output is closed, so that a write that
// failed late is seen (status 2), and a signal that asked the subcommand to stop ends
// the program by that signal.
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <new>
#include <ostream>
#include <vector>

#include "app/cli_options.h"
#include "app/cli_subcommand.h"
#include "app/dexlo.h"
#include "app/session.h"
#include "platform/base/printable_text.h"
#include "platform/host/host_file.h"
#include "platform/system/standard_output.h"
#include "platform/system/system.h"
#include "platform/terminal/signals.h"
#include "settings/defaults_file.h"

namespace {

// A subcommand of the table with its options added to the parser, and its run, which
// reads them once the command line is parsed.
struct Defined {
    const Subcommand* subcommand;
    CLI::App* parser;
    CliRun run;
};

std::vector<Defined> Describe(CLI::App& app) {
    app.description(
        "Dexlo without the screen: list, search, export and add to a catalog file, and find its duplicates.");
    app.footer(std::string(kExitStatusText));
    app.require_subcommand(1);
    std::vector<Defined> defined;
    for (const Subcommand& s : Subcommands()) {
        CLI::App* sub = app.add_subcommand(std::string(s.name), std::string(s.summary));
        defined.push_back({&s, sub, s.define(*sub)});
    }
    return defined;
}

int RunVerb(const Subcommand& subcommand, CliRun& run, std::ostream& out, std::ostream& err) {
    const std::string verb(subcommand.name);
    std::string error;
    if (subcommand.startsMachine && !plat::StartScreenlessMachine(error)) {
        err << "dexlo " << verb << ": " << error << "\n";
        return ExitCode(CliStatus::Usage);
    }
    Session session;  // the settings the screen starts with, then DEXLO.DEF over them
    if (subcommand.startsMachine) (void)ReadDefaults(session.Settings, session.Settings.DefFile);
    StdoutSink rows;
    CliContext context{session, rows, out, err};
    const CliStatus status = run(context);
    session.LeaveToExit();
    return ExitCode(status);
}

int Run(int argc, char** argv, std::ostream& out, std::ostream& err, std::string& verb) {
    CLI::App app("", "dexlo");
    std::vector<Defined> defined = Describe(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        CLI::App* sub = app.get_subcommands().empty() ? &app : app.get_subcommands().front();
        out << sub->help(sub == &app ? "" : "dexlo");
        return ExitCode(CliStatus::Done);
    } catch (const CLI::ParseError& e) {
        const std::string verbShown = plat::Printable(argv[1]);
        err << "dexlo " << verbShown << ": " << plat::Printable(OptionErrorText(e)) << " (see dexlo help " << verbShown
            << ")\n";
        return ExitCode(CliStatus::Usage);
    }
    Defined& chosen =
        *std::find_if(defined.begin(), defined.end(), [](const Defined& d) { return d.parser->parsed(); });
    verb = chosen.subcommand->name;
    // Memory the system refuses ends the subcommand with its own message; what it was
    // writing is dropped on the way out (a save's temporary file goes with its handle).
    try {
        return RunVerb(*chosen.subcommand, chosen.run, out, err);
    } catch (const std::bad_alloc&) {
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
