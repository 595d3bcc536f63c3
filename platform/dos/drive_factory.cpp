// Picks the kind of drive by what its host path is. A path that does not exist yet is
// looked at again each time the drive is asked whether it is ready, so a directory or
// image that appears later (a mount, a copied image) is used as what it then is.
#include <sys/stat.h>

#include <optional>

#include "platform/dos_api/drive.h"
#include "platform/media/image_drive.h"

namespace plat {
namespace {

// stat follows symbolic links, so a link whose target is gone counts as missing here.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Sets decided to whether stat found the path. Only a directory gives a host drive; a file and a
// missing path both give an image drive, so decided tells the caller whether that choice is final.
std::unique_ptr<Drive> MakeByKind(const std::string& hostPath, bool& decided, ImageWatch watch) {
    struct stat st {};
    decided = stat(hostPath.c_str(), &st) == 0;
    if (decided && S_ISDIR(st.st_mode)) return MakeHostDrive(hostPath);
    return MakeImageDrive(hostPath, std::nullopt, watch);
}

// Stands in for a drive whose path was missing when it was mounted. Ready is the one call that may
// replace inner_; the others go straight to the drive chosen last, so a path that has appeared is
// noticed only through Ready.
class ProbingDrive final : public Drive {
public:
    ProbingDrive(std::string path, ImageWatch watch) : path_(std::move(path)), watch_(watch) {
        inner_ = MakeByKind(path_, decided_, watch_);
    }

    dos::Result Ready() override {
        // Once the path has been found, decided_ stays true and the same inner drive is kept,
        // along with any state it holds.
        if (!decided_) inner_ = MakeByKind(path_, decided_, watch_);
        return inner_->Ready();
    }
    dos::Result Lookup(const DirPath& d, std::string_view n, DirEntry& f) override { return inner_->Lookup(d, n, f); }
    bool CanEnter(const DirPath& d) override { return inner_->CanEnter(d); }
    bool CanPass(const DirPath& d) override { return inner_->CanPass(d); }
    dos::Result List(const DirPath& d, std::vector<DirEntry>& o, std::optional<std::uint64_t>* at = nullptr) override {
        return inner_->List(d, o, at);
    }
    dos::Result Open(const DirPath& d, std::string_view n, dos::FileMode m, std::unique_ptr<FileHandle>& o) override {
        return inner_->Open(d, n, m, o);
    }
    dos::Result Create(const DirPath& d, std::string_view n, std::unique_ptr<FileHandle>& o) override {
        return inner_->Create(d, n, o);
    }
    dos::Result DiskFree(dos::DiskFreeInfo& i) override { return inner_->DiskFree(i); }
    dos::Result GetLabel(Str11& l, bool& f) override { return inner_->GetLabel(l, f); }
    dos::Result SetLabel(std::string_view l) override { return inner_->SetLabel(l); }
    bool HostDir(const DirPath& d, std::string& o) override { return inner_->HostDir(d, o); }
    void Hold(const DirPath& d) override { inner_->Hold(d); }
    std::optional<dos::DirIdentity> Identity(const DirPath& d) override { return inner_->Identity(d); }

private:
    std::string path_;
    ImageWatch watch_;
    bool decided_ = false;
    std::unique_ptr<Drive> inner_;
};

}  // namespace

// Splits "disk.img:2" into the image "disk.img" and partition 2. image is written only on success.
std::optional<int> TrailingPartition(const std::string& path, std::string& image) {
    std::size_t colon = path.rfind(':');
    // The length compared includes the colon, so one to three digits fit: ":128" passes, ":1024"
    // does not. This also keeps n at 999 or below.
    if (colon == std::string::npos || colon == 0 || colon + 1 == path.size() || path.size() - colon > 4) {
        return std::nullopt;
    }
    int n = 0;
    for (std::size_t i = colon + 1; i < path.size(); ++i) {
        if (path[i] < '0' || path[i] > '9') return std::nullopt;
        n = n * 10 + (path[i] - '0');
    }
    if (n < 1) return std::nullopt;
    image = path.substr(0, colon);
    return n;
}

std::unique_ptr<Drive> MakeImageDrive(const std::string& imagePath, std::optional<int> partition, ImageWatch watch) {
    return std::make_unique<ImageDrive>(imagePath, partition, watch);
}

std::unique_ptr<Drive> MakeDrive(const std::string& hostPath, ImageWatch watch) {
    std::string image;
    // The whole path is tried first, so an existing file really named "disk.img:2" is opened as
    // itself, not as partition 2 of "disk.img".
    if (!Exists(hostPath)) {
        if (std::optional<int> n = TrailingPartition(hostPath, image)) return MakeImageDrive(image, n, watch);
    }
    bool decided = false;
    std::unique_ptr<Drive> d = MakeByKind(hostPath, decided, watch);
    if (decided) return d;
    return std::make_unique<ProbingDrive>(hostPath, watch);
}

}  // namespace plat
