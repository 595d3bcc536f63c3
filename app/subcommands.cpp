// The table of subcommands, and what is made from it alone: the overview, the names,
// the typo check. (Dispatch and --help: app/cli_dispatch.cpp.)
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <memory>
#include <ostream>

#include "app/cli_commands.h"
#include "app/cli_dupes.h"
#include "app/cli_subcommand.h"
#include "platform/base/printable_text.h"

namespace {

// Declared ahead because the table refers to it, while its body needs the finished table.
CliRun DefineHelp(CLI::App& sub);

// The order here is the order of the names and of the overview, and it settles ties in
// MeantSubcommand.
constexpr Subcommand kSubcommands[] = {
    {"list", "one line per entry of the catalog, or of the volumes VOLUME-MASK matches", DefineList},
    {"find", "the entries of the whole catalog that meet every criterion given", DefineFind},
    {"export", "every node of the catalog, volumes and directories included", DefineExport},
    {"add", "read each SOURCE (disk image, IMAGE:N partition, directory) as one volume", DefineAdd},
    {"dupes", "the files and members the catalog holds more than once, in groups", DefineDupes},
    {"help", "describe a subcommand", DefineHelp, false},
};

CliRun DefineHelp(CLI::App& sub) {
    // CLI11 fills this string while parsing, after DefineHelp has returned. The returned closure
    // then holds its only owner, so it must be kept until parsing is done.
    auto topic = std::make_shared<std::string>();
    sub.add_option("SUBCOMMAND", *topic, "a subcommand (" + SubcommandNames() + ")");
    // The subcommand must already hang on its parent here, or the closure would keep a null root.
    CLI::App* root = sub.get_parent();
    return [topic, root](CliContext& c) {
        if (topic->empty()) {
            c.out << SubcommandOverview();
            return CliStatus::Done;
        }
        // Looked up in the table first, because get_subcommand throws on a name it does not know.
        if (FindSubcommand(*topic) == nullptr) {
            c.err << "dexlo help: no subcommand " << plat::Printable(*topic) << "\n";
            return CliStatus::Usage;
        }
        c.out << root->get_subcommand(*topic)->help("dexlo");
        return CliStatus::Done;
    };
}

// Edits from a to b, a swap of two neighbours counting as one; stops counting past 3.
std::size_t Edits(std::string_view a, std::string_view b) {
    constexpr std::size_t kRoom = 16;
    // The table has room for lengths 0 to 15. A longer word gets 3, which MeantSubcommand already
    // counts as too far.
    if (a.size() >= kRoom || b.size() >= kRoom) return 3;
    // d[i][j] is the cost of turning the first i characters of a into the first j of b; row 0 and
    // column 0 stand for the empty prefix.
    std::array<std::array<std::size_t, kRoom>, kRoom> d{};
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // For "lsit" and "list" this applies at i = j = 3: "si" against "is" costs d[1][1] + 1
            // = 1, and the matching "t" keeps the total at 1. Without it the swap would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

const Subcommand* FindSubcommand(std::string_view name) {
    for (const Subcommand& s : kSubcommands)
        if (s.name == name) return &s;
    return nullptr;
}

std::optional<std::string_view> MeantSubcommand(std::string_view word) {
    // A word with a dot or a slash is left to be a file name, and an exact name is no mistake.
    if (word.empty() || word.find_first_of("./\\") != std::string_view::npos || FindSubcommand(word)) return {};
    const Subcommand* best = nullptr;
    // Starting at 3 admits names one or two edits away. The strict comparison below keeps the
    // earlier table entry on a tie.
    std::size_t fewest = 3;
    for (const Subcommand& s : kSubcommands) {
        const std::size_t edits = Edits(word, s.name);
        if (edits < fewest) {
            fewest = edits;
            best = &s;
        }
    }
    if (best == nullptr) return {};
    return best->name;
}

std::string SubcommandNames() {
    std::string names;
    for (const Subcommand& s : kSubcommands) {
        // Gives "list|find|export|add|dupes". The help topic "help" is still accepted, since
        // FindSubcommand searches the whole table.
        if (s.name == "help") continue;
        if (!names.empty()) names += '|';
        names += s.name;
    }
    return names;
}

std::string SubcommandOverview() {
    std::string text =
        "Usage: dexlo SUBCOMMAND CATALOG [OPTIONS]...\n"
        "\n"
        "Dexlo without the screen: list, search, export and add to a catalog file, and find\n"
        "its duplicates.\n"
        "\n"
        "Subcommands:\n";
    for (const Subcommand& s : kSubcommands) {
        std::string line = "  " + std::string(s.name);
        // Pads the name to a fixed column, but also cuts: with the two leading blanks, a name of
        // more than eight letters would lose its end.
        line.resize(10, ' ');
        text += line + std::string(s.summary) + "\n";
    }
    text +=
        "\n"
        "dexlo help SUBCOMMAND (or dexlo SUBCOMMAND --help) tells its operands and options;\n"
        "dexlo --help tells the screen's.\n"
        "\n";
    text += kExitStatusText;
    return text + "\n";
}
