// dexlo list CATALOG [VOLUME-MASK]: every entry of the volumes the mask matches.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "app/cli_commands.h"
#include "app/cli_options.h"
#include "app/cli_row_command.h"
#include "platform/base/cp437.h"
#include "reader/masks.h"
#include "ui/toolkit.h"

CliStatus RunList(const ListOptions& options, OutputSink& out, std::ostream& err) {
    // Mask and label are both put in upper case before they are compared, so the case typed does
    // not matter.
    const Str80 mask = UpperCase(plat::Utf8ToCp437(options.volumeMask));
    RowCommand command{"list", options.catalog, options.format, false, {}};
    // With no mask, wanted stays empty and no label is tested. The lambda holds mask by reference,
    // which works because RunRowCommand has returned before this frame ends.
    if (!mask.empty()) {
        // The label changes once a volume: its match is kept until then.
        command.wanted = [&mask, label = std::string(), matches = false](const CatalogLine&,
                                                                         const RowNames& names) mutable {
            const std::string_view now = names.label;
            if (now != label) {
                label = now;
                matches = WildMatch(UpperCase(now).view(), mask.view());
            }
            return matches;
        };
    }
    return RunRowCommand(command, out, err);
}

CliRun DefineList(CLI::App& sub) {
    // CLI11 writes into these fields when it parses, after this function has returned. The
    // returned run shares ownership, so the options live as long as it does.
    auto o = std::make_shared<ListOptions>();
    sub.add_option("CATALOG", o->catalog, "the catalog file (- for the standard input)")->required();
    sub.add_option("VOLUME-MASK", o->volumeMask, "a mask for the volume labels (DISK*)");
    AddFormatOption(sub, o->format);
    return [o](CliContext& c) { return RunList(*o, c.rows, c.err); };
}
