// dexlo add CATALOG SOURCE...: each source is mounted as drive A: in turn and read as
// one volume by the Update screen's own reading code, with no console; the questions
// that screen asks (a label for an unlabelled disk, update or relabel on a clash) are
// answered by the options (AddAnswers). The catalog file is written once, after the
// last source, with every volume that could be read: one bad source does not cost
// the others. A source not read whole (not at all, or in part) is named with why and
// gives status 3; --all-or-nothing writes nothing unless every source was read whole.
#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/cli_add_answers.h"
#include "app/cli_add_progress.h"
#include "app/cli_add_read_progress.h"
#include "app/cli_catalog_file.h"
#include "app/cli_catalog_lock.h"
#include "app/cli_commands.h"
#include "app/session.h"
#include "archive/archive_kind.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog/owned_subtree.h"
#include "catalog/volume_source.h"
#include "platform/base/cp437.h"
#include "platform/base/printable_text.h"
#include "platform/dos_api/dos.h"
#include "platform/host/host_dir_table.h"
#include "platform/host/source_stamp.h"
#include "platform/terminal/signals.h"
#include "reader/reader.h"
#include "reader/volume_questions.h"
#include "ui/toolkit.h"

namespace {

constexpr char kSourceDrive = 'A';

// Whether the host name alone shows that the short name names no archive kind: an
// extension of one to three letters and digits after a name is the short name's
// extension too, upper-cased, in a kept name and in an alias alike, and the kinds go by
// extension. The short name itself takes a read of the whole directory, once per source.
bool PlainlyNoArchive(std::string_view hostPath) {
    const std::string_view name = hostPath.substr(hostPath.find_last_of('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name[0] == '.') return false;
    const std::string_view ext = name.substr(dot + 1);
    if (ext.empty() || ext.size() > 3) return false;
    std::string probe = "X.";
    for (const char c : ext) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
        probe += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return arch::ArchiveKindOf(probe) == nullptr;
}

// The short name of the archive a source is, when it is a host file of an archive kind.
std::optional<Str12> ArchiveSourceName(const std::string& source) {
    if (PlainlyNoArchive(source)) return std::nullopt;
    std::optional<Str12> name = plat::HostFileShortName(source);
    if (!name || arch::ArchiveKindOf(name->view()) == nullptr) return std::nullopt;
    return name;
}

std::string ParentDirectory(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::int64_t CountEntries(const CatalogNode& volume) {
    std::int64_t n = 0;
    for (const CatalogNode* dir = volume.Child(); dir != nullptr; dir = dir->Next())
        for (const CatalogNode* e = dir->Child(); e != nullptr; e = e->Next()) ++n;
    return n;
}

// A volume read from its source, not yet in the catalog: what depends on the catalog
// (its label, an update, the labels written) is done under the catalog's lock.
struct ReadSource {
    std::size_t index = 0;  // the source's number, from 1
    std::string source;
    OwnedSubtree volume;                     // until placed
    VolumeLabel label;                       // the volume's own
    bool rootDamaged = false;                // its root was read only in part
    std::vector<ReadFault> faults;           // the parts not read
    std::optional<plat::SourceStamp> stamp;  // none for a source not on the host as such
    std::int64_t readAt = 0;
};

enum class GoneVolumes { Count, Keep, Remove };

// What placing one volume gave.
struct Placed {
    std::string label;  // UTF-8, without ":"
    std::int64_t entries = 0;
    std::string note;  // a relabel on a clash
    bool placed = false;
};

class VolumeAdder {
public:
    VolumeAdder(Session& session, const AddOptions& options, AddProgress& progress)
        : session_(session), options_(options), progress_(progress) {}

    // Reads source as one volume, kept for Place; false when it could not be read at
    // all, after saying why.
    bool Read(std::size_t index, const std::string& source) {
        // An archive is read from its directory, mounted in its place.
        const std::optional<Str12> archive = ArchiveSourceName(source);
        const std::optional<plat::SourceStamp> stamp = plat::StampOfSource(source);
        const std::int64_t readAt = plat::UnixTimeNow();
        if (!Mount(source, archive ? ParentDirectory(source) : source)) return false;
        OwnedSubtree volume = NewOwnedNode();
        AddReadProgress report(progress_, plat::Printable(source), source);
        VolumeRead read;
        plat::dos::Dir root;
        if (plat::dos::Result r = plat::dos::OpenDir(SourceRoot(), root); Failed(r)) {
            // A path that is missing, unreadable or no medium is named by its own fault.
            if (std::optional<std::string> why = SourceFaultText(plat::SourceFaultOf(source))) {
                Say(*why);
                return false;
            }
            report.DiskError(r);
        } else {
            read = archive ? ReadArchiveSource(session_.Reader, root, archive->view(), volume.get(), report)
                           : ReadVolume(session_.Reader, root, volume.get(), report);
        }
        if (report.Stopped()) return false;  // nothing more is said after a signal
        if (!read.Read) {
            for (const ReadFault& fault : report.TakeFaults()) Say(fault.what);
            return false;
        }
        read_.push_back({index, source, std::move(volume), read.Label, session_.Reader.RootDamaged, report.TakeFaults(),
                         stamp, readAt});
        return true;
    }

    // Some volume read was not read whole.
    bool AnyInPart() const {
        return std::any_of(read_.begin(), read_.end(), [](const ReadSource& r) { return !r.faults.empty(); });
    }

    std::size_t Count() const { return read_.size(); }
    const ReadSource& Source(std::size_t i) const { return read_[i]; }

    // Puts the i-th volume read into the catalog, as the Update screen would have.
    Placed Place(std::size_t i) {
        ReadSource& r = read_[i];
        current_ = r.source;
        CatalogNode* volume = r.volume.get();
        Placed placed;
        const bool unlabelled = !r.label;
        if (!options_.label.empty()) {
            volume->Name = UpperCase(plat::Utf8ToCp437(options_.label) + ":");
            r.label = Str80(volume->Name.view().substr(0, volume->Name.size() - 1));
        }
        // A root read only in part is not written to.
        const bool wantLabel = options_.writeLabels && (unlabelled || !options_.label.empty());
        if (wantLabel && r.rootDamaged) Say(std::string(kLabelRootDamaged));
        const bool writeLabel = wantLabel && !r.rootDamaged;
        // Descriptions and labels need the source in its drive again.
        // An archive's image is never written to; its folder is not the volume.
        const bool archive = ArchiveSourceName(r.source).has_value();
        const bool mounted = (options_.descriptions || writeLabel) && !archive && Mount(r.source, r.source);
        std::optional<std::string_view> descriptionsRoot;
        const std::string root = SourceRoot();
        if (mounted && options_.descriptions) descriptionsRoot = root;
        AddAnswers answers(session_.Reader, options_.update || (options_.sync && TakesVolumeOver(r)));
        // add never gives up; memory short of the reserve leaves the volume out.
        if (!PlaceVolume(session_.Reader, volume, r.label, answers, descriptionsRoot)) return placed;
        (void)r.volume.release();  // the catalog's now
        if (r.stamp) RecordSource(volume, {r.source, *r.stamp, r.readAt});
        if (mounted && writeLabel) {
            plat::dos::Dir source;  // stays empty for a drive not ready, whose write then fails
            (void)plat::dos::OpenDir(root, source);
            if (std::optional<std::string_view> failed = WriteLabel(source, volume->Name.view()))
                Say(std::string(*failed));
        }
        placed.note = answers.Note();
        placed.label = ShownLabel(volume->Name.view());
        placed.entries = CountEntries(*volume);
        placed.placed = true;
        // Named once the volume has the label the catalog gives it.
        for (const ReadFault& fault : r.faults) Say(FaultText(placed.label, fault));
        return placed;
    }

    // With --sync, a source whose image has not changed since its volume was read from
    // it, said on its per-volume line: it is not read.
    bool Unchanged(std::size_t index, const std::string& source) {
        const std::optional<plat::SourceStamp> stamp = plat::StampOfSource(source);
        const CatalogNode* holder = stamp ? VolumeOfSource(*stamp) : nullptr;
        if (holder == nullptr || !::Unchanged(SourceOf(holder)->stamp, *stamp)) return false;
        progress_.Unchanged(index, plat::Printable(source), ShownLabel(holder->Name.view()));
        matched_.insert(holder->Name.str());
        return true;
    }

    // The volumes whose recorded sources are gone: each named (kept or removed), or
    // only counted. Only one whose source's directory is still there is removed (a
    // disk not mounted removes nothing). The number that Remove takes out.
    int Gone(GoneVolumes what) {
        int removable = 0;
        CatalogNode* next = nullptr;
        for (CatalogNode* v = session_.Catalog.Root->Child(); v != nullptr; v = next) {
            next = v->Next();
            const std::optional<VolumeSource> source = SourceOf(v);
            if (!source || matched_.count(v->Name.str()) != 0 || plat::StampOfSource(source->stamp.real)) continue;
            const bool prunable = plat::HostDirectoryExists(ParentDirectory(source->stamp.real));
            removable += prunable ? 1 : 0;
            if (what == GoneVolumes::Count) continue;
            const bool removed = what == GoneVolumes::Remove && prunable;
            progress_.Say("dexlo add: " + ShownLabel(v->Name.view()) + ": its source " +
                          plat::Printable(source->given) + " is gone; " + (removed ? "removed" : "kept"));
            if (removed) {
                DeleteVolume(session_.Catalog, v);
                session_.Catalog.Modified = true;
            }
        }
        return removable;
    }

    // Finds the recorded sources of the catalog as it was just read, for VolumeOfSource.
    void IndexSources() {
        byId_.clear();
        byPath_.clear();
        for (const CatalogNode* v = session_.Catalog.Root->Child(); v != nullptr; v = v->Next())
            if (const std::optional<VolumeSource> source = SourceOf(v)) {
                byId_.emplace(std::pair(source->stamp.dev, source->stamp.ino), v);
                byPath_.emplace(source->stamp.real, v);
            }
    }

    // The volume of the catalog read from the source with stamp (by device and inode,
    // else by real path); none.
    const CatalogNode* VolumeOfSource(const plat::SourceStamp& stamp) const {
        if (auto at = byId_.find(std::pair(stamp.dev, stamp.ino)); at != byId_.end()) return at->second;
        if (auto at = byPath_.find(stamp.real); at != byPath_.end()) return at->second;
        return nullptr;
    }

    // The volume is replaced: it is no source's any more.
    void Unindex(const CatalogNode* volume) {
        std::erase_if(byId_, [volume](const auto& e) { return e.second == volume; });
        std::erase_if(byPath_, [volume](const auto& e) { return e.second == volume; });
    }

    // With --sync, whether the volume read from r replaces one of the catalog: the one
    // its source was read into before, which gives it its label; else, once, the one
    // without a record whose label is the source's own.
    bool TakesVolumeOver(ReadSource& r) {
        CatalogNode* volume = r.volume.get();
        if (const CatalogNode* holder = r.stamp ? VolumeOfSource(*r.stamp) : nullptr) {
            volume->Name = holder->Name;
            r.label = Str80(volume->Name.view().substr(0, volume->Name.size() - 1));
            matched_.insert(holder->Name.str());
            Unindex(holder);
            return true;
        }
        if (!r.label) {
            Say("no record of this source in the catalog: read as a new volume");
            return false;
        }
        const CatalogNode* same = FindChild(volume->Name.view(), session_.Catalog.Root);
        return same != nullptr && !SourceOf(same);
    }

    // A message the reading code showed, for the source being read.
    void Say(const std::string& message) { progress_.Say("dexlo add: " + plat::Printable(current_) + ": " + message); }

private:
    static std::string SourceRoot() { return std::string(1, kSourceDrive) + ":\\"; }

    bool Mount(const std::string& source, const std::string& path) {
        current_ = source;
        std::string error;
        plat::dos::UnmountDrive(kSourceDrive);
        // A source is read once, from start to end: its image's file is not looked at
        // again at each call to the drive.
        if (!plat::dos::MountDriveSpec(std::string(1, kSourceDrive) + "=" + path, error, plat::ImageWatch::FirstLook)) {
            Say(error);
            return false;
        }
        return true;
    }

    Session& session_;
    const AddOptions& options_;
    AddProgress& progress_;
    std::string current_;
    std::vector<ReadSource> read_;
    std::unordered_set<std::string> matched_;  // the volumes of sources given, by name
    std::map<std::pair<std::uint64_t, std::uint64_t>, const CatalogNode*> byId_;
    std::unordered_map<std::string, const CatalogNode*> byPath_;
};

}  // namespace

CliStatus RunAdd(Session& session, const AddOptions& options, std::ostream&, std::ostream& err) {
    const std::string catalogShown = plat::Printable(options.catalog);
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
    // The sources are read before the catalog is locked, so that another writer waits
    // only for the catalog's own work.
    NewCatalog(session.Catalog, options.catalog.substr(0, 80));
    const AddProgressStyle style = options.quiet         ? AddProgressStyle::Quiet
                                   : options.progressBar ? AddProgressStyle::Bar
                                                         : AddProgressStyle::Lines;
    AddProgress progress(style, options.sources.size(), err);
    VolumeAdder adder(session, options, progress);
    ResetReaderState(session.Reader);
    bool allRead = true;
    // --sync first reads the catalog's records, without its lock, to leave unchanged
    // images unread; what it replaces is settled again under the lock.
    std::size_t unchanged = 0;
    if (options.sync) {
        CatalogLoad before = LoadCatalogFile(session.Catalog, options.catalog, true);
        if (before.status != CliStatus::Done) {
            err << "dexlo add: " << before.message << "\n";
            return before.status;
        }
        adder.IndexSources();
    }
    // A signal stops add at the next volume, or in the load or the save; the caller
    // then ends the program by it, with the catalog file as it was.
    for (std::size_t i = 0; i < options.sources.size() && !plat::StopRequested(); ++i) {
        if (options.sync && adder.Unchanged(i + 1, options.sources[i])) {
            ++unchanged;
            continue;
        }
        progress.Reading(i + 1, plat::Printable(options.sources[i]));
        allRead = adder.Read(i + 1, options.sources[i]) && allRead;
    }
    plat::dos::UnmountDrive(kSourceDrive);
    if (plat::StopRequested()) return CliStatus::Done;
    bool whole = allRead && !adder.AnyInPart();
    // Nothing to write: every source unchanged (or unreadable), none gone to remove.
    if (options.sync && adder.Count() == 0 && unchanged > 0 && (!options.allOrNothing || whole) &&
        (!options.prune || adder.Gone(GoneVolumes::Count) == 0)) {
        (void)adder.Gone(GoneVolumes::Keep);
        progress.Finish();
        return whole ? CliStatus::Done : CliStatus::Damaged;
    }
    if ((adder.Count() == 0 && unchanged == 0) || (options.allOrNothing && !whole)) {
        progress.Finish();
        err << "dexlo add: " << (adder.Count() == 0 ? "no source could be read" : "not every source was read whole")
            << "; " << catalogShown << " is left as it was\n";
        return CliStatus::Damaged;
    }

    plat::FileLock lock = CatalogLockOf(options.catalog, "dexlo add");
    if (CliStatus locked = TakeCatalogLock(lock, catalogShown, options.noWait, progress); locked != CliStatus::Done)
        return locked;
    if (plat::StopRequested()) return CliStatus::Done;
    CatalogLoad load = LoadCatalogFile(session.Catalog, options.catalog, true);
    if (load.status != CliStatus::Done) {
        progress.Finish();
        err << "dexlo add: " << load.message << "\n";
        return load.status;
    }
    if (!load.notice.empty()) err << "dexlo add: " << load.notice << "\n";
    adder.IndexSources();
    if (plat::StopRequested()) return CliStatus::Done;
    for (std::size_t i = 0; i < adder.Count(); ++i) {
        Placed placed = adder.Place(i);
        if (!placed.note.empty()) adder.Say(placed.note);
        if (!placed.placed) {
            whole = false;  // memory ran short: said by the reading code
            continue;
        }
        const ReadSource& read = adder.Source(i);
        progress.Read(read.index, plat::Printable(read.source), placed.label, placed.entries);
    }
    if (options.sync) (void)adder.Gone(options.prune ? GoneVolumes::Remove : GoneVolumes::Keep);
    plat::dos::UnmountDrive(kSourceDrive);
    progress.Finish();
    if (std::string error = SaveCatalogFile(session.Catalog, options.catalog); !error.empty()) {
        if (plat::StopRequested()) return CliStatus::Done;
        progress.Saved(false);
        err << "dexlo add: " << error << "\n";
        return CliStatus::Usage;
    }
    progress.Saved(true);
    return whole ? CliStatus::Done : CliStatus::Damaged;
}
