/*
 * Reads a catalog file into a tree or row by row, and saves a tree back, turning each outcome into
 * a status or a text for the user. Both reads open the file, add its companion if there is one,
 * run the reader and let Judge word the result; only the row read takes "-" as the standard input.
 * A read stopped by a signal returns the same empty CatalogLoad as one that ended well, so a
 * caller must ask for the stop itself before it relies on the result.
 */
#include "app/cli_catalog_file.h"

#include <memory>

#include "app/cli_error_text.h"

#include "catalog/catalog_node.h"
#include "catalog/catalog_reader.h"
#include "catalog/catalog_save.h"
#include "catalog/catalog_state.h"
#include "catalog/companion_file.h"
#include "catalog/companion_open.h"
#include "catalog/file_handle_stream.h"
#include "platform/base/printable_text.h"
#include "platform/dos_api/dos.h"
#include "platform/host/file_lock.h"
#include "platform/host/host_file.h"
#include "platform/system/standard_output.h"
#include "platform/terminal/signals.h"

namespace {

// A subcommand's read or write stops at the node where a signal asked it to.
class StopOnSignal final : public Progress {
public:
    bool Stopped() override { return plat::StopRequested(); }
};

// What a read that did not end well tells its user; empty when it did.
struct ReadEnd {
    // The defaults describe a read that ended well, for which Judge returns an empty CatalogLoad.
    plat::dos::Result code = plat::dos::Result::Ok;
    bool lowMemory = false, cutShort = false, whole = true;
    std::int64_t line = 0;
};
CatalogLoad Judge(const std::string& path, const ReadEnd& r) {
    const std::string shown = plat::Printable(path);
    std::string where = shown + ": line " + std::to_string(r.line) + ": ";
    if (r.code == plat::dos::Result::BadNumber) return {CliStatus::Damaged, where + "improper numeric format"};
    if (Failed(r.code)) return {CliStatus::Damaged, where + "cannot be read (" + ResultText(r.code) + ")"};
    if (r.lowMemory) return {CliStatus::Damaged, shown + ": not enough memory to read this catalog (DEXLO_HEAP)"};
    if (r.cutShort) return {CliStatus::Damaged, where + "the catalog is cut short"};
    if (!r.whole) return {CliStatus::Damaged, where + "the catalog is cut short or damaged"};
    return {};
}

// Opens path for reading; a status other than Done when it cannot be.
CatalogLoad Open(const std::string& path, bool missingIsEmpty, std::unique_ptr<plat::FileHandle>& file) {
    using plat::dos::Result;
    const Result opened = plat::OpenHostFile(path, plat::dos::FileMode::Read, false, file);
    if (opened == Result::FileNotFound || opened == Result::PathNotFound) {
        // The status is good but file stays null. Callers therefore test file, not the status, and
        // return this as a finished load with nothing read.
        if (missingIsEmpty) return {};
        return {CliStatus::Usage, plat::Printable(path) + ": " + ResultText(opened)};
    }
    if (Failed(opened))
        return {CliStatus::Damaged, plat::Printable(path) + ": cannot be read (" + ResultText(opened) + ")"};
    return {};
}

// The standard input as the catalog file ("-"): a stream, with no companion.
class StdinSource final : public CatalogByteSource {
public:
    plat::dos::Result Read(char* buf, std::size_t max, std::size_t& got) override {
        // The result can say only ReadError, so the system's error number is kept for
        // ReadStdinRows to put into words.
        error_ = plat::ReadStdin(buf, max, got);
        return error_ == 0 ? plat::dos::Result::Ok : plat::dos::Result::ReadError;
    }
    int Error() const { return error_; }

private:
    int error_ = 0;
};

constexpr std::string_view kStdinName = "standard input";

CatalogLoad ReadStdinRows(const RowVisitor& visitor) {
    StdinSource source;
    const RowsRead r = ReadCatalogRows(source, visitor);
    // The stop is asked before the errors, because a signal can break off a wait for input and
    // leave what looks like a failed or short read.
    if (r.stopped || r.cancelled || plat::StopRequested()) return {};
    // Comes before Judge, which would know only the general ReadError and not the system's reason.
    if (source.Error() != 0)
        return {CliStatus::Damaged, std::string(kStdinName) + ": line " + std::to_string(r.line) +
                                        ": cannot be read (" + plat::ErrorText(source.Error()) + ")"};
    return Judge(std::string(kStdinName), {r.code, false, r.cutShort, r.whole, r.line});
}

}  // namespace

