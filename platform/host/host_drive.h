// A drive over a host directory: short names, attributes, dates, sizes, free space
// and the label of the device whose root the directory is.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/dos_api/drive.h"

namespace plat {

class HostDrive final : public Drive {
public:
    explicit HostDrive(std::string root);

    dos::Result Ready() override;
    dos::Result Lookup(const DirPath& dir, std::string_view name, DirEntry& found) override;
    bool CanEnter(const DirPath& dir) override;
    bool CanPass(const DirPath& dir) override;
    // One stat, not one a name, in a folder of thousands (add's archive sources).
    dos::Result ListNamed(const DirPath& dir, std::string_view name, std::vector<DirEntry>& out,
                          std::optional<std::uint64_t>* failedSector) override;
    dos::Result List(const DirPath& dir, std::vector<DirEntry>& out,
                     std::optional<std::uint64_t>* failedSector = nullptr) override;
    dos::Result Open(const DirPath& dir, std::string_view name, dos::FileMode mode,
                     std::unique_ptr<FileHandle>& out) override;
    dos::Result Create(const DirPath& dir, std::string_view name, std::unique_ptr<FileHandle>& out) override;
    dos::Result DiskFree(dos::DiskFreeInfo& info) override;
    dos::Result GetLabel(Str11& label, bool& found) override;
    dos::Result SetLabel(std::string_view label11) override;
    std::optional<dos::DirIdentity> Identity(const DirPath& dir) override;
    bool HostDir(const DirPath& dir, std::string& out) override;
    void Hold(const DirPath& dir) override;

    // The directory path of a host directory given by its host names relative to the
    // root ("home/user"), its names pinned to the aliases it gives them (Hold). Ok, or 3
    // when a part is missing or cannot be entered.
    dos::Result DirPathOfHost(std::string_view rel, DirPath& out);

private:
    // CanEnter, or CanPass when pseudo is true.
    bool MayUse(const DirPath& dir, bool pseudo);
    // The host path of dir. Ok, 3 (a part is gone), 152.
    dos::Result HostPathOf(const DirPath& dir, std::string& out);
    // The host name of the entry name denotes in dir. Ok, 2, 3, 152.
    dos::Result HostEntry(const DirPath& dir, std::string_view name, std::string& dirPath, std::string& hostName,
                          Str12& shortName);
    dos::Result StatHostEntry(const std::string& dirPath, const std::string& hostName, const Str12& shortName,
                              DirEntry& found, struct stat& st);

    std::string root_;
    std::string rootDot_;     // "ROOT/.", what Ready tests
    bool rootReady_ = false;  // what the latest Ready found
    // The entry Lookup found last in this DOS call (Ready forgets it), with its lstat.
    struct LookedUp {
        bool valid = false;
        DirPath dir;  // the entry's own path
        std::string hostPath;
        struct stat st {};
    } looked_;
    // Every entry Lookup found in this DOS call, by its own path: what Hold pins, so
    // that the pins are the names the walk went by even when a directory changed since.
    struct Walked {
        DirPath dir;
        std::string parent, hostName;
    };
    std::vector<Walked> walked_;
};

}  // namespace plat
