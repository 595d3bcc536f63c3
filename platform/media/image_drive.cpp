/*
 * Passes drive calls on to a second drive built over the volume the image file holds. Unless the
 * watch mode is FirstLook, the file is checked at each call against the stamp of the last probe: a
 * match reuses the built drive, a mismatch opens and probes the file again. Stamp, probe result
 * and built drive are replaced together, so the calls need no set order.
 */
#include "platform/media/image_drive.h"

#include "platform/media/medium_probe.h"
#include "platform/media/sibling_file.h"

namespace plat {

// The pointer stays owned by medium_ and is good only until a later call drops or replaces that
// drive.
Drive* ImageDrive::Medium(dos::Result& code) {
    // The medium probed last, while its file is as it was: one stat, not an open. A
    // read of a volume asks here at every call to the drive (but for a drive that
    // takes its file as it was at the first look).
    if (probed_ && (watch_ == ImageWatch::FirstLook || fat::HostImageUnchanged(path_, stamp_))) {
        // A failed probe is remembered too: an unchanged file that held no medium gives the same
        // code again without being reopened.
        code = probeResult_;
        return medium_.get();
    }
    std::unique_ptr<fat::ImageIo> file;
    fat::ImageStamp stamp;
    if (dos::Result r = fat::OpenHostImage(path_, file, &stamp); Failed(r)) {
        // Forgetting the probe makes the next call try the file again, even under FirstLook, so an
        // image that turns up later is found.
        probed_ = false;
        medium_.reset();
        code = r;
        return nullptr;
    }
    // With an equal stamp the earlier drive stays and the newly opened file is let go.
    if (!probed_ || !(stamp == stamp_)) {
        medium_.reset();
        stamp_ = stamp;
        probed_ = true;
        fat::Medium m;
        const std::string& path = path_;
        probeResult_ = fat::ProbeMedium(std::move(file), partition_, m,
                                        [&path](std::string_view name) { return OpenSiblingFile(path, name); });
        if (!Failed(probeResult_)) probeResult_ = fat::OpenMediumDrive(std::move(m), medium_);
    }
    code = probeResult_;
    return medium_.get();
}

template <typename Call>
dos::Result ImageDrive::OnMedium(Call call) {
    dos::Result code = dos::Result::Ok;
    Drive* m = Medium(code);
    return m ? call(*m) : code;
}

dos::Result ImageDrive::Ready() {
    dos::Result code = dos::Result::Ok;
    Medium(code);
    return code;
}

dos::Result ImageDrive::Lookup(const DirPath& dir, std::string_view name, DirEntry& found) {
    return OnMedium([&](Drive& m) { return m.Lookup(dir, name, found); });
}

bool ImageDrive::CanEnter(const DirPath& dir) {
    // The answer is a bool, so the code of a missing medium is dropped.
    dos::Result code = dos::Result::Ok;
    Drive* m = Medium(code);
    return m != nullptr && m->CanEnter(dir);
}

dos::Result ImageDrive::List(const DirPath& dir, std::vector<DirEntry>& out,
                             std::optional<std::uint64_t>* failedSector) {
    // Cleared before the medium is sought, so a failure there leaves no entries of an earlier
    // listing.
    out.clear();
    return OnMedium([&](Drive& m) { return m.List(dir, out, failedSector); });
}

dos::Result ImageDrive::Open(const DirPath& dir, std::string_view name, dos::FileMode mode,
                             std::unique_ptr<FileHandle>& out) {
    return OnMedium([&](Drive& m) { return m.Open(dir, name, mode, out); });
}

dos::Result ImageDrive::Create(const DirPath& dir, std::string_view name, std::unique_ptr<FileHandle>& out) {
    return OnMedium([&](Drive& m) { return m.Create(dir, name, out); });
}

dos::Result ImageDrive::DiskFree(dos::DiskFreeInfo& info) {
    return OnMedium([&](Drive& m) { return m.DiskFree(info); });
}

dos::Result ImageDrive::GetLabel(Str11& label, bool& found) {
    found = false;
    return OnMedium([&](Drive& m) { return m.GetLabel(label, found); });
}

dos::Result ImageDrive::SetLabel(std::string_view label11) {
    return OnMedium([&](Drive& m) { return m.SetLabel(label11); });
}

std::optional<dos::DirIdentity> ImageDrive::Identity(const DirPath& dir) {
    dos::Result code = dos::Result::Ok;
    Drive* m = Medium(code);
    return m != nullptr ? m->Identity(dir) : std::nullopt;
}

}  // namespace plat