// Links are followed here as they are when a catalog is read, so a save through a link names the
// companion of the same real file.
std::optional<std::string> CompanionOfCatalogFile(const std::string& path) {
    if (path == "-") return std::nullopt;
    return companion::CompanionPathOf(plat::FollowLinks(path));
}

CatalogLoad LoadCatalogFile(CatalogState& catalog, const std::string& path, bool missingIsEmpty) {
    // Runs before the open, so it has taken effect even when the file is missing or cannot be
    // read. The name passed is the first 80 bytes of the path, or all of a shorter one.
    NewCatalog(catalog, path.substr(0, 80));
    std::unique_ptr<plat::FileHandle> file;
    if (CatalogLoad opened = Open(path, missingIsEmpty, file); file == nullptr) return opened;
    HandleSource source(*file);
    StopOnSignal progress;
    catalog.Volumes.Forget();
    catalog.VolumesByName.Forget();
    OpenedCompanion opened;
    if (path != "-") opened = OpenCompanionOf(plat::FollowLinks(path));
    // The reader is built on companionSource, and that on opened.file. Locals are destroyed in
    // reverse order, so this order of declaration keeps each alive as long as what is built on it.
    std::optional<HandleSource> companionSource;
    std::optional<companion::Reader> companion;
    if (opened.file) companion.emplace(companionSource.emplace(*opened.file));
    ReadResult r = ReadCatalogText(source, catalog.Root, progress, companion ? &*companion : nullptr);
    (void)file->Close();
    // The tree may hold only part of the file here, though the result looks good; saving it would
    // lose the rest.
    if (r.stopped) return {};
    CatalogLoad load = Judge(path, {r.code, r.lowMemory, r.cutShort, r.whole, r.line});
    // The notice is set beside the status and does not change it, so a damaged catalog can carry
    // one too. A value of 0 means no difference to tell.
    if (r.companionDiffersFrom > 0)
        load.notice = companion::DiffersNotice(plat::Printable(opened.name), r.companionDiffersFrom);
    return load;
}

CatalogLoad ReadCatalogFileRows(const std::string& path, const RowVisitor& visitor) {
    if (path == "-") return ReadStdinRows(visitor);
    std::unique_ptr<plat::FileHandle> file;
    if (CatalogLoad opened = Open(path, false, file); file == nullptr) return opened;
    HandleSource source(*file);
    OpenedCompanion opened;
    if (path != "-") opened = OpenCompanionOf(plat::FollowLinks(path));
    std::optional<HandleSource> companionSource;
    std::optional<companion::Reader> companion;
    if (opened.file) companion.emplace(companionSource.emplace(*opened.file));
    RowsRead r = ReadCatalogRows(source, visitor, companion ? &*companion : nullptr);
    (void)file->Close();
    // A read ended early by a signal or as cancelled is not judged, since the tests for a short
    // catalog suit only a read that ran on to its end.
    if (r.stopped || r.cancelled) return {};
    CatalogLoad load = Judge(path, {r.code, false, r.cutShort, r.whole, r.line});
    if (r.companionDiffersFrom > 0)
        load.notice = companion::DiffersNotice(plat::Printable(opened.name), r.companionDiffersFrom);
    return load;
}

// Returns an empty string on success, otherwise the whole message. SaveCatalog gets the way to
// replace the file as a callable, and no companion path when path is "-".
std::string SaveCatalogFile(const CatalogState& catalog, const std::string& path) {
    StopOnSignal progress;
    const SaveResult saved = SaveCatalog(
        catalog.Root, [&](auto& out) { return plat::ReplaceHostFile(path, out); }, CompanionOfCatalogFile(path),
        progress);
    // Asked before Saved, so that a stop is not told as a write error.
    if (saved.stopped) return plat::Printable(path) + ": stopped; the old file is kept";
    if (!saved.Saved())
        return plat::Printable(path) + ": cannot be written (" + ResultText(saved.code) + "); the old file is kept";
    return {};
}
