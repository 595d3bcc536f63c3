// dexlo find CATALOG [criteria]: the entries of the whole catalog that meet every
// criterion given. Masks read as the View's Find reads them, matching the whole name
// or comment: a name mask folded as DOS folds names, a comment mask upper-cased; a name
// mask also matches the long name, and a path or volume mask the long forms, folded by
// Unicode (reader/long_mask.h).
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "app/cli_byte_size.h"
#include "app/cli_commands.h"
#include "app/cli_options.h"
#include "app/cli_row_command.h"
#include "platform/base/cp437.h"
#include "reader/long_mask.h"
#include "reader/masks.h"
#include "reader/name_mask.h"
#include "ui/toolkit.h"

namespace {

struct Criteria {
    Str80 name, comment;
    const FindOptions& options;
    NameMask nameMask{name.view()};  // the name mask folded once, for every entry
    LongMask longName{options.nameMask}, path{options.pathMask}, volume{options.volumeMask};
};

// The entry's DOS path or its long path matches the path mask.
bool PathMeets(const CatalogLine& e, const RowNames& n, const LongMask& mask) {
    const std::string name = plat::Cp437ToUtf8(e.name.view());
    auto joined = [](std::string dir, std::string_view last) {
        if (dir.empty() || dir.back() != '\\') dir += '\\';
        return dir.append(last);
    };
    if (mask.Matches(joined(plat::Cp437ToUtf8(n.directory), name))) return true;
    const std::string_view tail = !n.ownPath.empty() ? n.ownPath : !n.longName.empty() ? n.longName : name;
    return mask.Matches(joined(std::string(n.longDirectory), tail));
}

bool Meets(const CatalogLine& e, const RowNames& n, const Criteria& c) {
    if (!c.name.empty() && !c.nameMask.Matches(e.name.view()) &&
        (n.longName.empty() || !c.longName.Matches(n.longName)))
        return false;
    if (!c.volume.Empty() && !c.volume.Matches(plat::Cp437ToUtf8(n.label))) return false;
    if (!c.path.Empty() && !PathMeets(e, n, c.path)) return false;
    if (!c.comment.empty() && !WildMatch(UpperCase(e.comment).view(), c.comment.view())) return false;
    // The numbers only for the options that ask for them.
    const FindOptions& o = c.options;
    if (o.minSize || o.maxSize) {
        const double size = e.Fields().size;
        if (size < 0) return false;  // a subdirectory has no size
        if (o.minSize && size < *o.minSize) return false;
        if (o.maxSize && size > *o.maxSize) return false;
    }
    if (o.after || o.before) {
        const std::optional<CliDate> date = DecodeDosDate(static_cast<std::uint16_t>(e.Fields().date & 0xFFFF));
        if (!date) return false;
        if (o.after && *date < *o.after) return false;
        if (o.before && *date > *o.before) return false;
    }
    return true;
}

}  // namespace

CliStatus RunFind(const FindOptions& options, OutputSink& out, std::ostream& err) {
    const Criteria criteria{UpperCase(plat::Utf8ToCp437(options.nameMask)),
                            UpperCase(plat::Utf8ToCp437(options.commentMask)), options};
    RowCommand command{"find", options.catalog, options.format, false, {}};
    command.wanted = [&criteria](const CatalogLine& e, const RowNames& n) { return Meets(e, n, criteria); };
    return RunRowCommand(command, out, err);
}

CliRun DefineFind(CLI::App& sub) {
    struct Given {
        FindOptions options;
        std::string badSize;  // the size option whose value is no size, if any
    };
    auto g = std::make_shared<Given>();
    FindOptions& o = g->options;
    sub.add_option("CATALOG", o.catalog, "the catalog file (- for the standard input)")->required();
    sub.add_option("--name", o.nameMask, "a file-name mask (*.TXT)")->type_name("MASK");
    sub.add_option("--comment", o.commentMask, "a comment mask (*GAME*)")->type_name("MASK");
    sub.add_option("--path", o.pathMask, "a mask for the DOS or long path (*\\Saga*\\*.txt; * crosses \\)")
        ->type_name("MASK");
    sub.add_option("--volume", o.volumeMask, "a mask for the volume labels (DISK*)")->type_name("MASK");
    AddByteSizeOption(sub, "--min-size", o.minSize, g->badSize, "at least N bytes");
    AddByteSizeOption(sub, "--max-size", o.maxSize, g->badSize, "at most N bytes");
    AddDateOption(sub, "--after", o.after, "dated on or after DATE");
    AddDateOption(sub, "--before", o.before, "dated on or before DATE");
    AddFormatOption(sub, o.format);
    return [g](CliContext& c) {
        if (!g->badSize.empty()) {
            c.err << "dexlo find: " << g->badSize << ": " << kByteSizeNeeded << "\n";
            return CliStatus::Usage;
        }
        return RunFind(g->options, c.rows, c.err);
    };
}
