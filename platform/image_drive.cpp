/*
 * Presents an image file as a drive by passing each operation to a FAT or ISO drive built from the
 * file's contents. Every operation first goes through Medium, which opens the file, compares its
 * stamp with the last one and probes again only when it differs. When there is no medium, the code
 * from opening or probing becomes the result.
 */
#include "platform/image_drive.h"

#include "platform/fat_drive.h"
#include "platform/iso_drive.h"
#include "platform/medium_probe.h"

namespace plat {

Drive* ImageDrive::Medium(int& code) {
    std::unique_ptr<fat::ImageIo> file;
    fat::ImageStamp stamp;
    if (int r = fat::OpenHostImage(path_, file, &stamp)) {
        // Forces a new probe once the file opens again, even if its stamp is unchanged.
        probed_ = false;
        medium_.reset();
        code = r;
        return nullptr;
    }
    if (!probed_ || !(stamp == stamp_)) {
        medium_.reset();
        stamp_ = stamp;
        // Set before the outcome is known, so a failed probe is remembered too and its code
        // repeated until the stamp changes.
        probed_ = true;
        fat::Medium m;
        probeResult_ = fat::ProbeMedium(std::move(file), partition_, m);
        if (probeResult_ == 0) {
            probeResult_ = m.kind == fat::MediumKind::Iso ? OpenIsoMedium(std::move(m.io), medium_)
                                                          : OpenFatMedium(std::move(m.io), medium_);
        }
    }
    code = probeResult_;
    // medium_ keeps ownership, and a later call may reset it, so the pointer is for immediate use
    // only.
    return medium_.get();
}

int ImageDrive::Ready() {
    int code = 0;
    Medium(code);
    return code;
}

int ImageDrive::Lookup(const DirPath& dir, std::string_view name, DirEntry& found) {
    int code = 0;
    Drive* m = Medium(code);
    return m ? m->Lookup(dir, name, found) : code;
}

// There is no code to return here, so a missing medium simply reads as a directory that can't be
// entered.
bool ImageDrive::CanEnter(const DirPath& dir) {
    int code = 0;
    Drive* m = Medium(code);
    return m && m->CanEnter(dir);
}

int ImageDrive::List(const DirPath& dir, std::vector<DirEntry>& out) {
    // Cleared first so that a missing medium leaves no entries from an earlier listing.
    out.clear();
    int code = 0;
    Drive* m = Medium(code);
    return m ? m->List(dir, out) : code;
}

int ImageDrive::Open(const DirPath& dir, std::string_view name, dos::FileMode mode,
                     std::unique_ptr<FileHandle>& out) {
    int code = 0;
    Drive* m = Medium(code);
    return m ? m->Open(dir, name, mode, out) : code;
}

int ImageDrive::Create(const DirPath& dir, std::string_view name, std::unique_ptr<FileHandle>& out) {
    int code = 0;
    Drive* m = Medium(code);
    return m ? m->Create(dir, name, out) : code;
}

int ImageDrive::DiskFree(dos::DiskFreeInfo& info) {
    int code = 0;
    Drive* m = Medium(code);
    return m ? m->DiskFree(info) : code;
}

int ImageDrive::GetLabel(Str11& label, bool& found) {
    found = false;
    int code = 0;
    Drive* m = Medium(code);
    return m ? m->GetLabel(label, found) : code;
}

int ImageDrive::SetLabel(std::string_view label11) {
    int code = 0;
    Drive* m = Medium(code);
    return m ? m->SetLabel(label11) : code;
}

}  // namespace plat
