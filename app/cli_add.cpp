// dexlo add CATALOG SOURCE...: each source is mounted as drive A: in turn and read as
// one volume by the Update screen's own reading code, on a console without keys; the
// questions that screen asks (a label for an unlabelled disk, update or relabel on a
// clash) are answered by the options. The catalog file is written once, after the
// last source, and only when every source could be read.
#include <algorithm>
#include <ostream>
#include <string>

#include "app/cli_add_progress.h"
#include "app/cli_catalog_file.h"
#include "app/cli_commands.h"
#include "app/cli_console.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "reader/descriptions.h"
#include "reader/reader.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

constexpr char kSourceDrive = 'A';

std::int64_t CountEntries(const CatalogNode& volume) {
    std::int64_t n = 0;
    for (const CatalogNode* dir = volume.Child(); dir != nullptr; dir = dir->Next())
        for (const CatalogNode* e = dir->Child(); e != nullptr; e = e->Next()) ++n;
    return n;
}

std::string Shown(std::string_view label) {
    if (!label.empty() && label.back() == ':') label.remove_suffix(1);
    return plat::Cp437ToUtf8(label);
}

// What one source gave: read into the catalog, or not.
struct SourceOutcome {
    bool read = false;
    std::string label;  // UTF-8, without ":"
    std::int64_t entries = 0;
    std::string note;  // a relabel on a clash
};

class VolumeAdder {
public:
    VolumeAdder(const AddOptions& options, AddProgress& progress) : options_(options), progress_(progress) {}

    SourceOutcome Add(const std::string& source) {
        current_ = source;
        SourceOutcome outcome;
        std::string error;
        plat::dos::UnmountDrive(kSourceDrive);
        if (!plat::dos::MountDriveSpec(std::string(1, kSourceDrive) + "=" + source, error)) {
            Say(error);
            return outcome;
        }
        CatalogNode* volume = NewNode();
        const Str80 drive(std::string_view(&kSourceDrive, 1));
        // The bar counts the files as they are read, not only when a volume ends: a
        // directory's entries join the tree only once it has been read whole, so the
        // nodes made so far are counted.
        auto* console = dynamic_cast<ScreenlessConsole*>(&plat::CurrentConsole());
        const std::int64_t before = NodeArena::Live();
        if (console != nullptr)
            console->Watch(
                [&] { progress_.Counting(source, std::max<std::int64_t>(0, NodeArena::Live() - before - 1)); });
        const VolumeRead read = ReadVolume(volume, drive);
        if (console != nullptr) console->Watch(nullptr);
        if (!read.Read) {
            DeleteSubtree(volume);
            return outcome;
        }
        const bool unlabelled = !read.Label;
        if (!options_.label.empty()) {
            volume->Name = UpperCase(plat::Utf8ToCp437(options_.label) + ":");
        } else if (unlabelled) {
            volume->Name = GenerateLabel();
        }
        if (FindChild(volume->Name.view(), Catalog.Root) != nullptr) {
            if (options_.update) {
                UpdateVolume(volume);
            } else {
                std::string was = Shown(volume->Name.view());
                volume->Name = GenerateLabel();
                outcome.note = was + " is in the catalog already: added as " + Shown(volume->Name.view());
            }
        }
        if (options_.descriptions) TakeDescriptions(volume, std::string(1, kSourceDrive) + ":\\");
        if (options_.writeLabels && (unlabelled || !options_.label.empty())) WriteLabel(volume->Name.view());
        PrefixPaths(volume);
        InsertChild(volume, Catalog.Root);
        Catalog.Modified = true;
        outcome.read = true;
        outcome.label = Shown(volume->Name.view());
        outcome.entries = CountEntries(*volume);
        return outcome;
    }

    // A message the reading code showed, for the source being read.
    void Say(const std::string& message) { progress_.Say("dexlo add: " + current_ + ": " + message); }

private:
    const AddOptions& options_;
    AddProgress& progress_;
    std::string current_;
};

}  // namespace

CliStatus RunAdd(const AddOptions& options, std::ostream&, std::ostream& err) {
    if (!options.label.empty()) {
        if (options.sources.size() != 1) {
            err << "dexlo add: --label names the volume of a single source\n";
            return CliStatus::Usage;
        }
        std::string label = plat::Utf8ToCp437(options.label);
        if (label.size() > 11 || !LabelValid(label)) {
            err << "dexlo add: --label: at most 11 characters, none of . \\ ? * / + [ ] ; : \" < > | = or blank\n";
            return CliStatus::Usage;
        }
    }
    CatalogLoad load = LoadCatalogFile(Catalog, options.catalog, true);
    if (load.status != CliStatus::Done) {
        err << "dexlo add: " << load.message << "\n";
        return load.status;
    }
    const AddProgressStyle style = options.quiet         ? AddProgressStyle::Quiet
                                   : options.progressBar ? AddProgressStyle::Bar
                                                         : AddProgressStyle::Lines;
    AddProgress progress(style, options.sources.size(), err);
    VolumeAdder adder(options, progress);
    SetMessageListener([&adder](std::string_view m) { adder.Say(plat::Cp437ToUtf8(m)); });
    ResetReaderState();
    bool allRead = true;
    for (std::size_t i = 0; i < options.sources.size(); ++i) {
        progress.Reading(i + 1, options.sources[i]);
        SourceOutcome o = adder.Add(options.sources[i]);
        allRead = allRead && o.read;
        if (!o.note.empty()) adder.Say(o.note);
        if (o.read) progress.Read(i + 1, options.sources[i], o.label, o.entries);
    }
    progress.Finish();
    plat::dos::UnmountDrive(kSourceDrive);
    if (!allRead) {
        err << "dexlo add: not every source could be read; " << options.catalog << " is left as it was\n";
        return CliStatus::Damaged;
    }
    if (std::string error = SaveCatalogFile(Catalog, options.catalog); !error.empty()) {
        err << "dexlo add: " << error << "\n";
        return CliStatus::Usage;
    }
    return CliStatus::Done;
}
