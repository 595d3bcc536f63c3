// dexlo dupes CATALOG [--by KEY] [--volume LABEL [--unique]]: files and members of the
// whole catalog grouped by name (and size, and date), largest groups first.
#include "app/cli_dupes.h"

#include <CLI/CLI.hpp>
#include <limits>
#include <map>
#include <ostream>
#include <vector>

#include "app/catalog_rows.h"
#include "app/cli_catalog_file.h"
#include "app/group_row_writer.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/cp437.h"
#include "ui/toolkit.h"

namespace {

const std::map<std::string, DuplicateKey> kKeys = {{"name", DuplicateKey::Name},
                                                   {"name,size", DuplicateKey::NameSize},
                                                   {"name,size,date", DuplicateKey::NameSizeDate}};

// Files and members; not subdirectories, nor the directories an archive lists.
bool IsFile(const CatalogNode& entry) { return (entry.Attr & kDirAttr) == 0 && entry.Size >= 0; }

std::uint64_t SizeOf(const CatalogNode& file) {
    constexpr double kBeyond = 18446744073709551616.0;  // 2^64
    return file.Size >= kBeyond ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(file.Size);
}

std::string LabelKey(std::string_view cp437) { return std::string(UpperCase(cp437).view()); }

}  // namespace

void AddDupesCommand(CLI::App& app, DupesOptions& options) {
    CLI::App* dupes = app.add_subcommand("dupes", "the files and members the catalog holds more than once, in groups");
    dupes->add_option("CATALOG", options.catalog, "the catalog file")->required();
    dupes
        ->add_option_function<std::string>(
            "--by", [&options](const std::string& text) { options.by = kKeys.at(text); },
            "what copies share: name, name,size (the default) or name,size,date")
        ->check(CLI::IsMember({"name", "name,size", "name,size,date"}))
        ->option_text("KEY");
    CLI::Option* volume = dupes->add_option_function<std::string>(
        "--volume", [&options](const std::string& text) { options.volume = text; },
        "only the groups that hold a file of the volume LABEL");
    volume->type_name("LABEL");
    dupes->add_flag("--unique", options.unique, "instead, the files of LABEL that no other volume holds")
        ->needs(volume);
    dupes
        ->add_option_function<std::string>(
            "--format", [&options](const std::string& text) { options.format = *ParseCliFormat(text); },
            "output format (default tsv)")
        ->check(CLI::IsMember({"tsv", "csv", "json"}))
        ->option_text("tsv|csv|json");
}

CliStatus RunDupes(const DupesOptions& options, std::ostream& out, std::ostream& err) {
    CatalogLoad load = LoadCatalogFile(Catalog, options.catalog, false);
    if (load.status != CliStatus::Done) {
        err << "dexlo dupes: " << load.message << "\n";
        return load.status;
    }
    const std::string wanted = options.volume ? LabelKey(plat::Utf8ToCp437(*options.volume)) : std::string();
    std::optional<std::uint32_t> chosen;
    std::map<std::string, std::uint32_t> volumes;  // one number for volumes of one label
    DuplicateGroups groups(options.by);
    std::vector<const CatalogNode*> files;
    for (const CatalogNode* volume = Catalog.Root->Child(); volume != nullptr; volume = volume->Next()) {
        const std::string label = LabelKey(Label(*volume));
        const std::uint32_t number =
            volumes.try_emplace(label, static_cast<std::uint32_t>(volumes.size())).first->second;
        if (options.volume && label == wanted) chosen = number;
        for (const CatalogNode* dir = volume->Child(); dir != nullptr; dir = dir->Next()) {
            groups.EnterDirectory(number, CommentText(dir));
            for (const CatalogNode* entry = dir->Child(); entry != nullptr; entry = entry->Next()) {
                if (!IsFile(*entry)) continue;
                groups.AddFile(entry->Name.view(), SizeOf(*entry), entry->Date);
                files.push_back(entry);
            }
        }
    }
    // A mistyped label must not read as "no file of it is held only there".
    if (options.volume && !chosen) {
        err << "dexlo dupes: " << options.catalog << ": no volume " << *options.volume << "\n";
        return CliStatus::Usage;
    }
    DuplicateSelection selection = EveryGroup{};
    if (chosen) selection = options.unique ? DuplicateSelection(UniqueToVolume{*chosen}) : GroupsWithVolume{*chosen};
    GroupRowWriter writer(out, options.format);
    groups.Visit(selection, [&](std::uint32_t group, std::uint32_t file) {
        if (out) writer.Write(group, EntryRowOf(*files[file]));
    });
    writer.Flush();
    return writer.Rows() > 0 ? CliStatus::Done : CliStatus::NothingFound;
}
