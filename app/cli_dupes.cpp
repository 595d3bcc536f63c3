// dexlo dupes CATALOG [--by KEY] [--volume LABEL [--unique]]: files and members of the
// whole catalog grouped by name (and size, and date), largest groups first.
#include "app/cli_dupes.h"

#include <CLI/CLI.hpp>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "app/candidate_rows.h"
#include "app/catalog_rows.h"
#include "app/cli_catalog_file.h"
#include "app/cli_options.h"
#include "app/group_row_writer.h"
#include "catalog/catalog_node.h"
#include "platform/base/cp437.h"
#include "platform/base/printable_text.h"
#include "platform/system/standard_output.h"
#include "platform/terminal/signals.h"
#include "ui/toolkit.h"

namespace {

// A table the compiler lays out: a map would be built at start-up in writable storage.
constexpr std::pair<std::string_view, DuplicateKey> kKeys[] = {{"name", DuplicateKey::Name},
                                                               {"name,size", DuplicateKey::NameSize},
                                                               {"name,size,date", DuplicateKey::NameSizeDate}};

DuplicateKey KeyNamed(std::string_view text) {
    for (const auto& [name, key] : kKeys)
        if (name == text) return key;
    return DuplicateKey::NameSize;  // the option lets only the names above through
}

// Files and members; not subdirectories, nor the directories an archive lists.
bool IsFile(std::uint8_t attr, double size) { return (attr & kDirAttr) == 0 && size >= 0; }

std::uint64_t SizeOf(double size) {
    constexpr double kBeyond = 18446744073709551616.0;  // 2^64
    return size >= kBeyond ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(size);
}

std::string LabelKey(std::string_view cp437) { return std::string(UpperCase(cp437).view()); }

}  // namespace

CliRun DefineDupes(CLI::App& sub) {
    auto options = std::make_shared<DupesOptions>();
    sub.add_option("CATALOG", options->catalog, "the catalog file (- for the standard input)")->required();
    AddChoiceOption(
        sub, "--by", {"name", "name,size", "name,size,date"},
        [options](const std::string& text) { options->by = KeyNamed(text); },
        "what copies share: name, name,size (the default) or name,size,date");
    CLI::Option* volume = sub.add_option_function<std::string>(
        "--volume", [options](const std::string& text) { options->volume = text; },
        "only the groups that hold a file of the volume LABEL");
    volume->type_name("LABEL");
    sub.add_flag("--unique", options->unique, "instead, the files of LABEL that no other volume holds")->needs(volume);
    AddFormatOption(sub, options->format)->description("output format (default tsv)");
    return [options](CliContext& c) { return RunDupes(*options, c.rows, c.err); };
}

CliStatus RunDupes(const DupesOptions& options, OutputSink& out, std::ostream& err) {
    const std::string wanted = options.volume ? LabelKey(plat::Utf8ToCp437(*options.volume)) : std::string();
    std::optional<std::uint32_t> chosen;
    std::map<std::string, std::uint32_t> volumes;  // one number for volumes of one label
    std::uint32_t volume = 0;
    DuplicateGroups groups(options.by);
    CandidateRows candidates;
    // One pass over the file: the grouping's keys and each file's compact record; no
    // row is made until the groups are known.
    RowVisitor visitor;
    visitor.containers = true;
    visitor.wanted = [&](const CatalogLine& entry, const RowNames& names) {
        const EntryFields& f = entry.Fields();
        const auto attr = static_cast<std::uint8_t>(f.attr & 0xFF);
        if (IsFile(attr, f.size)) {
            groups.AddFile(entry.name.view(), SizeOf(f.size), static_cast<std::uint16_t>(f.date & 0xFFFF),
                           names.longName);
            candidates.AddFile(f.size, attr, entry.comment, names.longName, names.ownPath);
        }
        return false;
    };
    visitor.visit = [&](const RowText& row) {
        if (row.kind == NodeKind::Volume) {
            const std::string label = LabelKey(row.volume);
            volume = volumes.try_emplace(label, static_cast<std::uint32_t>(volumes.size())).first->second;
            if (options.volume && label == wanted) chosen = volume;
            candidates.EnterVolume(row.volume);
        } else {
            groups.EnterDirectory(volume, row.directory);
            candidates.EnterDirectory(row.longPath);
        }
        return true;
    };
    const CatalogLoad load = ReadCatalogFileRows(options.catalog, visitor);
    // Groups are known only at the end of the file: a damaged one gives none.
    if (load.status != CliStatus::Done) {
        err << "dexlo dupes: " << load.message << "\n";
        return load.status;
    }
    if (plat::StopRequested()) return CliStatus::Done;  // the caller ends by the signal
    // A mistyped label must not read as "no file of it is held only there".
    if (options.volume && !chosen) {
        err << "dexlo dupes: " << plat::Printable(options.catalog) << ": no volume " << plat::Printable(*options.volume)
            << "\n";
        return CliStatus::Usage;
    }
    DuplicateSelection selection = EveryGroup{};
    if (chosen) selection = options.unique ? DuplicateSelection(UniqueToVolume{*chosen}) : GroupsWithVolume{*chosen};
    GroupRowWriter writer(out, options.format);
    groups.Visit(selection, [&](const DuplicateFile& file) {
        return !plat::StopRequested() && writer.Put(file.group, candidates.Row(file, groups.Path(file.directory)));
    });
    if (int error = writer.Finish(); error != 0) {
        err << "dexlo dupes: write error: " << plat::ErrorText(error) << "\n";
        return CliStatus::Usage;
    }
    return writer.Rows() > 0 ? CliStatus::Done : CliStatus::NothingFound;
}
