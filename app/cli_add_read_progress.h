// What one volume's read reports to dexlo add: the files read so far, for the bar
// (a directory's entries join the tree only once it has been read whole, so the nodes
// made so far are counted), and the notices, which go to the message listener.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "reader/read_report.h"

class AddProgress;

class AddReadProgress final : public ReadReport {
public:
    AddReadProgress(AddProgress& progress, std::string source);

    void Step() override;
    void Notice(std::string_view text) override;
    void NoMemory() override;
    void NoMemoryNotice() override;
    void DiskError(plat::dos::Result result) override;

private:
    AddProgress& progress_;
    std::string source_;
    std::int64_t before_;  // the nodes live when the read starts (its volume made)
    std::chrono::steady_clock::time_point drawn_{};
};
