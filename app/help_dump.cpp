/*
 * Defines the screen's options and each subcommand on CLI11 apps made for the purpose, then reads
 * the definitions back as JSON; no command line is parsed. Describe turns one app into its options
 * and operands, Usage makes the usage line from those operands, and HelpDump puts both under the
 * screen and under each subcommand. An option added to a definition thus appears in the dump with
 * no change here.
 */
#include "app/help_dump.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/cli_subcommand.h"
#include "app/screen_options.h"

namespace {

// Both start as empty arrays because a default json value is null, and an app without operands
// would be dumped as null instead of [].
struct Described {
    nlohmann::json options = nlohmann::json::array();
    nlohmann::json operands = nlohmann::json::array();
};

// The options of app in the order added (hidden ones left out), and its operands.
Described Describe(const CLI::App& app) {
    Described d;
    for (const CLI::Option* o : app.get_options()) {
        if (o->get_group().empty()) continue;
        // An option with no dashed name is an operand; one that has both forms is listed with the
        // options.
        if (!o->nonpositional()) {
            d.operands.push_back({{"name", o->get_name()},
                                  {"text", o->get_description()},
                                  {"required", o->get_required()},
                                  {"many", o->get_items_expected_max() > 1}});
            continue;
        }
        std::vector<std::string> names;
        for (const std::string& s : o->get_snames()) names.push_back("-" + s);
        for (const std::string& l : o->get_lnames()) names.push_back("--" + l);
        std::string value;
        // A type size of 0 is CLI11's mark of a flag, which takes no value, so value stays empty.
        // Otherwise the option's own text, where set, goes before the type name.
        if (o->get_type_size() != 0) value = o->get_option_text().empty() ? o->get_type_name() : o->get_option_text();
        std::vector<std::string> choices;
        if (value.find('|') != std::string::npos) {
            // Cuts value at the bars: "csv|json" gives "csv" with at = 4, then "json" with at = 9,
            // past the size of 8. The <= lets a bar at the very end yield an empty last choice.
            for (std::size_t at = 0; at <= value.size();) {
                const std::size_t bar = std::min(value.find('|', at), value.size());
                choices.push_back(value.substr(at, bar - at));
                at = bar + 1;
            }
        }
        d.options.push_back({{"names", names}, {"value", value}, {"text", o->get_description()}, {"choices", choices}});
    }
    return d;
}

// A required operand stands bare and an optional one in brackets, with the dots inside them:
// "[OPTIONS] CATALOG [FILE...]".
std::string Usage(const nlohmann::json& operands) {
    std::string usage = "[OPTIONS]";
    for (const nlohmann::json& o : operands) {
        std::string name = o["name"].get<std::string>() + (o["many"].get<bool>() ? "..." : "");
        usage += " " + (o["required"].get<bool>() ? name : "[" + name + "]");
    }
    return usage;
}

}  // namespace

std::string HelpDump() {
    CLI::App screen("", "dexlo");
    ScreenOptions options;
    std::vector<std::string> operands;
    DescribeScreen(screen, options, operands);
    const Described s = Describe(screen);
    nlohmann::json dump = {
        {"version", DEXLO_VERSION},
        {"what", "a full-screen disk cataloguer, and its subcommands for scripts"},
        {"description",
         "Dexlo keeps a catalog of disks, directory trees and the archives on them, full-screen in an 80 x 25 "
         "terminal."},
        {"subcommandsDescription",
         "Without the screen, its subcommands list, search, export and add to a catalog file, and find its "
         "duplicates."},
        {"screen", {{"usage", Usage(s.operands)}, {"options", s.options}, {"operands", s.operands}}},
        {"subcommands", nlohmann::json::array()}};
    CLI::App root("", "dexlo");
    for (const Subcommand& sub : Subcommands()) {
        CLI::App* app = root.add_subcommand(std::string(sub.name), std::string(sub.summary));
        (void)sub.define(*app);
        const Described d = Describe(*app);
        dump["subcommands"].push_back({{"name", sub.name},
                                       {"summary", sub.summary},
                                       {"usage", Usage(d.operands)},
                                       {"options", d.options},
                                       {"operands", d.operands}});
    }
    // Indented by one space. The objects' keys come out sorted by name, as nlohmann::json keeps
    // them, while the arrays keep the order of the definitions.
    return dump.dump(1) + "\n";
}
