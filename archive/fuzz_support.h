// One fuzz run of an archive reader: the input becomes the archive file in a
// temporary directory mounted as the current drive, the reader runs on a throwaway
// volume and entry, and everything it made is freed again. A reader that leaves heap
// charges, an open host file or a pending I/O result behind stops the run.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "archive/archive_readers.h"
#include "catalog/catalog_node.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/heap.h"

namespace fuzz {

using Reader = void (*)(CatalogNode*, const Str80&, CatalogNode*);

inline const std::string& ArchiveDir() {
    static const std::string dir = [] {
        // A memory file system when there is one: rewriting the archive on a disk
        // file system for every run waits for the disk.
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/dexlo-fuzz-XXXXXX");
        if (!mkdtemp(pattern.data())) abort();
        static std::string removeAtExit;
        removeAtExit = pattern;
        atexit([] { std::filesystem::remove_all(removeAtExit); });
        if (!plat::dos::MountDrive('F', pattern) || plat::dos::ChDir("F:\\") != 0) abort();
        plat::SetMemAvail(plat::kDefaultHeapBudget);
        return pattern;
    }();
    return dir;
}

inline void WriteArchive(const std::string& path, const std::uint8_t* data, std::size_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) abort();
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n <= 0) abort();
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    close(fd);
}

// The lowest free descriptor: it moves up when a file is left open.
inline int LowestFreeFd() {
    int fd = open("/dev/null", O_RDONLY);
    if (fd < 0) abort();
    close(fd);
    return fd;
}

inline int RunReader(Reader reader, const char* name, const std::uint8_t* data, std::size_t size) {
    WriteArchive(ArchiveDir() + "/" + name, data, size);
    const int freeFd = LowestFreeFd();
    // A message waits for a key and leaves it in the buffer: one key is enough.
    plat::UseHeadless().Push("\r");
    const std::int64_t used = plat::HeapUsed();

    CatalogNode* volume = NewNode();
    volume->Name = "FUZZ:";
    CatalogNode* entry = NewNode();
    entry->Name = name;
    reader(volume, "\\DIR", entry);
    DeleteSubtree(volume);
    DeleteSubtree(entry);

    if (plat::HeapUsed() != used) abort();      // a buffer or node not released
    if (plat::dos::IoResult() != 0) abort();    // an error left pending for the scan
    if (LowestFreeFd() != freeFd) abort();      // the archive left open
    return 0;
}

}  // namespace fuzz
