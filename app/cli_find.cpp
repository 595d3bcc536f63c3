// dexlo find CATALOG [criteria]: the entries of the whole catalog that meet every
// criterion given. Masks read as the View's Find reads them, matching the whole name
// or comment: a name mask folded as DOS folds names, a comment mask upper-cased.
#include <ostream>

#include "app/cli_catalog_file.h"
#include "app/cli_commands.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/cp437.h"
#include "reader/masks.h"
#include "reader/name_mask.h"
#include "ui/toolkit.h"

namespace {

struct Criteria {
    Str80 name, comment;
    const FindOptions& options;
};

bool Meets(const CatalogNode& e, const Criteria& c) {
    if (!c.name.empty() && !NameMatches(e.Name.view(), c.name.view())) return false;
    if (!c.comment.empty() && !WildMatch(UpperCase(e.Comment()).view(), c.comment.view())) return false;
    const FindOptions& o = c.options;
    if (o.minSize || o.maxSize) {
        if (e.Size < 0) return false;  // a subdirectory has no size
        if (o.minSize && e.Size < *o.minSize) return false;
        if (o.maxSize && e.Size > *o.maxSize) return false;
    }
    if (o.after || o.before) {
        const std::optional<CliDate> date = DecodeDosDate(e.Date);
        if (!date) return false;
        if (o.after && *date < *o.after) return false;
        if (o.before && *date > *o.before) return false;
    }
    return true;
}

}  // namespace

CliStatus RunFind(const FindOptions& options, std::ostream& out, std::ostream& err) {
    CatalogLoad load = LoadCatalogFile(Catalog, options.catalog, false);
    if (load.status != CliStatus::Done) {
        err << "dexlo find: " << load.message << "\n";
        return load.status;
    }
    const Criteria criteria{UpperCase(plat::Utf8ToCp437(options.nameMask)),
                            UpperCase(plat::Utf8ToCp437(options.commentMask)), options};
    RowWriter writer(out, options.format, false);
    VisitRows(
        Catalog.Root, true, [&](const CatalogNode& e) { return Meets(e, criteria); },
        [&](const CliRow& row) { writer.Write(row); });
    return writer.Rows() > 0 ? CliStatus::Done : CliStatus::NothingFound;
}
