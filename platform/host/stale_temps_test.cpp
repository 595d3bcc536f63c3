#include "platform/host/stale_temps.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/host/host_file.h"
#include "platform/host/process_identity.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended and been reaped.
long GonePid() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}

TEST(TempNames, CarryHostAndProcess) {
    const std::string host = plat::HostName();
    EXPECT_EQ(plat::TempNamePrefix(), ".dexlo-" + host + "-" + std::to_string(plat::ProcessId()) + "-");
    struct Case {
        std::string name;
        long owner;
    } cases[] = {
        {".dexlo-" + host + "-123-abcDEF", 123},
        {".dexlo-" + host + "-123-abcDE", 0},
        {".dexlo-other-123-abcDEF", 0},
        {".dexlo-" + host + "-x-abcDEF", 0},
        {".dexlo-abcDEF", 0},
        {"catalog.cat", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::TempOwner(c.name, host), c.owner) << c.name;
}

// A killed writer's file goes once its process is gone and it is over an hour old;
// the files of living writers, of other hosts and of the last hour stay.
TEST(TempNames, TheNextWriterRemovesThoseOfKilledWriters) {
    TempTree tree;
    const std::string host = plat::HostName();
    const long gone = GonePid();
    ASSERT_TRUE(plat::ProcessGone(gone));
    const auto name = [&](long pid) { return ".dexlo-" + host + "-" + std::to_string(pid) + "-aaaaaa"; };
    const std::string stale = name(gone), fresh = ".dexlo-" + host + "-" + std::to_string(gone) + "-bbbbbb",
                      living = name(plat::ProcessId()), otherHost = ".dexlo-elsewhere-" + std::to_string(gone) + "-cc";
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const std::string& f : {stale, fresh, living, otherHost}) {
        tree.File(f);
        if (f != fresh) fs::last_write_time(tree / f, old);
    }
    std::unique_ptr<plat::FileHandle> file;
    ASSERT_EQ(plat::ReplaceHostFile(tree / "CATALOG.CAT", file), plat::dos::Result::Ok);
    EXPECT_FALSE(fs::exists(tree / stale));
    for (const std::string& f : {fresh, living, otherHost}) EXPECT_TRUE(fs::exists(tree / f)) << f;
    int ours = 0;
    for (const auto& e : fs::directory_iterator(tree.path()))
        if (e.path().filename().string().starts_with(plat::TempNamePrefix()) && e.path().filename() != living) ++ours;
    EXPECT_EQ(ours, 1);  // the file being written, under this run's name
    ASSERT_EQ(file->Close(), plat::dos::Result::Ok);
    EXPECT_TRUE(fs::exists(tree / "CATALOG.CAT"));
}

}  // namespace
