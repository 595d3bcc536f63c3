// For the image fuzzers: every call the program makes on a drive, over its whole tree
// (bounded, since a damaged tree may point back up), reading every file. As the scan
// does, a directory whose identity was met before is not entered again.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/dos_api/drive.h"

namespace fuzz {

inline void ReadFile(plat::Drive& d, const plat::DirPath& dir, const plat::DirEntry& e) {
    std::unique_ptr<plat::FileHandle> h;
    if (Failed(d.Open(dir, e.name.view(), plat::dos::FileMode::Read, h))) return;
    std::uint64_t size = 0;
    (void)h->Size(size);
    char buf[4096];
    // The end, where the archive readers look first, then the start.
    for (std::uint64_t at : {size > sizeof buf ? size - sizeof buf : 0, std::uint64_t{0}}) {
        std::uint32_t got = 0;
        if (Failed(h->Seek(at)) || Failed(h->Read(buf, sizeof buf, got))) break;
    }
    (void)h->Close();
}

using ReadDirs = std::set<plat::dos::DirIdentity>;

inline void Walk(plat::Drive& d, const plat::DirPath& dir, int& dirs, ReadDirs& read) {
    if (dir.size() > 8 || ++dirs > 64) return;
    if (std::optional<plat::dos::DirIdentity> id = d.Identity(dir); id && !read.insert(*id).second) return;
    std::vector<plat::DirEntry> entries;
    (void)d.List(dir, entries);
    for (const plat::DirEntry& e : entries) {
        if (e.name == "." || e.name == "..") continue;
        plat::DirEntry found;
        (void)d.Lookup(dir, e.name.view(), found);
        if (e.attr & plat::dos::attr::Directory) {
            plat::DirPath next = dir;
            next.push_back(e.name);
            if (d.CanEnter(next)) Walk(d, next, dirs, read);
        } else {
            ReadFile(d, dir, e);
        }
    }
}

inline void Exercise(plat::Drive& d) {
    (void)d.Ready();
    plat::dos::DiskFreeInfo info;
    (void)d.DiskFree(info);
    Str11 label;
    bool found = false;
    (void)d.GetLabel(label, found);
    int dirs = 0;
    ReadDirs read;
    Walk(d, {}, dirs, read);
    (void)d.SetLabel("FUZZ LABEL");
}

}  // namespace fuzz
