// Reading a volume as the reading box shows it: the memory indicator on every step, the
// path on its Directory line, the volume on its Volume line, notices as messages.
#pragma once

#include <string_view>

#include "reader/read_report.h"
#include "settings/colour_set.h"

class ReadingProgress : public ReadReport {
public:
    explicit ReadingProgress(const ColorSet& colors) : colors_(colors) {}

    void Step() override;
    // A signal is served here, inside the longest work too (a member's decompression):
    // the installed exit keeps unsaved work and leaves. The read itself never stops.
    bool Stopped() override;
    void Directory(std::string_view path) override;
    void Volume(std::string_view shown) override;
    void Notice(std::string_view text) override;
    void NoMemory() override;
    void NoMemoryNotice() override;
    void DiskError(plat::dos::Result result) override;

private:
    const ColorSet& colors_;
};
