// Why a source path gives no volume: the host's error, no medium, a partition the image
// does not have; nothing for a path that opens.
#include "platform/dos/source_fault.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Kind = plat::SourceFault::Kind;

TEST(SourceFault, NamesWhatTheSourcePathIs) {
    const fs::path dir = fs::temp_directory_path() / ("dexlo_source_fault_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "notes.txt") << "hello\n";
    const std::string media = DEXLO_SOURCE_DIR "/platform/media/fixtures/";
    struct Case {
        std::string path;
        plat::SourceFault fault;
    };
    const Case cases[] = {
        {(dir / "nothere.img").string(), {.kind = Kind::HostError, .error = ENOENT}},
        {(dir / "notes.txt/x.img").string(), {.kind = Kind::HostError, .error = ENOTDIR}},
        {(dir / "nothere.img:2").string(), {.kind = Kind::HostError, .error = ENOENT}},
        {(dir / "notes.txt").string(), {.kind = Kind::NotAMedium}},
        {media + "tiny.img:2", {.kind = Kind::NoPartition, .partition = 2, .partitions = 0}},
        {media + "disk.img:3", {.kind = Kind::NoPartition, .partition = 3, .partitions = 4}},
        {media + "disk.img:5", {}},
        {media + "tiny.img", {}},
        {dir.string(), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::SourceFaultOf(c.path), c.fault) << c.path;
    // Root reads any file: the permission is only refused to others.
    if (::geteuid() != 0) {
        ::chmod((dir / "notes.txt").c_str(), 0);
        EXPECT_EQ(plat::SourceFaultOf((dir / "notes.txt").string()),
                  (plat::SourceFault{.kind = Kind::HostError, .error = EACCES}));
    }
    fs::remove_all(dir);
}

}  // namespace
