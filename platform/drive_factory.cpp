// Picks the kind of drive by what its host path is. A path that does not exist yet is
// looked at again each time the drive is asked whether it is ready, so a directory or
// image that appears later (a mount, a copied image) is used as what it then is.
#include <sys/stat.h>

#include "platform/drive.h"

namespace plat {
namespace {

std::unique_ptr<Drive> MakeByKind(const std::string& hostPath, bool& decided) {
    struct stat st {};
    decided = stat(hostPath.c_str(), &st) == 0;
    if (decided && S_ISDIR(st.st_mode)) return MakeHostDrive(hostPath);
    return MakeFatDrive(hostPath);
}

class ProbingDrive final : public Drive {
public:
    explicit ProbingDrive(std::string path) : path_(std::move(path)) { inner_ = MakeByKind(path_, decided_); }

    int Ready() override {
        if (!decided_) inner_ = MakeByKind(path_, decided_);
        return inner_->Ready();
    }
    int Lookup(const DirPath& d, std::string_view n, DirEntry& f) override { return inner_->Lookup(d, n, f); }
    bool CanEnter(const DirPath& d) override { return inner_->CanEnter(d); }
    int List(const DirPath& d, std::vector<DirEntry>& o) override { return inner_->List(d, o); }
    int Open(const DirPath& d, std::string_view n, dos::FileMode m, std::unique_ptr<FileHandle>& o) override {
        return inner_->Open(d, n, m, o);
    }
    int Create(const DirPath& d, std::string_view n, std::unique_ptr<FileHandle>& o) override {
        return inner_->Create(d, n, o);
    }
    int DiskFree(dos::DiskFreeInfo& i) override { return inner_->DiskFree(i); }
    int GetLabel(Str11& l, bool& f) override { return inner_->GetLabel(l, f); }
    int SetLabel(std::string_view l) override { return inner_->SetLabel(l); }
    bool HostDir(const DirPath& d, std::string& o) override { return inner_->HostDir(d, o); }

private:
    std::string path_;
    bool decided_ = false;
    std::unique_ptr<Drive> inner_;
};

}  // namespace

std::unique_ptr<Drive> MakeDrive(const std::string& hostPath) {
    bool decided = false;
    std::unique_ptr<Drive> d = MakeByKind(hostPath, decided);
    if (decided) return d;
    return std::make_unique<ProbingDrive>(hostPath);
}

}  // namespace plat
