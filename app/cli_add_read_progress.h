// What one volume's read reports to dexlo add: the files read so far, for the bar
// (a directory's entries join the tree only once it has been read whole, so the nodes
// made so far are counted), the notices, each one line on stderr after the source, and
// the parts of the volume that could not be read, kept with where they were so that add
// can name them once the volume has its label.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/source_fault.h"
#include "reader/read_report.h"

class AddProgress;

// A part of a source that could not be read: the directory below the volume's root
// ("" for the root, "\GAMES"; none when what names its own place) and what failed,
// in plain words.
struct ReadFault {
    std::optional<std::string> dir;
    std::string what;
};

// The fault as add names it after the source, its place in the volume labelled label
// first: "DISK001:\GAMES: cannot read sector 37 (...)".
std::string FaultText(std::string_view label, const ReadFault& fault);

// Why a source gave no volume, as add says it after the source: "No such file or
// directory", "not a disk image, archive or directory", "partition 2 not found (the
// image has 1)". None for a fault that lies inside the source.
std::optional<std::string> SourceFaultText(const plat::SourceFault& fault);

class AddReadProgress final : public ReadReport {
public:
    // source: the source as shown; sourcePath: as given, for the places in a host tree.
    AddReadProgress(AddProgress& progress, std::string source, std::string sourcePath = {});

    void Step() override;
    void Directory(std::string_view path) override { dir_ = path; }
    // A signal ends the read where it is; add then ends by it, the catalog untouched.
    bool Stopped() override;
    void Notice(std::string_view text) override;
    void NoMemory() override;
    void NoMemoryNotice() override;
    void DiskError(plat::dos::Result result) override;
    void DiskErrorAt(plat::dos::Result result, std::uint64_t sector) override;
    void ReadInPart(std::string_view what) override;
    void NoTempRoom(std::string_view path, std::string_view dir, int error) override;
    // One line, where the screen gives two notices.
    bool NotARegularFile(std::string_view name) override;
    // Named by the source's own path ("src/LOCKED"), never by the drive add reads it as.
    void UnreadableDirectories(std::int64_t count, std::string_view first) override;

    // The parts not read, in the order met; none when the source was read whole.
    std::vector<ReadFault> TakeFaults() { return std::move(faults_); }

private:
    // A notice the screen would show until a key is pressed.
    void Say(std::string_view message);

    AddProgress& progress_;
    std::string source_, sourcePath_;
    std::int64_t before_;  // the nodes live when the read starts (its volume made)
    std::chrono::steady_clock::time_point drawn_{};
    std::string dir_;  // the directory being read
    std::vector<ReadFault> faults_;
};
